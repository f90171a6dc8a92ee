// TIBBET_CHECK: a wiring mistake (a dependency that must be there is missing) fails loudly.
//
// It logs once per place with file and line, and aborts in the sanitizer build, where the test suite runs.
// It yields the condition, so release builds skip the step and go on:
//
//     if (!TIBBET_CHECK(m_GamePlayer, "the run controller has no player")) return;
//
// Bad outside input is not a wiring mistake: it is checked, logged and skipped as before, never with this.
#pragma once

namespace engine::detail {
bool checkFailed(const char* file, int line, const char* what);
}

#define TIBBET_CHECK(cond, what)                                                                             \
    (static_cast<bool>(cond) ? true : ::engine::detail::checkFailed(__FILE__, __LINE__, (what)))

// The step cannot go on without it: fails as TIBBET_CHECK does, then returns from the calling function
// (with the value given, if any).
//
//     TIBBET_REQUIRE(m_GamePlayer, "the run controller has no player");
//     TIBBET_REQUIRE(loader, "the scene has no tile loader", false);
#define TIBBET_REQUIRE(cond, what, ...)                                                                      \
    do {                                                                                                     \
        if (!TIBBET_CHECK(cond, what)) return __VA_ARGS__;                                                   \
    } while (0)
