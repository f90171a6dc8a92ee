/*
 * Drives an InputState frame by frame and checks what it reports for keys, fingers, the mouse,
 * tilt and app events. Direct calls take effect at once, SDL events wait for the next beginFrame,
 * and an attached script plays its entries at their frame numbers. Frames moves the number and the
 * clock together, and each step ends the key edges and touch phases of the frame before, so tests
 * step once before their first event and again wherever an edge should expire. Whole gestures are
 * recorded as lists, so a keyboard swipe and a scripted one can be compared.
 */
#include "engine/input/input.h"
#include "engine/input/input_sdl.h"
#include "engine/input/scripted_input.h"

#include "engine/core/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr double FRAME_TIME = 1.0 / 60.0;

// Drives an InputState frame by frame at 60 frames a second.
struct Frames {
    InputState state;
    // Starts at -1 so that the first next() begins frame 0, the number from which scripts count.
    int64_t frame = -1;
    double time = 0.0;

    // A longer step moves only the clock; the frame number still goes up by one. The tap tests use
    // this to wait without playing empty frames.
    void next(double seconds = FRAME_TIME) {
        ++frame;
        time += seconds;
        state.beginFrame(frame, time);
    }
};

// What a frame shows of one finger, for comparing whole paths.
struct Seen {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
    int tapCount;
    // Compares the floats exactly, so expected paths need values the input reaches without
    // rounding.
    bool operator==(const Seen&) const = default;
};

// gtest uses this to print a readable path when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "phase " << static_cast<int>(s.phase) << " at (" << s.position.x << "," << s.position.y
              << ") delta (" << s.delta.x << "," << s.delta.y << ") taps " << s.tapCount;
}

// Plays frames until no touch is left (at most a few dozen) and lists what the first touch showed.
std::vector<Seen> recordFirstTouch(Frames& f) {
    std::vector<Seen> seen;
    for (int i = 0; i < 40; ++i) {
        f.next();
        // Frames before the touch appears are skipped, and the first empty frame after it ends the
        // list. That frame has been consumed, so a second call carries on from there.
        if (f.state.touchCount() == 0) {
            if (!seen.empty()) break;
            continue;
        }
        const Touch& t = f.state.getTouch(0);
        seen.push_back({t.phase, t.position, t.deltaPosition, t.tapCount});
    }
    return seen;
}

class InputTest : public ::testing::Test {
protected:
    // The checks depend on this size: it puts the centre at (320, 568) and sets the swipe step and
    // the flip of SDL's y.
    void SetUp() override { App::setScreenSize(640, 1136); }
    Frames f;
};

} // namespace

TEST_F(InputTest, KeyEdgesLastOneFrame) {
    f.next();
    f.state.keyEvent(Key::P, true);
    f.state.keyEvent(Key::P, true); // a repeat changes nothing
    EXPECT_TRUE(f.state.getKeyDown(Key::P));
    EXPECT_TRUE(f.state.getKey(Key::P));
    EXPECT_TRUE(f.state.anyKeyDown());

    // The edge is gone after one frame while the hold lasts until the release.
    f.next();
    EXPECT_FALSE(f.state.getKeyDown(Key::P));
    EXPECT_TRUE(f.state.getKey(Key::P));
    f.state.keyEvent(Key::P, false);
    EXPECT_TRUE(f.state.getKeyUp(Key::P));
    EXPECT_FALSE(f.state.getKey(Key::P));

    f.next();
    EXPECT_FALSE(f.state.getKeyUp(Key::P));

    // Pressed and released between two frames: both edges are seen, the key is not held.
    f.state.keyEvent(Key::Escape, true);
    f.state.keyEvent(Key::Escape, false);
    EXPECT_TRUE(f.state.getKeyDown(Key::Escape));
    EXPECT_TRUE(f.state.getKeyUp(Key::Escape));
    EXPECT_FALSE(f.state.getKey(Key::Escape));
    // Escape and AndroidBack both count as back, and like a key edge it lasts one frame.
    EXPECT_TRUE(f.state.backPressed());
    f.next();
    EXPECT_FALSE(f.state.backPressed());
    f.state.keyEvent(Key::AndroidBack, true);
    EXPECT_TRUE(f.state.backPressed());
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    f.next();
    f.state.touchDown(3, {100, 200});
    f.state.touchMove(3, {110, 200}); // moving in its first frame still reads as Began
    ASSERT_EQ(f.state.touchCount(), 1);
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Began);
    // The phase stays Began, but the position is already the latest one.
    EXPECT_EQ(f.state.getTouch(0).position, Vec2(110, 200));

    f.next();
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Stationary);
    f.state.touchMove(3, {115, 204});
    f.state.touchMove(3, {120, 210}); // two moves in a frame add up
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Moved);
    // (110, 200) to (115, 204) to (120, 210) gives (5, 4) + (5, 6) = (10, 10).
    EXPECT_EQ(f.state.getTouch(0).deltaPosition, Vec2(10, 10));

    f.next();
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(f.state.getTouch(0).deltaPosition, Vec2(0, 0));
    f.state.touchUp(3, {125, 210});
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Ended);
    // The lift can carry movement of its own: 120 to 125 in x.
    EXPECT_EQ(f.state.getTouch(0).deltaPosition, Vec2(5, 0));

    f.next();
    EXPECT_EQ(f.state.touchCount(), 0);
    EXPECT_EQ(f.state.getTouch(0).fingerId, -1); // out of range reads blank, never out of bounds

    // Down and up between two frames: Began first, Ended the frame after.
    f.state.touchDown(1, {50, 50});
    // The lift is held back one frame, so a reader that looks once a frame cannot miss the Began.
    f.state.touchUp(1, {60, 50});
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Began);
    f.next();
    ASSERT_EQ(f.state.touchCount(), 1);
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(f.state.getTouch(0).position, Vec2(60, 50));
    f.next();
    EXPECT_EQ(f.state.touchCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheOrderTheyWentDownIn) {
    f.next();
    // Device ids can be any number; they are mapped to small finger ids from 0 up.
    f.state.deviceTouchDown(900, {10, 10});
    f.state.deviceTouchDown(901, {20, 20});
    f.state.deviceTouchDown(902, {30, 30});
    EXPECT_EQ(f.state.getTouch(0).fingerId, 0);
    EXPECT_EQ(f.state.getTouch(1).fingerId, 1);
    EXPECT_EQ(f.state.getTouch(2).fingerId, 2);
    f.next();
    // The lifted touch stays listed as ended for the rest of this frame, so the list closes up
    // only after the next step.
    f.state.deviceTouchUp(901, {20, 20});
    f.next();
    ASSERT_EQ(f.state.touchCount(), 2);
    EXPECT_EQ(f.state.getTouch(0).position, Vec2(10, 10));
    EXPECT_EQ(f.state.getTouch(1).position, Vec2(30, 30));
    // The freed finger id is handed out again.
    f.state.deviceTouchDown(903, {40, 40});
    // Id 1 is free again, yet the touch sits at index 2 because it went down last. An index is
    // therefore not a finger id.
    EXPECT_EQ(f.state.getTouch(2).fingerId, 1);
}

namespace {

struct Press {
    // Measured from the release, not from the earlier press, so the 0.05 s each press is held does
    // not count.
    double secondsAfterRelease; // from the previous release to this press
    Vec2 position;
    int expectedTapCount;
};

struct TapCase {
    const char* name;
    std::vector<Press> presses;
};

class TapCountTest : public ::testing::TestWithParam<TapCase> {};

} // namespace

TEST_P(TapCountTest, MousePressesCountTaps) {
    App::setScreenSize(640, 1136);
    Frames f;
    f.next();
    for (size_t i = 0; i < GetParam().presses.size(); ++i) {
        const Press& p = GetParam().presses[i];
        SCOPED_TRACE("press " + std::to_string(i));
        // Moves the clock by the wait before the press, so the tap count is decided by exactly
        // this gap.
        f.next(p.secondsAfterRelease);
        f.state.mouseButton(MouseButton::Left, true, p.position);
        ASSERT_EQ(f.state.touchCount(), 1);
        EXPECT_EQ(f.state.getTouch(0).fingerId, 0); // the mouse is finger 0
        EXPECT_EQ(f.state.getTouch(0).tapCount, p.expectedTapCount);
        f.next(0.05);
        f.state.mouseButton(MouseButton::Left, false, p.position);
        EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Ended);
    }
}

// A gap of 0.3 s and a distance of 30 px still count as the same series, while 0.35 s or 31 px
// starts again at 1. In the last case the 0.5 s gap resets the count, and the press after it makes
// 2 again.
INSTANTIATE_TEST_SUITE_P(
    Desktop, TapCountTest,
    ::testing::Values(TapCase{"QuickTriple",
                              {{1.0, {100, 100}, 1}, {0.2, {110, 105}, 2}, {0.25, {100, 100}, 3}}},
                      TapCase{"AtTheLimits", {{1.0, {100, 100}, 1}, {0.3, {130, 100}, 2}}},
                      TapCase{"TooLate", {{1.0, {100, 100}, 1}, {0.35, {100, 100}, 1}}},
                      TapCase{"TooFar", {{1.0, {100, 100}, 1}, {0.1, {100, 131}, 1}}},
                      TapCase{"CountStartsAgain",
                              {{1.0, {0, 0}, 1}, {0.1, {0, 0}, 2}, {0.5, {0, 0}, 1}, {0.1, {0, 0}, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct SwipeKeyCase {
    Key key;
    Vec2 direction;
};

class KeySwipeTest : public ::testing::TestWithParam<SwipeKeyCase> {};

} // namespace

TEST_P(KeySwipeTest, KeyPlaysAFastFingerPath) {
    App::setScreenSize(640, 1136);
    Frames f;
    f.next();
    f.state.keyEvent(GetParam().key, true);
    // Released at once, yet the whole path must play: the press starts the swipe and holding the
    // key has no part in it.
    f.state.keyEvent(GetParam().key, false);
    const std::vector<Seen> seen = recordFirstTouch(f);

    const Vec2 centre(320, 568);
    // 0.06 * 1136 = 68.16, which rounds to 68. The same step is used sideways, although the screen
    // is narrower.
    const float step = 68; // 6% of 1136, rounded
    const Vec2 d = GetParam().direction * step;
    // Six frames: down at the centre, four equal moves and a lift without movement, ending 4 * 68
    // = 272 px away. Up is +y.
    const std::vector<Seen> expected = {
        {TouchPhase::Began, centre, {0, 0}, 1},       {TouchPhase::Moved, centre + d, d, 1},
        {TouchPhase::Moved, centre + d * 2.0f, d, 1}, {TouchPhase::Moved, centre + d * 3.0f, d, 1},
        {TouchPhase::Moved, centre + d * 4.0f, d, 1}, {TouchPhase::Ended, centre + d * 4.0f, {0, 0}, 1},
    };
    EXPECT_EQ(seen, expected);
    // Far past a pixel-summing detector's 20 px in the first moved frame.
    EXPECT_GT(std::abs(seen[1].delta.x) + std::abs(seen[1].delta.y), 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeySwipeTest,
                         ::testing::Values(SwipeKeyCase{Key::Up, {0, 1}}, SwipeKeyCase{Key::W, {0, 1}},
                                           SwipeKeyCase{Key::Down, {0, -1}}, SwipeKeyCase{Key::S, {0, -1}},
                                           SwipeKeyCase{Key::Left, {-1, 0}}, SwipeKeyCase{Key::A, {-1, 0}},
                                           SwipeKeyCase{Key::Right, {1, 0}}, SwipeKeyCase{Key::D, {1, 0}}));

TEST_F(InputTest, SpaceDoubleTapsAndSwipesQueueUp) {
    f.next();
    f.state.keyEvent(Key::Space, true);
    f.state.keyEvent(Key::Left, true); // pressed during the double tap: played after it
    const Vec2 c(320, 568);
    // Each tap lasts two frames and the second follows directly. The recording ends at the
    // touchless frame between the double tap and the queued swipe.
    const std::vector<Seen> tap = recordFirstTouch(f);
    EXPECT_EQ(tap, (std::vector<Seen>{{TouchPhase::Began, c, {0, 0}, 1},
                                      {TouchPhase::Ended, c, {0, 0}, 1},
                                      {TouchPhase::Began, c, {0, 0}, 2},
                                      {TouchPhase::Ended, c, {0, 0}, 2}}));
    // Picks up where the first recording stopped; the swipe to the left ends at x 320 - 272 = 48.
    const std::vector<Seen> swipe = recordFirstTouch(f);
    ASSERT_EQ(swipe.size(), 6u);
    EXPECT_EQ(swipe.back().position, Vec2(320 - 4 * 68, 568));

    // Emulation off (the level editor's own keys): keys are only keys.
    f.state.setDesktopEmulation(false);
    f.state.keyEvent(Key::Right, true);
    // Two frames are given so that a swipe starting late would still be noticed.
    f.next();
    f.next();
    EXPECT_EQ(f.state.touchCount(), 0);
}

TEST_F(InputTest, ScriptedSwipeMatchesTheKeyboardSwipe) {
    f.next();
    f.state.keyEvent(Key::Up, true);
    const std::vector<Seen> fromKey = recordFirstTouch(f);

    // A separate input that starts from frame 0, because the script's frame 5 is counted from the
    // start and f has already moved on.
    Frames g;
    ScriptedInput script;
    script.swipe(5, SwipeGesture::Up, {640, 1136});
    g.state.attachScript(&script);
    const std::vector<Seen> fromScript = recordFirstTouch(g);
    EXPECT_EQ(fromScript, fromKey);
    // The swipe fills frames 5 to 10, and the recording stops at the first touchless one, 11.
    EXPECT_EQ(g.frame, 5 + 6);
    EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, ScriptPlaysEventsAtTheirFrames) {
    ScriptedInput script;
    // One point a frame from frame 3: down at 10, then moves of 30 and 50, with the lift at frame
    // 6.
    const std::vector<Vec2> path = {{10, 10}, {10, 40}, {10, 90}};
    // The last argument is how many frames the key is held: down at 2, up at 4.
    script.keyPress(2, Key::P, 2)
        .touchPath(3, 4, path)
        .acceleration(4, {0.25f, 0, -1})
        .focus(6, false)
        .focus(6, false) // the same state twice is one event
        .pause(7, true)
        .focus(8, true);
    f.state.attachScript(&script);

    std::vector<AppEvent> appEvents;
    for (int i = 0; i <= 8; ++i) {
        f.next();
        AppEvent e;
        while (f.state.pollAppEvent(e))
            appEvents.push_back(e);
        // Null when finger 4 is not listed, which is what frame 7 expects after the lift at 6.
        const Touch* t = f.state.findTouch(4);
        switch (f.frame) {
        case 2:
            EXPECT_TRUE(f.state.getKeyDown(Key::P));
            break;
        case 3:
            EXPECT_TRUE(f.state.getKey(Key::P));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->phase, TouchPhase::Began);
            break;
        case 4:
            EXPECT_TRUE(f.state.getKeyUp(Key::P));
            ASSERT_TRUE(t);
            EXPECT_EQ(t->deltaPosition, Vec2(0, 30));
            EXPECT_EQ(f.state.acceleration(), Vec3(0.25f, 0, -1));
            break;
        case 5:
            ASSERT_TRUE(t);
            EXPECT_EQ(t->deltaPosition, Vec2(0, 50));
            break;
        case 6:
            ASSERT_TRUE(t);
            EXPECT_EQ(t->phase, TouchPhase::Ended);
            break;
        case 7:
            EXPECT_FALSE(t);
            break;
        default:
            break;
        }
    }
    // Three events from four entries, in the order of their frames, because the repeated loss of
    // focus adds nothing.
    EXPECT_EQ(appEvents,
              (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::Paused, AppEvent::FocusGained}));
}

TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    f.next();
    f.state.keyEvent(Key::LeftShift, true);
    f.state.mouseButton(MouseButton::Left, true, {50, 60});
    f.next();
    // Keys get a normal up edge, but the finger made by the mouse is cancelled, so a game can tell
    // an interrupted touch from a finished one.
    f.state.focusChanged(false);
    EXPECT_FALSE(f.state.getKey(Key::LeftShift));
    EXPECT_TRUE(f.state.getKeyUp(Key::LeftShift));
    EXPECT_FALSE(f.state.getMouseButton(MouseButton::Left));
    ASSERT_EQ(f.state.touchCount(), 1);
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Canceled);
    f.next();
    EXPECT_EQ(f.state.touchCount(), 0);
    // The release that comes after focus returns finds nothing to release.
    f.state.focusChanged(true);
    f.state.mouseButton(MouseButton::Left, false, {50, 60});
    EXPECT_FALSE(f.state.getMouseButtonUp(MouseButton::Left));
}

TEST_F(InputTest, TiltKeysAddToTheReading) {
    f.next();
    // With nothing set, the reading is that of a device lying flat.
    EXPECT_EQ(f.state.acceleration(), Vec3(0, 0, -1));
    f.state.keyEvent(InputState::TILT_LEFT_KEY, true);
    EXPECT_EQ(f.state.acceleration().x, -InputState::KEY_TILT);
    f.state.keyEvent(InputState::TILT_RIGHT_KEY, true);
    // Opposite keys cancel out. Once the left one is released, the right one's tilt is added to
    // the reading set below.
    EXPECT_EQ(f.state.acceleration().x, 0.0f);
    f.state.keyEvent(InputState::TILT_LEFT_KEY, false);
    f.state.setAcceleration({0.1f, 0, -1});
    EXPECT_FLOAT_EQ(f.state.acceleration().x, 0.1f + InputState::KEY_TILT);
}

TEST_F(InputTest, SdlEventsArriveAtTheNextFrame) {
    f.next();
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 40;
    // SDL counts y from the top, so this becomes 1136 - 100 = 1036.
    e.motion.y = 100;
    feedSdlEvent(f.state, e);
    EXPECT_EQ(f.state.mousePosition(), Vec2(0, 0)); // posted, not applied yet
    e.motion.which = SDL_TOUCH_MOUSEID;             // SDL's mouse copy of a touch
    // If this copy were taken, the mouse would end at y 1136 instead.
    e.motion.y = 0;
    feedSdlEvent(f.state, e);

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    feedSdlEvent(f.state, e);
    e.key.keysym.sym = SDLK_q;
    // A repeat without a first press must not make the key held.
    e.key.repeat = 1;
    feedSdlEvent(f.state, e);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    // Finger positions are fractions of the screen: 0.25 * 640 = 160, and (1 - 0.75) * 1136 = 284
    // after the flip.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    feedSdlEvent(f.state, e);

    e = {};
    e.type = SDL_WINDOWEVENT;
    // Minimising arrives as Paused and losing focus as FocusLost, in the order they were posted.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    feedSdlEvent(f.state, e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feedSdlEvent(f.state, e);

    f.next();
    EXPECT_EQ(f.state.mousePosition(), Vec2(40, 1036)); // y up from the bottom
    EXPECT_TRUE(f.state.backPressed());
    EXPECT_FALSE(f.state.getKey(Key::Q));
    ASSERT_EQ(f.state.touchCount(), 1);
    EXPECT_EQ(f.state.getTouch(0).fingerId, 0);
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(f.state.getTouch(0).position, Vec2(160, 284));
    AppEvent a;
    ASSERT_TRUE(f.state.pollAppEvent(a));
    EXPECT_EQ(a, AppEvent::Paused);
    ASSERT_TRUE(f.state.pollAppEvent(a));
    EXPECT_EQ(a, AppEvent::FocusLost);
    EXPECT_FALSE(f.state.pollAppEvent(a));

    // Many movements of one finger between frames arrive as one, with the whole delta.
    e = {};
    e.type = SDL_FINGERMOTION;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = 12345;
    e.tfinger.x = 0.25f;
    for (int i = 1; i <= 500; ++i) {
        // The y falls by 0.05 in total, which is upward after the flip: 0.05 * 1136 = 56.8 px in
        // one delta.
        e.tfinger.y = 0.75f - 0.0001f * static_cast<float>(i);
        feedSdlEvent(f.state, e);
    }
    f.next();
    EXPECT_EQ(f.state.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(f.state.getTouch(0).deltaPosition.y, 0.05f * 1136, 0.01f);

    EXPECT_EQ(keyFromSdl(SDLK_z), Key::Z);
    EXPECT_EQ(keyFromSdl(SDLK_F12), Key::F12);
    EXPECT_EQ(keyFromSdl(SDLK_KP_9), Key::Keypad9);
    // A key without an entry in the map gives None, not some neighbouring key.
    EXPECT_EQ(keyFromSdl(SDLK_CAPSLOCK), Key::None);
}
