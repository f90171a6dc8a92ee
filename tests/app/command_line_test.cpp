// The command line: accepted flags and the refusals that make tibbet-run print its usage and exit 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

using app::parseCommandLine;

namespace {

// Two command lines are needed because --headless and --offscreen refuse each other, as the test
// below checks. Each result is asserted before its options are dereferenced.
TEST(CommandLine, ReadsEveryFlag) {
    auto r =
        parseCommandLine({"--headless", "--frames", "300", "--dt", "0.025", "--seed", "7", "--scene", "main",
                          "--data-dir", "/tmp/d", "--resources", "res", "--play", "--developer"});
    ASSERT_TRUE(r.options) << r.error;
    const app::Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 300);
    EXPECT_FLOAT_EQ(o.dt, 0.025f);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.scene, "main");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.resourcesDir, "res");
    EXPECT_TRUE(o.play && o.developer);

    auto w =
        parseCommandLine({"--offscreen", "--size", "720x1280", "--screenshot", "shot.png", "--fullscreen"});
    ASSERT_TRUE(w.options) << w.error;
    EXPECT_EQ(w.options->width, 720);
    EXPECT_EQ(w.options->height, 1280);
    EXPECT_EQ(w.options->screenshot, "shot.png");
    EXPECT_TRUE(w.options->fullscreen);
}

// Each row breaks one rule: an unknown flag, a missing or empty value, a number that is negative,
// zero or followed by other characters, a size without a height or too small, and two flags that
// exclude each other. A refusal must leave the options empty and also carry an error text.
TEST(CommandLine, RefusesBadInput) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--frames"},    {"--frames", "-1"}, {"--frames", "12x"},
        {"--dt", "0"},     {"--dt", "abc"}, {"--seed", "-3"},   {"--size", "640"},
        {"--size", "1x1"}, {"--scene"},     {"--data-dir", ""}, {"--headless", "--offscreen"},
    };
    for (const auto& args : bad) {
        auto r = parseCommandLine(args);
        // The message names just the flag, so rows that share one, such as the three for --frames,
        // look alike when they fail.
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
