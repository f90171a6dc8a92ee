/*
 * Resolves reachability from two optional values in one static state: the test override first,
 * then the configured value.
 */
#include "engine/net/reachability.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct ReachabilityState {
    std::optional<bool> configured;
    std::optional<bool> override;
};

ReachabilityState& state() {
    static ReachabilityState s;
    return s;
}

// The match is exact: "TRUE" or "yes" still means online.
bool fromEnvironment() {
    const char* offline = std::getenv("TIBBET_OFFLINE");
    return !(offline && (std::strcmp(offline, "1") == 0 || std::strcmp(offline, "true") == 0));
}

} // namespace

bool Reachability::isReachable() {
    ReachabilityState& s = state();
    if (s.override) return *s.override;
    // Read once and kept, so later changes to the variable count only after reset(), which clears
    // both values.
    if (!s.configured) s.configured = fromEnvironment();
    return *s.configured;
}

void Reachability::setConfigured(bool reachable) {
    state().configured = reachable;
}
void Reachability::setTestOverride(std::optional<bool> reachable) {
    state().override = reachable;
}

void Reachability::reset() {
    state() = {};
}

} // namespace engine
