/*
 * Polls the network state and the screen orientation and tells listeners when either changes. Each
 * handler records the current state in Constructor, then a routine compares it with a fresh
 * reading at a fixed interval, logs a difference and raises the event. Listeners therefore hear
 * only of changes and must ask for the starting state themselves. The static listener methods
 * forward to the handler's instance and do nothing once the application is quitting.
 */
#include "foundation/scene_services.h"

#include "foundation/file_logger.h"

#include "engine/core/app.h"
#include "engine/net/reachability.h"

const char* NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    default:
        return "NotReachable";
    }
}

const char* ScreenOrientationName(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait:
        return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
        return "AutoRotation";
    default:
        return "Unknown";
    }
}

ScreenOrientation ScreenOrientationState::current() {
    // Unknown serves as "no override", so it cannot be forced as an orientation. Otherwise the
    // screen's shape decides: 1280 by 720 gives LandscapeLeft, and a square screen counts as
    // Portrait.
    if (overrideOrientation != ScreenOrientation::Unknown) return overrideOrientation;
    return engine::App::screenHeight() >= engine::App::screenWidth() ? ScreenOrientation::Portrait
                                                                     : ScreenOrientation::LandscapeLeft;
}

// Restores the flags and fields only. It does not start the orientation polling, since the handler
// looks at the autorotate flags once, in its Constructor.
void ScreenOrientationState::reset() {
    autorotateToPortrait = autorotateToPortraitUpsideDown = true;
    autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
    requested = ScreenOrientation::AutoRotation;
    overrideOrientation = ScreenOrientation::Unknown;
}

NetworkReachability InternetConnectionHandler::internetStatus() {
    // The desktop knows only reachable or not; a reachable network counts as the local one.
    return engine::Reachability::isReachable() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                               : NetworkReachability::NotReachable;
}

int InternetConnectionHandler::AddListener(std::function<void(NetworkReachability)> action) {
    // Quitting is tested before Instance() is called, so shutdown never asks for the handler. A
    // result of 0 here means the action was not registered and will not be called.
    if (Quitting()) return 0;
    InternetConnectionHandler* i = Instance();
    return i ? i->OnInternetChange.Add(std::move(action)) : 0;
}

void InternetConnectionHandler::RemoveListener(int id) {
    if (Quitting()) return;
    if (auto* i = Instance()) i->OnInternetChange.Remove(id);
}

void InternetConnectionHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (auto* i = Instance()) i->OnInternetChange.Clear();
}

void InternetConnectionHandler::Constructor() {
    gameObject()->setName("InternetConnectionHandler");
    engine::dontDestroyOnLoad(gameObject());
    // Recorded before polling starts, so the state at startup is not reported as a change.
    lastInternetStatus = internetStatus();
    // Stopping earlier routines first leaves a single poll running if this is called again; two
    // would compare and raise side by side.
    stopAllRoutines();
    startRoutine(poll());
}

engine::Routine InternetConnectionHandler::poll() {
    while (true) {
        NetworkReachability now = internetStatus();
        if (now != lastInternetStatus) {
            FileLogger::LogToFile(std::string("Internet changed to: ") + NetworkReachabilityName(now));
            OnInternetChange.Raise(now);
            // Updated after the listeners run, so during a callback this field still holds the
            // previous status.
            lastInternetStatus = now;
        }
        // The wait follows the check, so the first comparison is not delayed. A connection that
        // drops and returns between two checks, 4 seconds apart, goes unnoticed.
        co_await engine::waitSeconds(4.0);
    }
}

int ScreenOrientationHandler::AddListener(std::function<void(ScreenOrientation)> action) {
    if (Quitting()) return 0;
    ScreenOrientationHandler* i = Instance();
    return i ? i->OnScreenOrientationChange.Add(std::move(action)) : 0;
}

void ScreenOrientationHandler::RemoveListener(int id) {
    if (Quitting()) return;
    if (auto* i = Instance()) i->OnScreenOrientationChange.Remove(id);
}

void ScreenOrientationHandler::RemoveAllListeners() {
    if (Quitting()) return;
    if (auto* i = Instance()) i->OnScreenOrientationChange.Clear();
}

void ScreenOrientationHandler::Constructor() {
    engine::dontDestroyOnLoad(gameObject());
    lastScreenOrientation = screenOrientation();
    bool portrait = ScreenOrientationState::autorotateToPortrait ||
                    ScreenOrientationState::autorotateToPortraitUpsideDown;
    bool landscape = ScreenOrientationState::autorotateToLandscapeLeft ||
                     ScreenOrientationState::autorotateToLandscapeRight;
    // Polling starts only if the screen may turn between the two shapes. With just the two
    // portrait flags set, no routine runs and listeners hear nothing. The flags must be set before
    // this point, as later changes are not looked at here.
    if (portrait && landscape) {
        m_polling = true;
        startRoutine(poll());
    }
}

engine::Routine ScreenOrientationHandler::poll() {
    while (true) {
        ScreenOrientation now = screenOrientation();
        if (now != lastScreenOrientation) {
            FileLogger::LogToFile(std::string("Screen Orientation changed to: ") +
                                  ScreenOrientationName(now));
            OnScreenOrientationChange.Raise(now);
            lastScreenOrientation = now;
        }
        // A shorter wait than for the network, so a turn is noticed within about a fifth of a
        // second.
        co_await engine::waitSeconds(0.2);
    }
}
