// A headless game scene with a main camera (carrying the music source) and the sound board built as the
// game builds it, with the clips from resources/Sounds.
#pragma once

#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "player/sound/sound_board_builder.h"
#include "player/sound/sound_board_track.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

class SoundBoardTest : public testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    void SetUp() override {
        engine::SceneManager::registerScene("sound board", [](engine::Scene&) {
            engine::GameObject* camera = engine::GameObject::create("Main Camera");
            camera->setTag("MainCamera");
            camera->addComponent<engine::Camera>();
            AddMusicSource(camera);
            BuildSoundBoard();
        });
        harness = std::make_unique<engine::HeadlessHarness>();
    }
    void TearDown() override {
        harness.reset();
        engine::Slot<SoundBoardTrack>::reset();
    }

    // Boots the scene and runs its first frame, in which the effect player starts.
    void boot() {
        ASSERT_TRUE(harness->boot("sound board"));
        harness->step();
        ASSERT_NE(AudioManager::Manager, nullptr);
        ASSERT_NE(GameAudioController::Instance, nullptr);
        ASSERT_NE(GameAudioController::MusicSource(), nullptr);
    }
    // A fresh game process: new engine and a new store over the same file.
    void restart(const std::string& prefsFile) {
        harness.reset();
        harness = std::make_unique<engine::HeadlessHarness>();
        engine::Prefs::openSqlite(prefsFile);
        boot();
    }
    void run(float seconds) { harness->step(int(std::lround(seconds / FRAME))); }

    AudioManager& manager() { return *AudioManager::Manager; }
    GameAudioController& board() { return *GameAudioController::Instance; }
    engine::AudioSource& music() { return *GameAudioController::MusicSource(); }

    int playingPoolSources() {
        int n = 0;
        for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
            n += manager().PoolSource(i)->isPlaying();
        return n;
    }
    // The pool source playing clip, or -1.
    int sourcePlaying(const engine::AudioClipPtr& clip) {
        for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
            if (manager().PoolSource(i)->isPlaying() && manager().PoolSource(i)->clip() == clip) return i;
        return -1;
    }

    std::unique_ptr<engine::HeadlessHarness> harness;
};

// A silent clip; low rate so tests can make many.
inline engine::AudioClipPtr silentClip(float seconds, const std::string& name) {
    constexpr int RATE = 1000;
    return std::make_shared<engine::AudioClip>(name, 1, RATE, std::vector<int16_t>(size_t(seconds * RATE)));
}
