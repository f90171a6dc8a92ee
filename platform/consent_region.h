// ZXConsentRegion: whether the ad network's region lookup places the device in the EEA (or leaves its
// region open), asked from the game scene until one lookup answers.
//
// The consent form starts PeriodicallyTryGettingEEALocation on its own object when it wakes. One lookup is
// in flight at a time; after each failed one the wait before the next grows from 2 s to a minute. The
// flags hold for the whole run of the application, across scene loads.
#pragma once

#include "engine/core/routine.h"

#include <string>

namespace engine {
class Component;
}

class ZXConsentRegion {
public:
    static inline bool isInEEAOrUnknown = false;
    static inline bool downloadedEEALocation = false; // a lookup has answered; ends the polling
    static inline bool lookupInFlight = false;
    static inline int lookupsStarted = 0;

    static constexpr double FIRST_WAIT = 2.0;
    static constexpr double LONGEST_WAIT = 60.0;

    // The polling routine; host is the component it runs on (lookups run there too).
    static engine::Routine PeriodicallyTryGettingEEALocation(engine::Component* host);
    // One lookup (routine). Does nothing while another is in flight.
    static engine::Routine CheckIsInEEAOrUnknown();
    // The wait the polling uses now (grows after each failed lookup).
    static double CurrentWait() { return s_wait; }

    // The endpoint: the "region_host" setting followed by "/getconfig/pubvendors"; empty without a host.
    static std::string LookupUrl();

    static void ResetToLaunch();

private:
    static void LookupFailed();
    static inline double s_wait = FIRST_WAIT;
    static inline bool s_reportedNoHost = false;
};
