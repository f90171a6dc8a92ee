#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

// OpenAL Soft's own silent driver stands in for a sound card, so the calls we make are checked by the
// library itself: any misuse shows up as an AL error.
TEST(OpenAlBackend, DrivesTheDeviceWithoutErrors) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    auto backend = openOpenAlBackend(error);
    if (!backend) GTEST_SKIP() << "no OpenAL device, not even the null driver: " << error;
    AudioMixer& mixer = AudioMixer::get();
    mixer.reset();
    mixer.useBackend(std::move(backend));
    EXPECT_STREQ(mixer.backendName(), "openal");
    const int owner = 0;
    {
        auto clip = std::make_shared<AudioClip>("tone", 2, 22050, std::vector<int16_t>(22050 * 2, 1000));
        const VoiceId v = mixer.play(&owner, clip, {0.5f, 1.2f, true}, 0.25f);
        ASSERT_NE(v, 0u);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        mixer.setLowPass(true, 800);
        mixer.pause(v);
        mixer.applyOwned(&owner, 1, 0); // pitch 0 holds the voice
        mixer.resume(v);
        mixer.applyOwned(&owner, 1, 2);
        mixer.setLoop(v, false);
        mixer.setTime(v, 0.9f);
        mixer.setListenerVolume(0.3f);
        mixer.setLowPass(false, 800);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        mixer.play(&owner, clip, {1, 1, false});
        mixer.update(0.1f);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
    // The last holders let go: the clip's device buffer is deleted while a source may still hold it.
    mixer.stopOwned(&owner);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    mixer.reset();
    EXPECT_STREQ(mixer.backendName(), "null");
}

TEST(OpenAlBackend, NoDeviceLogsOneLineAndStaysSilent) {
    std::string error;
    if (auto backend = openOpenAlBackend(error)) GTEST_SKIP() << "this machine has an audio device";
    Log::setConsoleEnabled(false);
    AudioMixer::get().reset();
    LogCapture capture;
    testing::internal::CaptureStderr(); // the drivers' own complaints must not reach the console
    EXPECT_FALSE(AudioMixer::get().openDevice());
    EXPECT_FALSE(AudioMixer::get().openDevice());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(capture.messages().size(), 1u);
    EXPECT_STREQ(AudioMixer::get().backendName(), "null");
}
