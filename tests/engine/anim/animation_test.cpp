/*
 * Checks how an Animation component plays, blends and loads its clips, by stepping a headless
 * engine at a fixed frame time and reading the pose it leaves on the transforms. The fixture
 * builds a small Model/Body/Arm hierarchy with three clips that move the arm through separate
 * ranges of x, so one number tells which clip is acting and how strongly. Tests start or fade
 * clips, run a number of seconds, then compare state times, weights and positions. The JSON tests
 * cover configuring a live component and, apart from the engine, how the parser reports bad
 * members while keeping the rest.
 */
#include "engine/anim/animation.h"
#include "engine/anim/animation_json.h"
#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A clip moving "Body/Arm" along x from `from` to `to` over `length` seconds.
AnimationClipPtr slide(const char* name, float length, WrapMode wrap, float from, float to) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = wrap;
    AnimationTrack track;
    track.path = "Body/Arm";
    track.property = AnimatedProperty::Position;
    // Two keys make x a straight line over the clip: "run" goes from 0 to 10 in one second, so
    // 0.25 s gives 2.5.
    track.keys = {{0, {from, 0, 0}}, {length, {to, 0, 0}}};
    clip->tracks.push_back(track);
    return clip;
}

// Each test gets its own engine and model. The transforms and the component are raw pointers to
// objects made while that engine runs, so they must not be used after shutdown.
class AnimationTest : public testing::Test {
public:
    void SetUp() override {
        Log::setConsoleEnabled(false);
        engine.addSystem<AnimationEngineSystem>();
        model = GameObject::create("Model");
        // The names below the model have to match the track path "Body/Arm", which is followed
        // from the object that carries the Animation.
        GameObject* body = GameObject::create("Body", model->transform());
        arm = GameObject::create("Arm", body->transform())->transform();
        anim = model->addComponent<Animation>();
        // With automatic play off, a clip runs only when a test starts it.
        anim->setPlayAutomatically(false);
        anim->addClip(slide("run", 1.0f, WrapMode::Loop, 0, 10));
        anim->addClip(slide("jump", 0.5f, WrapMode::Once, 100, 200));
        anim->addClip(slide("hold", 0.5f, WrapMode::ClampForever, -10, -20));
    }
    void TearDown() override { engine.shutdown(); }
    // Rounds to whole frames, so 0.25 s is 15 frames. Plain truncation could lose a frame when the
    // float division lands just under 15.
    void run(float seconds) { engine.stepFrames(int(std::lround(seconds / FRAME))); }
    float armX() const { return arm->localPosition().x; }

    Engine engine{EngineOptions{.headless = true, .fixedFrameTime = FRAME}};
    GameObject* model = nullptr;
    Transform* arm = nullptr;
    Animation* anim = nullptr;
};

} // namespace

TEST_F(AnimationTest, WrapModes) {
    struct Case {
        const char* clip;
        float after;
        bool playing;
        float normalizedTime;
        float x;
    };
    // Normalized time is elapsed time over clip length and is not limited to 1: "hold" lasts 0.5
    // s, so 2 s gives 4 while the pose stays at its last key, -20.
    const Case cases[] = {
        {"run", 0.25f, true, 0.25f, 2.5f},
        {"run", 1.25f, true, 1.25f, 2.5f}, // looped once; normalized time keeps counting
        {"jump", 0.25f, true, 0.5f, 150},
        {"jump", 0.6f, false, 0, 200}, // stopped at its end, rewound, last pose left
        {"hold", 0.25f, true, 0.5f, -15},
        {"hold", 2.0f, true, 4.0f, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " after " + std::to_string(c.after));
        // Stopping rewinds the state. Without it the second "run" case would carry on from 0.25 s,
        // since play does not restart a clip that is already playing.
        anim->stop();
        ASSERT_TRUE(anim->play(c.clip));
        run(c.after);
        EXPECT_EQ(anim->isPlaying(c.clip), c.playing);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        EXPECT_NEAR(anim->state(c.clip)->normalizedTime(), c.normalizedTime, 1e-3f);
        EXPECT_NEAR(armX(), c.x, 1e-2f);
    }
}

TEST_F(AnimationTest, PlayStopsTheOthersAndDoesNotRewindAPlayingClip) {
    anim->play("run");
    run(0.5f);
    anim->play("run");
    EXPECT_NEAR(anim->state("run")->time(), 0.5f, 1e-4f);
    anim->play("hold");
    EXPECT_FALSE(anim->isPlaying("run"));
    EXPECT_EQ(anim->state("run")->time(), 0) << "a stopped state is rewound";
    run(0.25f);
    anim->rewind("hold");
    EXPECT_EQ(anim->state("hold")->time(), 0);
    // Rewinding moves the time back to 0 but leaves the clip playing, unlike stop.
    EXPECT_TRUE(anim->isPlaying("hold"));
    // An unknown clip name is answered with false.
    EXPECT_FALSE(anim->play("fly"));
}

// Both states are frozen by speed 0, so the pose depends on the weights alone. Halfway through the
// 0.3 s fade each weighs 0.5, and 0.5 * 0 + 0.5 * -10 gives -5.
TEST_F(AnimationTest, CrossFadeWeightsAndPose) {
    anim->play("run");
    anim->state("run")->setSpeed(0); // holds x at 0
    anim->crossFade("hold", 0.3f);
    anim->state("hold")->setSpeed(0); // holds x at -10
    run(0.15f);
    EXPECT_NEAR(anim->state("run")->weight(), 0.5f, 1e-3f);
    EXPECT_NEAR(anim->state("hold")->weight(), 0.5f, 1e-3f);
    EXPECT_TRUE(anim->isPlaying("run")) << "a state fading out still plays";
    EXPECT_NEAR(armX(), -5, 1e-2f);
    // The total is now 0.35 s, past the end of the fade, so the old clip has stopped and the new
    // one has full weight.
    run(0.2f);
    EXPECT_FALSE(anim->isPlaying("run"));
    EXPECT_EQ(anim->state("hold")->weight(), 1);
    EXPECT_NEAR(armX(), -10, 1e-3f);
}

TEST_F(AnimationTest, CrossFadeFromRestBlendsWithTheBoundPose) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "late";
    clip->length = 1;
    // The empty path names the model itself, and a single key holds x at 20 for the whole clip.
    clip->tracks.push_back({"", AnimatedProperty::Position, {{0, {20, 0, 0}}}});
    anim->addClip(clip);
    model->transform()->setLocalPosition({4, 0, 0}); // where the model stands before any clip moves it
    anim->crossFade("late", 0.5f);
    run(0.25f);
    // Half the fade has passed, so the clip has weight 0.5 and the remaining half comes from the
    // pose before it: 0.5 * 4 + 0.5 * 20 = 12.
    EXPECT_NEAR(model->transform()->localPosition().x, 12, 1e-2f);
}

TEST_F(AnimationTest, SpeedScalesTimeAndStatesAreEnumerable) {
    anim->play("run");
    anim->state("run")->setSpeed(2);
    run(0.25f);
    EXPECT_NEAR(anim->state("run")->time(), 0.5f, 1e-4f);
    std::vector<std::string> names;
    for (const auto& s : anim->states())
        names.push_back(s->name());
    // States are listed in the order their clips were added.
    EXPECT_EQ(names, (std::vector<std::string>{"run", "jump", "hold"}));
}

TEST_F(AnimationTest, ADisabledAnimationDoesNotAdvance) {
    anim->play("run");
    anim->setEnabled(false);
    // The clip stays started while the component is disabled, but this half second is not counted.
    // Only the 0.25 s after enabling shows in the time.
    run(0.5f);
    EXPECT_EQ(anim->state("run")->time(), 0);
    anim->setEnabled(true);
    run(0.25f);
    EXPECT_NEAR(anim->state("run")->time(), 0.25f, 1e-4f);
}

TEST_F(AnimationTest, RotationTracksTurnTheShortWay) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "turn";
    clip->length = 1;
    AnimationTrack track;
    track.path = "";
    track.property = AnimatedProperty::Rotation;
    // Each rotation key carries its Euler angles and the matching quaternion. From 350 to 10
    // degrees the short way is 20 degrees through 0, so the midpoint is the identity; blending the
    // raw angles would pass through 180.
    track.keys = {{0, {0, 350, 0}, quatFromEuler({0, 350, 0})}, {1, {0, 10, 0}, quatFromEuler({0, 10, 0})}};
    clip->tracks.push_back(track);
    anim->addClip(clip);
    anim->play("turn");
    run(0.5f);
    EXPECT_LT(quatAngle(model->transform()->localRotation(), quatIdentity()), 0.1f);
}

TEST_F(AnimationTest, ConfiguredFromJson) {
    LogCapture capture;
    Animation* fromJson = GameObject::create("Other")->addComponent<Animation>();
    const auto member = nlohmann::ordered_json::parse(R"({
        "clip": "wave",
        "playAutomatically": false,
        "clips": [
          {"name": "idle", "wrapMode": "Loop", "tracks": [
             {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [2, 2, 2, 2]]}]},
          {"name": "wave", "wrapMode": "ClampForever", "length": 0.5, "speed": 2, "tracks": [
             {"path": "Hand", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 90]]}]}
        ]})");
    std::string error;
    configureAnimationFromJson(*fromJson, member, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(fromJson->clipCount(), 2);
    EXPECT_EQ(fromJson->defaultClip(), "wave");
    EXPECT_FALSE(fromJson->playAutomatically());
    EXPECT_EQ(fromJson->state("idle")->length(), 2) << "the last key's time when no length is given";
    EXPECT_EQ(fromJson->state("idle")->wrapMode(), WrapMode::Loop);
    EXPECT_EQ(fromJson->state("wave")->speed(), 2);
    EXPECT_EQ(fromJson->state("wave")->wrapMode(), WrapMode::ClampForever);

    // A template configures the animation before it makes the children the tracks name.
    Transform* hand = GameObject::create("Hand", fromJson->transform())->transform();
    // The hand was made after the clips were configured, so its path must be found late and
    // without a warning. 0.25 s at speed 2 is 0.5 s of clip time, where ClampForever holds the 90
    // degree key.
    fromJson->play("wave");
    run(0.25f); // at speed 2 the half-second clip has reached its end
    EXPECT_LT(quatAngle(hand->localRotation(), quatFromEuler({0, 0, 90})), 0.01f);
    EXPECT_EQ(capture.count(LogLevel::Warning), 0u);
}

TEST(AnimationJson, ProblemsNameTheirMemberAndTheRestStillLoads) {
    struct Case {
        const char* json;
        const char* errorFragment;
        int clips;  // clips that still load
        int tracks; // tracks of the first clip that still load
    };
    // An error costs the smallest part that cannot be used. A bad wrap mode or length keeps the
    // clip, a bad key drops its track but not the next one, and a clip without a name is dropped
    // so that "b" becomes the first loaded clip. Indexes in messages count the JSON entries, not
    // the loaded clips.
    const Case cases[] = {
        {R"({"clips": [{"name": "a", "wrapMode": "Bounce", "tracks": []}]})", "clips[0].wrapMode", 1, 0},
        {R"({"clips": [{"tracks": []}, {"name": "b"}]})", "clips[0].name", 1, 0},
        {R"({"clips": [{"name": "a", "tracks": [{"property": "colour", "keys": [[0,1,2,3]]}]}]})",
         "clips[0].tracks[0].property", 1, 0},
        {R"({"clips": [{"name": "a", "tracks": [{"property": "position", "keys": [[0,1,2]]},
                                                 {"property": "scale", "keys": [[0,1,1,1]]}]}]})",
         "clips[0].tracks[0].keys[0]", 1, 1},
        {R"({"clips": [{"name": "a", "tracks": [{"property": "position", "keys": [[1,0,0,0],[0,0,0,0]]}]}]})",
         "time order", 1, 0},
        {R"({"clips": [{"name": "a", "length": -1, "tracks": []}]})", "clips[0].length", 1, 0},
        {R"({"clips": [{"name": "a"}], "clip": "b"})", "clip:", 1, 0},
        {R"({"clips": {"name": "a"}})", "clips: must be an array", 0, 0},
        {R"([1, 2])", "animation: must be an object", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        AnimationSpec spec = parseAnimationSpec(nlohmann::ordered_json::parse(c.json), error);
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        ASSERT_EQ(int(spec.clips.size()), c.clips);
        // Inputs that are not the expected array or object load no clips, so there is no first
        // clip to look at.
        if (c.clips > 0) {
            EXPECT_EQ(int(spec.clips[0].clip->tracks.size()), c.tracks);
        }
    }
}
