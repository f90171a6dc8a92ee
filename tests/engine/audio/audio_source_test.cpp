/*
 * Checks playback state, timing and voice use of audio sources without a sound device. Sources
 * pass their requests to the shared mixer, which hands them to a recording backend; the backend
 * writes each voice's latest settings into arrays owned by the fixture. Tests step the engine at a
 * fixed frame time, so clip clocks move by known amounts, then compare the source's own state with
 * what the backend was told. The mixer outlives each test, so it is reset on both sides of it.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A clip of the given length at a low rate, so the test data stays small.
AudioClipPtr silentClip(float seconds, const char* name = "clip") {
    constexpr int RATE = 1000;
    return std::make_shared<AudioClip>(name, 1, RATE,
                                       std::vector<int16_t>(size_t(std::lround(seconds * RATE))));
}

// Remembers what the mixer last asked of each voice and of the listener.
struct RecordingBackend final : AudioBackend {
    // The offset stays at -1 until the voice is first started, which sets it apart from a start at
    // 0.
    struct VoiceLog {
        VoiceSettings settings;
        bool sounding = false;
        bool paused = false;
        float startOffset = -1;
    };
    // The mixer takes ownership of the backend, so the records live in the fixture and are reached
    // through these pointers. They must all be set before the backend is used.
    std::array<VoiceLog, AudioMixer::MAX_VOICES>* voices;
    float* listenerGain;
    bool* lowPass;
    float* cutoff;
    const char* name() const override { return "recording"; }
    void start(int v, const AudioClip&, float offset, const VoiceSettings& s) override {
        (*voices)[size_t(v)] = {s, true, false, offset};
    }
    // Only the sounding flag changes, so the last settings can still be read after a stop.
    void stop(int v) override { (*voices)[size_t(v)].sounding = false; }
    void pause(int v) override { (*voices)[size_t(v)].paused = true; }
    void resume(int v) override { (*voices)[size_t(v)].paused = false; }
    void apply(int v, const VoiceSettings& s) override { (*voices)[size_t(v)].settings = s; }
    void setListener(float gain, bool lp, float hz) override {
        *listenerGain = gain;
        *lowPass = lp;
        *cutoff = hz;
    }
    void releaseClip(uint64_t) override {}
};

class AudioSourceTest : public testing::Test {
public:
    void SetUp() override {
        Log::setConsoleEnabled(false);
        AudioMixer::get().reset();
        auto backend = std::make_unique<RecordingBackend>();
        // The pointers are filled in before the move, because the unique pointer is empty
        // afterwards.
        backend->voices = &voices;
        backend->listenerGain = &listenerGain;
        backend->lowPass = &lowPass;
        backend->cutoff = &cutoff;
        AudioMixer::get().useBackend(std::move(backend));
        // Passing false leaves the recording backend in place, which every voice check depends on.
        engine.addSystem<AudioSystem>(false);
        object = GameObject::create("Speaker");
    }
    void TearDown() override {
        // The engine goes first, so sources can still release their voices to the recording
        // backend before the reset.
        engine.shutdown();
        AudioMixer::get().reset();
    }
    void run(float seconds) { engine.stepFrames(int(std::lround(seconds / FRAME))); }
    // The sounding voices the backend holds, one-shots included.
    int sounding() const {
        // A paused voice keeps its sounding flag, so both flags are needed to tell what can be
        // heard.
        int n = 0;
        for (const auto& v : voices)
            n += v.sounding && !v.paused;
        return n;
    }

    std::array<RecordingBackend::VoiceLog, AudioMixer::MAX_VOICES> voices{};
    float listenerGain = -1;
    bool lowPass = false;
    float cutoff = 0;
    Engine engine{EngineOptions{.headless = true, .fixedFrameTime = FRAME}};
    GameObject* object = nullptr;
};

} // namespace

// Runs each sequence of steps on a fresh source and compares only the final state and time. Steps
// receive the fixture as well, because waiting and deactivating act on more than the source.
TEST_F(AudioSourceTest, StateTable) {
    using Step = std::function<void(AudioSourceTest&, AudioSource&)>;
    auto play = [](AudioSourceTest&, AudioSource& s) { s.play(); };
    auto pause = [](AudioSourceTest&, AudioSource& s) { s.pause(); };
    auto unPause = [](AudioSourceTest&, AudioSource& s) { s.unPause(); };
    auto stop = [](AudioSourceTest&, AudioSource& s) { s.stop(); };
    auto disable = [](AudioSourceTest&, AudioSource& s) { s.setEnabled(false); };
    auto enable = [](AudioSourceTest&, AudioSource& s) { s.setEnabled(true); };
    auto loop = [](AudioSourceTest&, AudioSource& s) { s.setLoop(true); };
    auto deactivate = [](AudioSourceTest& t, AudioSource&) { t.object->setActive(false); };
    // The seconds are captured by value, since the outer call has returned by the time the step
    // runs. The pitch step does the same.
    auto wait = [](float seconds) { return [seconds](AudioSourceTest& t, AudioSource&) { t.run(seconds); }; };
    auto pitch = [](float p) { return [p](AudioSourceTest&, AudioSource& s) { s.setPitch(p); }; };

    // Expected times follow the one-second clip: looping for 1.25 s wraps to 0.25, and 0.25 s at
    // pitch 2 reads 0.5. A clip that ends or is stopped reads 0.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool playing;
        float time;
    };
    // The clip lasts one second.
    const std::vector<Case> cases = {
        {"playing at once after play", {play}, true, 0},
        {"the clock runs while playing", {play, wait(0.25f)}, true, 0.25f},
        {"pause holds the time", {play, wait(0.25f), pause, wait(0.5f)}, false, 0.25f},
        {"unpause continues where it stood",
         {play, wait(0.25f), pause, wait(0.5f), unPause, wait(0.25f)},
         true,
         0.5f},
        {"play restarts a playing clip", {play, wait(0.5f), play}, true, 0},
        {"play restarts a paused clip", {play, wait(0.5f), pause, play}, true, 0},
        {"stop rewinds", {play, wait(0.25f), stop}, false, 0},
        {"unpause after stop does not play", {play, stop, unPause}, false, 0},
        {"a non-looping clip ends", {play, wait(1.0f + 2 * FRAME)}, false, 0},
        {"a looping clip wraps", {loop, play, wait(1.25f)}, true, 0.25f},
        {"pitch scales the clock", {pitch(2), play, wait(0.25f)}, true, 0.5f},
        {"pitch 0 holds the clip", {pitch(0), play, wait(0.25f)}, true, 0},
        {"disabling stops", {play, wait(0.25f), disable}, false, 0},
        {"a disabled source does not play", {disable, play}, false, 0},
        {"re-enabling does not resume without playOnAwake", {play, disable, enable}, false, 0},
        {"deactivating the object stops", {play, wait(0.25f), deactivate}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case that deactivates the object leaves it so, and the next source needs it active.
        object->setActive(true);
        auto* source = object->addComponent<AudioSource>();
        // Set before any frame runs; otherwise the first waiting step could start the clip on its
        // own.
        source->setPlayOnAwake(false);
        source->setClip(silentClip(1.0f));
        for (const Step& step : c.steps)
            step(*this, *source);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-3f);
        source->stop();
        destroy(source);
        // The step lets the destroyed source go before the next case adds another to the same
        // object.
        engine.step();
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAfterSetupAndOnEachEnable) {
    auto* source = object->addComponent<AudioSource>();
    source->setClip(silentClip(1.0f));
    EXPECT_FALSE(source->isPlaying()) << "not before the frame that starts it";
    run(0.5f);
    EXPECT_TRUE(source->isPlaying());
    source->setEnabled(false);
    source->setEnabled(true);
    // Enabling again starts the clip at once and from 0, without a frame in between, whereas the
    // first start waits for a frame.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0, 1e-6f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutTouchingTheVolume) {
    auto* source = object->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(silentClip(1.0f));
    source->setVolume(0.6f);
    source->play();
    source->setMute(true);
    source->setVolume(0.4f);
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    // Muting sends a gain of 0 to the voice and keeps the volume apart, so the change to 0.4 while
    // muted is heard only after unmuting.
    EXPECT_EQ(voices[0].settings.gain, 0.0f);
    run(0.25f);
    EXPECT_TRUE(source->isPlaying()) << "a muted clip keeps running";
    source->setMute(false);
    EXPECT_FLOAT_EQ(voices[0].settings.gain, 0.4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithTheSourcesPitchAndVolume) {
    auto* source = object->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(silentClip(1.0f, "music"));
    source->setVolume(0.5f);
    source->setPitch(1.5f);
    source->play();
    AudioClipPtr blip = silentClip(0.3f, "blip");
    source->playOneShot(blip, 0.5f);
    run(0.1f);
    source->playOneShot(blip);
    // The source's own clip holds voice 0 and the two one-shots take voices 1 and 2.
    EXPECT_EQ(sounding(), 3);
    EXPECT_EQ(AudioMixer::get().voicesInUse(), 3);
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25. Without a scale the
    // third voice gets the full 0.5.
    EXPECT_FLOAT_EQ(voices[1].settings.gain, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].settings.pitch, 1.5f);
    EXPECT_FLOAT_EQ(voices[2].settings.gain, 0.5f);

    // At pitch 1.5 a 0.3 s blip lasts 0.2 s: the first ends, the second still sounds.
    run(0.15f);
    // The first blip has run 0.25 s and is over; the second has run 0.15 s of its 0.2 s and
    // remains beside the music.
    EXPECT_EQ(AudioMixer::get().voicesInUse(), 2);
    EXPECT_TRUE(source->isPlaying());

    // Stopping the source also ends the one-shots it started.
    source->stop();
    EXPECT_EQ(sounding(), 0);
    EXPECT_EQ(AudioMixer::get().voicesInUse(), 0) << "stopped voices go back to the pool";
}

TEST_F(AudioSourceTest, OneShotsDoNotCountAsPlaying) {
    auto* source = object->addComponent<AudioSource>();
    source->playOneShot(silentClip(1.0f));
    EXPECT_FALSE(source->isPlaying());
    // The one-shot takes a voice, but isPlaying speaks only of the source's own clip.
    EXPECT_EQ(sounding(), 1);
}

TEST_F(AudioSourceTest, SeveralSourcesOnOneObjectAreIndependent) {
    auto* first = object->addComponent<AudioSource>();
    auto* second = object->addComponent<AudioSource>();
    for (AudioSource* s : {first, second}) {
        s->setPlayOnAwake(false);
        s->setClip(silentClip(1.0f));
    }
    first->play();
    run(0.5f);
    second->play();
    // Added while the game runs, as a pool is.
    auto* third = object->addComponent<AudioSource>();
    // This source keeps playOnAwake, so the next frames start it without a call to play. Its 0.2 s
    // clip is over within the 0.25 s that follow.
    third->setClip(silentClip(0.2f));
    run(0.25f);
    first->pause();

    EXPECT_EQ(object->getComponents<AudioSource>(), (std::vector<AudioSource*>{first, second, third}));
    EXPECT_FALSE(first->isPlaying());
    // The first source has run 0.5 s alone and 0.25 s beside the second, whose clock counts only
    // its own 0.25 s.
    EXPECT_NEAR(first->time(), 0.75f, 1e-3f);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_NEAR(second->time(), 0.25f, 1e-3f);
    EXPECT_FALSE(third->isPlaying()) << "played on start and already ended";
}

// Listener and filter changes reach the backend at once; no frame is stepped here. A cutoff set
// while the filter is off is remembered, so enabling it again sends 1200 and not 800.
TEST_F(AudioSourceTest, ListenerVolumeAndLowPassReachTheBackend) {
    AudioListener::setVolume(0.3f);
    EXPECT_FLOAT_EQ(listenerGain, 0.3f);
    auto* filter = object->addComponent<AudioLowPassFilter>();
    filter->setCutoffFrequency(800);
    EXPECT_TRUE(lowPass);
    EXPECT_FLOAT_EQ(cutoff, 800);
    filter->setEnabled(false);
    EXPECT_FALSE(lowPass);
    filter->setCutoffFrequency(1200);
    EXPECT_FALSE(lowPass) << "a disabled filter stays off";
    filter->setEnabled(true);
    EXPECT_TRUE(lowPass);
    EXPECT_FLOAT_EQ(cutoff, 1200);
}

// Stands outside the fixture, whose recording backend would hide the one the system leaves in
// place.
TEST(AudioDevice, HeadlessNeverOpensADevice) {
    AudioMixer::get().reset();
    Engine engine;
    engine.addSystem<AudioSystem>(false);
    EXPECT_STREQ(AudioMixer::get().backendName(), "null");
}

TEST_F(AudioSourceTest, WhenEveryVoiceSoundsNewSoundsAreDroppedUntilOneIsFree) {
    auto* noisy = object->addComponent<AudioSource>();
    AudioClipPtr clip = silentClip(1.0f);
    for (int i = 0; i < AudioMixer::MAX_VOICES; ++i)
        noisy->playOneShot(clip);
    auto* late = GameObject::create("Late")->addComponent<AudioSource>();
    late->setClip(clip);
    late->play();
    // With every voice taken the request is refused, and the source does not claim to be playing.
    EXPECT_FALSE(late->isPlaying());

    destroy(noisy); // its voices go with it
    engine.step();
    // The refused sound is not queued: once the voices are free nothing sounds until play is
    // called again.
    EXPECT_EQ(sounding(), 0);
    late->play();
    EXPECT_TRUE(late->isPlaying());
}
