// The generated sounds: committed files match a fresh render, decode with the engine's WAV reader, stay
// below clipping and loop without a click; the WAV writer clamps instead of wrapping.
#include "engine/audio/audio_clip.h"
#include "tools/soundgen/catalogue.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Checks the sound recipes twice over: as raw rendered samples, and as WAV bytes passed through
// the engine's own reader. The catalogue drives most of it, with a recipe's path naming both the
// clip in failure messages and its file under resources. Bytes from disk and bytes fresh from the
// encoder go through the same decode helper, so the two are compared as samples and not as file
// contents. A file that can't be opened reads as an empty vector and is handed to the decoder like
// any other.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Records a failure but still returns the pointer, since gtest's ASSERT macros can't be used in a
// function that returns a value. Callers have to test the clip before using it.
engine::AudioClipPtr decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    std::string error;
    auto clip = engine::AudioClip::fromWav(bytes, name, error);
    EXPECT_TRUE(clip) << name << ": " << error;
    return clip;
}

TEST(SoundgenOutput, CommittedFilesMatchAFreshRenderAndDecode) {
    size_t totalBytes = 0;
    for (const auto& recipe : soundgen::clipCatalogue()) {
        SCOPED_TRACE(recipe.path);
        const auto committed =
            readBytes(std::string(TIBBET_SOURCE_DIR) + "/resources/" + recipe.path + ".wav");
        // Added before decoding, so a file that does not decode still counts towards the size
        // limit below.
        totalBytes += committed.size();
        auto clip = decode(committed, recipe.path);
        // decode has already recorded the failure; moving on lets the remaining recipes be checked
        // in the same run.
        if (!clip) continue;
        // A stale file means a recipe changed and the generator was not rerun. A step of rounding is allowed
        // for a maths library that differs in the last bit.
        auto fresh = decode(soundgen::encodeWav(soundgen::renderClip(recipe)), recipe.path);
        ASSERT_TRUE(fresh);
        // Has to hold before the loop, which indexes both clips by the committed one's length.
        ASSERT_EQ(clip->samples().size(), fresh->samples().size());
        int worst = 0;
        for (size_t i = 0; i < clip->samples().size(); ++i)
            worst = std::max(worst, std::abs(clip->samples()[i] - fresh->samples()[i]));
        // Two steps on the 16-bit scale, where full scale is 32767.
        EXPECT_LE(worst, 2);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), soundgen::SAMPLE_RATE);
        ASSERT_GT(clip->frameCount(), 0u);
        // Widened to int because the magnitude of -32768 does not fit in 16 bits. The limits below
        // are about 3% and 98% of full scale.
        int peak = 0;
        for (int16_t v : clip->samples())
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 1000) << "silent";
        EXPECT_LT(peak, 32000) << "clips";
    }
    // 8 MiB, or 8388608 bytes, for the committed files together.
    EXPECT_LE(totalBytes, 8u * 1024 * 1024);
}

TEST(SoundgenOutput, LoopsJoinWithoutAClick) {
    for (const auto& recipe : soundgen::clipCatalogue()) {
        if (!recipe.loop) continue;
        SCOPED_TRACE(recipe.path);
        const soundgen::Signal s = soundgen::renderClip(recipe);
        ASSERT_GT(s.size(), 2u);
        // The jump from the last sample back to the first may be no larger than the steepest step
        // inside the clip. With a steepest step of 0.05, ending on 0.02 and starting on -0.02 is a
        // jump of 0.04 and passes; a jump of 0.06 would stand out and fails.
        float largestStep = 0.0f;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
    }
}

TEST(SoundgenOutput, MusicLoopIsAtLeastThirtySeconds) {
    // begin and end come from separate calls, so the catalogue must hand out the same container
    // each time and not a copy.
    auto it = std::find_if(soundgen::clipCatalogue().begin(), soundgen::clipCatalogue().end(),
                           [](const auto& r) { return r.path == "Sounds/MainMusic"; });
    ASSERT_NE(it, soundgen::clipCatalogue().end());
    EXPECT_TRUE(it->loop);
    EXPECT_EQ(soundgen::renderClip(*it).size(), soundgen::frames(soundgen::MUSIC_LOOP_SECONDS));
    EXPECT_GE(soundgen::MUSIC_LOOP_SECONDS, 30.0);
}

TEST(SoundgenCatalogue, HoldsEveryClipTheGameLoads) {
    // insert reports false in second for a path already present, which is how a duplicate recipe
    // is caught. The list below is checked one way: a recipe that is not in it still passes.
    std::set<std::string> paths;
    for (const auto& recipe : soundgen::clipCatalogue())
        EXPECT_TRUE(paths.insert(recipe.path).second) << recipe.path << " twice";
    for (const char* path : {"Sounds/MoneyChings0",    "Sounds/MenuForward",     "Sounds/MenuBack",
                             "Sounds/MenuBongoTry",    "Sounds/ShopUpgrade",     "Sounds/Countdown0",
                             "Sounds/Countdown3",      "Sounds/CountdownGo",     "Sounds/ScoreTally",
                             "Sounds/StandardUIClick", "Sounds/Jumps0",          "Sounds/Slides0",
                             "Sounds/Lands0",          "Sounds/Dodges0",         "Sounds/PondHits0",
                             "Sounds/BirdHits0",       "Sounds/WaterHits0",      "Sounds/StandardHits0",
                             "Sounds/MetalHits0",      "Sounds/WoodHits0",       "Sounds/Magnet",
                             "Sounds/Shield",          "Sounds/PickupLetter",    "Sounds/MissionComplete",
                             "Sounds/HeadStart",       "Sounds/MainMusic",       "Sounds/AmbientNoise",
                             "Sounds/Equip",           "Sounds/SaveMeCountdown", "Sounds/Resurrect",
                             "Sounds/OpenGiftBox",     "Sounds/VideoReward",     "Sounds/BusStationaryIdle",
                             "Sounds/BusMovingIdle"})
        EXPECT_TRUE(paths.count(path)) << path;
}

TEST(SoundgenWav, SamplesBeyondFullScaleClampInsteadOfWrapping) {
    struct Case {
        float in;
        int16_t out;
    };
    // 1.7 must give the same value as 1.0. The negative limit is -32767 and not -32768, so both
    // ends lie equally far from zero.
    const Case cases[] = {{0.0f, 0},     {0.5f, 16384}, {-0.5f, -16384},
                          {1.0f, 32767}, {1.7f, 32767}, {-3.0f, -32767}};
    soundgen::Signal s;
    for (const Case& c : cases)
        s.push_back(c.in);
    auto clip = decode(soundgen::encodeWav(s), "clamp");
    ASSERT_TRUE(clip);
    // The clip is mono, so one frame stands for one input sample; the count is settled before the
    // loop indexes by it.
    ASSERT_EQ(clip->frameCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(clip->samples()[i], cases[i].out) << "input " << cases[i].in;
}

} // namespace
