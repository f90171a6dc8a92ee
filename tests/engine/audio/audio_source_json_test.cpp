/*
 * Turns a JSON array into audio sources on an object and checks both the result and the messages.
 * One array with a full entry, a faulty entry and an empty entry goes first through validation
 * alone, then through the call that adds components, with clips supplied by a loader the test
 * provides.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_source_json.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(AudioSourceJson, BuildsSourcesInOrderAndNamesWhatIsWrong) {
    Log::setConsoleEnabled(false);
    // The mixer is shared by the whole process, so voices left by earlier tests are cleared first.
    AudioMixer::get().reset();
    Engine engine;
    auto bird = std::make_shared<AudioClip>("bird", 1, 1000, std::vector<int16_t>(500));
    // Any other path gives null, which is how the source learns that a clip does not exist.
    AudioClipLoader load = [&](const std::string& path) { return path == "Sounds/Bird" ? bird : nullptr; };
    const auto member = nlohmann::ordered_json::parse(R"([
        {"clip": "Sounds/Bird", "loop": true, "volume": 0.5, "pitch": 1.25, "mute": true, "playOnAwake": false},
        {"clip": "Sounds/Missing", "volume": "loud", "enabled": 1},
        {}
    ])");

    std::string validation;
    EXPECT_FALSE(validateAudioSourcesJson(member, validation));
    EXPECT_NE(validation.find("audio[1].volume"), std::string::npos) << validation;

    GameObject* object = GameObject::create("Bench");
    std::string error;
    addAudioSourcesFromJson(*object, member, load, error);
    const auto sources = object->getComponents<AudioSource>();
    // A faulty entry still makes its source, so positions match the array. Values of the wrong
    // type leave the defaults: volume 1 and enabled.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->clip(), bird);
    EXPECT_TRUE(sources[0]->loop());
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sources[0]->pitch(), 1.25f);
    EXPECT_TRUE(sources[0]->mute());
    EXPECT_FALSE(sources[0]->playOnAwake());
    EXPECT_EQ(sources[1]->clip(), nullptr);
    EXPECT_FLOAT_EQ(sources[1]->volume(), 1);
    EXPECT_TRUE(sources[1]->enabled());
    for (const char* part : {"audio[1].volume", "audio[1].enabled", "audio[1].clip", "Sounds/Missing"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
    // The correct first entry must not be mentioned among the errors.
    EXPECT_EQ(error.find("audio[0]"), std::string::npos) << error;

    std::string notArray;
    EXPECT_FALSE(validateAudioSourcesJson(nlohmann::ordered_json::object(), notArray));
    EXPECT_NE(notArray.find("array"), std::string::npos);
}
