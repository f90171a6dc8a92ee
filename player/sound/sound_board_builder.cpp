/*
 * Loads audio clips by name from resources and attaches the components that play them to game
 * objects. A clip's path is built from a string equal to the name of the member it fills, with a
 * running number added for lists. BuildSoundBoard puts the sources, the effect player and the
 * board on one new object and fills the board at once, while AddMusicSource works separately on
 * the camera's object.
 */
#include "player/sound/sound_board_builder.h"

#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"

#include <string>
#include <typeindex>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Resources;

namespace {

AudioClipPtr loadClip(const char* field) {
    return Resources::load<AudioClip>(std::string("Sounds/") + field);
}

// Clearing first means a second load replaces the list instead of doubling it.
void loadClips(GameAudioController::ClipList& out, const char* field) {
    out.clear();
    for (int i = 0;; ++i) {
        const std::string path = std::string("Sounds/") + field + std::to_string(i);
        // The first missing number ends the list, so files must be numbered from 0 without a gap:
        // with Jumps0, Jumps1 and Jumps3 present, Jumps3 is not loaded.
        if (!Resources::exists(typeid(AudioClip), path)) break;
        // A file that exists but gives no clip is skipped and the search goes on, so a clip's
        // place in the list can be lower than its file number.
        if (AudioClipPtr clip = Resources::load<AudioClip>(path)) out.push_back(std::move(clip));
    }
}

// Play on awake is turned off so that the source stays silent until something plays it; the volume
// is left alone.
engine::AudioSource* addQuietSource(engine::GameObject* object) {
    auto* source = object->addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    return source;
}

} // namespace

void LoadSoundBoardClips(GameAudioController& b) {
    loadClips(b.MoneyChings, "MoneyChings");
    b.MenuForward = loadClip("MenuForward");
    b.MenuBack = loadClip("MenuBack");
    b.MenuBongoTry = loadClip("MenuBongoTry");
    b.ShopUpgrade = loadClip("ShopUpgrade");
    // The list asks for "Countdown0" and on, always with a number, so "CountdownGo" never lands in
    // it.
    loadClips(b.Countdown, "Countdown");
    b.CountdownGo = loadClip("CountdownGo");
    b.ScoreTally = loadClip("ScoreTally");
    b.StandardUIClick = loadClip("StandardUIClick");
    loadClips(b.Jumps, "Jumps");
    loadClips(b.Slides, "Slides");
    loadClips(b.Lands, "Lands");
    loadClips(b.Dodges, "Dodges");
    loadClips(b.PondHits, "PondHits");
    loadClips(b.BirdHits, "BirdHits");
    loadClips(b.WaterHits, "WaterHits");
    loadClips(b.StandardHits, "StandardHits");
    loadClips(b.MetalHits, "MetalHits");
    loadClips(b.WoodHits, "WoodHits");
    b.Magnet = loadClip("Magnet");
    b.Shield = loadClip("Shield");
    b.PickupLetter = loadClip("PickupLetter");
    b.MissionComplete = loadClip("MissionComplete");
    b.HeadStart = loadClip("HeadStart");
    b.MainMusic = loadClip("MainMusic");
    b.AmbientNoise = loadClip("AmbientNoise");
    b.Equip = loadClip("Equip");
    b.SaveMeCountdown = loadClip("SaveMeCountdown");
    b.Resurrect = loadClip("Resurrect");
    b.OpenGiftBox = loadClip("OpenGiftBox");
}

engine::GameObject* BuildSoundBoard(engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::create("AudioManager", parent);
    addQuietSource(object); // one-shots
    addQuietSource(object); // rising pitch
    auto* manager = object->addComponent<AudioManager>();
    // This clip belongs to the manager, not the board, so LoadSoundBoardClips does not load it.
    manager->videoRewardClip = loadClip("VideoReward");
    LoadSoundBoardClips(*object->addComponent<GameAudioController>());
    return object;
}

engine::AudioSource* AddMusicSource(engine::GameObject* camera) {
    if (!camera) return nullptr;
    engine::AudioSource* music = camera->getComponent<engine::AudioSource>();
    // A source already on the camera keeps its own play-on-awake setting; only a new one has it
    // turned off. A second call finds the source of the first and adds no other.
    if (!music) music = addQuietSource(camera);
    music->setLoop(true);
    return music;
}
