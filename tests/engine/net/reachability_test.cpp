// Reachability: the setting, the environment and the test switch, in that order of precedence.
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

// The environment variable and the Reachability state belong to the whole process, so both are
// cleared after each test.
class ReachabilityTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("TIBBET_OFFLINE");
        Reachability::reset();
    }
};

TEST_F(ReachabilityTest, PrecedenceTable) {
    struct Case {
        const char* env; // nullptr: unset
        int configured;  // -1: not set
        int override;    // -1: not set
        bool reachable;
    };
    // The test override beats the configured setting, which beats the environment. In {"1", 0, 1,
    // true} both lower levels say offline and the override still wins. As a variable, "true" means
    // offline just like "1", while "0" behaves as if unset.
    const Case cases[] = {
        {nullptr, -1, -1, true}, {"1", -1, -1, false},    {"0", -1, -1, true},    {"true", -1, -1, false},
        {"1", 1, -1, true},      {nullptr, 0, -1, false}, {nullptr, 1, 0, false}, {"1", 0, 1, true},
    };
    for (const Case& c : cases) {
        // Each row starts clean, so that -1 really means not set and not a value left by the row
        // before.
        Reachability::reset();
        if (c.env) {
            setenv("TIBBET_OFFLINE", c.env, 1);
        } else {
            unsetenv("TIBBET_OFFLINE");
        }
        if (c.configured >= 0) Reachability::setConfigured(c.configured == 1);
        if (c.override >= 0) Reachability::setTestOverride(c.override == 1);
        EXPECT_EQ(Reachability::isReachable(), c.reachable)
            << "env " << (c.env ? c.env : "-") << " configured " << c.configured << " override "
            << c.override;
    }
    // The last row leaves the variable at "1". With the override removed, the setting alone must
    // outweigh it.
    Reachability::setTestOverride(std::nullopt);
    Reachability::setConfigured(true);
    EXPECT_TRUE(Reachability::isReachable());
}

} // namespace
