// Whether the internet is reachable. There is no probe: the answer comes from the settings ("offline"
// there, or TIBBET_OFFLINE=1 in the environment), and tests switch it. A reachable network does not mean
// the game's servers answer; callers still meet failed requests.
#pragma once

#include <optional>

namespace engine {

class Reachability {
public:
    static bool isReachable();
    // What the settings say. Until it is called, TIBBET_OFFLINE=1 (or "true") means offline, else online.
    static void setConfigured(bool reachable);
    // A test switch that wins over the setting; std::nullopt removes it.
    static void setTestOverride(std::optional<bool> reachable);
    static void reset();
};

} // namespace engine
