// Window flags from the command line, including the malformed ones a user can type.
#include "engine/core/log.h"
#include "engine/render/window.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One command line and the settings it must give; `warns` stands for exactly one warning, and
// false for none at all.
struct ArgsCase {
    std::vector<std::string> args;
    int width, height;
    bool fullscreen, offscreen;
    bool warns;
};

class WindowArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(WindowArgsTest, Reads) {
    const ArgsCase& c = GetParam();
    LogCapture log;
    WindowSettings s = WindowSettings::fromArgs(c.args);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
    EXPECT_EQ(s.offscreen, c.offscreen);
    // The count is exact, so a malformed flag reported twice fails just as one not reported.
    EXPECT_EQ(log.count(LogLevel::Warning), c.warns ? 1u : 0u);
}

// The first row shows the defaults, 640 by 1136. A malformed size changes neither number: "360x"
// leaves the width at 640, not 360, and a value too large for an int is handled like any other bad
// one. Of --windowed and --fullscreen the later wins.
INSTANTIATE_TEST_SUITE_P(
    Flags, WindowArgsTest,
    ::testing::Values(ArgsCase{{}, 640, 1136, false, false, false},
                      ArgsCase{{"--frames", "10", "--size", "360x640"}, 360, 640, false, false, false},
                      ArgsCase{{"--fullscreen", "--windowed"}, 640, 1136, false, false, false},
                      ArgsCase{{"--windowed", "--fullscreen", "--offscreen"}, 640, 1136, true, true, false},
                      ArgsCase{{"--size", "360x"}, 640, 1136, false, false, true},
                      ArgsCase{{"--size", "x640"}, 640, 1136, false, false, true},
                      ArgsCase{{"--size", "-5x640"}, 640, 1136, false, false, true},
                      ArgsCase{{"--size", "360x640junk"}, 640, 1136, false, false, true},
                      ArgsCase{{"--size", "99999999999x640"}, 640, 1136, false, false, true},
                      ArgsCase{{"--size"}, 640, 1136, false, false, true}));

} // namespace
