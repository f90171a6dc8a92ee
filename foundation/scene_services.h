// The two polling services: InternetConnectionHandler reports reachability changes (every 4 s of game
// time) and ScreenOrientationHandler orientation changes (every 0.2 s, only while the platform may rotate
// between portrait and landscape). Listeners are added and removed by the id AddListener returns.
//
// ScreenOrientationState is the platform's orientation and the rotations it allows; on desktop the
// orientation follows the window's shape.
#pragma once

#include "foundation/singleton.h"

#include <functional>
#include <utility>
#include <vector>

enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
const char* NetworkReachabilityName(NetworkReachability r);

enum class ScreenOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
const char* ScreenOrientationName(ScreenOrientation o);

class ScreenOrientationState {
public:
    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;
    static inline ScreenOrientation requested = ScreenOrientation::AutoRotation;
    // Set by tests; otherwise Portrait when the window is at least as tall as wide, else LandscapeLeft.
    static inline ScreenOrientation overrideOrientation = ScreenOrientation::Unknown;
    static ScreenOrientation current();
    static void reset();
};

template <typename Arg> class ListenerList {
public:
    int Add(std::function<void(Arg)> f) {
        m_items.emplace_back(++m_next, std::move(f));
        return m_next;
    }
    void Remove(int id) {
        std::erase_if(m_items, [id](const auto& p) { return p.first == id; });
    }
    void Clear() { m_items.clear(); }
    void Raise(Arg a) const {
        auto copy = m_items;
        for (const auto& [id, f] : copy)
            f(a);
    }
    size_t Count() const { return m_items.size(); }

private:
    std::vector<std::pair<int, std::function<void(Arg)>>> m_items;
    int m_next = 0;
};

class InternetConnectionHandler : public Singleton<InternetConnectionHandler> {
public:
    static constexpr const char* TYPE_NAME = "InternetConnectionHandler";

    static NetworkReachability internetStatus();
    static bool HasInternet() { return internetStatus() != NetworkReachability::NotReachable; }
    static int AddListener(std::function<void(NetworkReachability)> action); // 0 while quitting
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    void Constructor() override;

    NetworkReachability lastInternetStatus = NetworkReachability::NotReachable;
    ListenerList<NetworkReachability> OnInternetChange;

private:
    engine::Routine poll();
};

class ScreenOrientationHandler : public Singleton<ScreenOrientationHandler> {
public:
    static constexpr const char* TYPE_NAME = "ScreenOrientationHandler";

    static ScreenOrientation screenOrientation() { return ScreenOrientationState::current(); }
    static int AddListener(std::function<void(ScreenOrientation)> action);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    void Constructor() override;
    bool polling() const { return m_polling; }

    static inline ScreenOrientation lastScreenOrientation = ScreenOrientation::Unknown;
    ListenerList<ScreenOrientation> OnScreenOrientationChange;

private:
    engine::Routine poll();
    bool m_polling = false;
};
