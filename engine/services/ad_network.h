// The ad network: what the game asks of a mobile advertising SDK, behind one interface.
//
//     AdNetwork& ads = AdNetwork::instance();
//     ads.initialize([] { /* create the ads */ });
//     std::shared_ptr<Ad> banner = ads.createAd(AdFormat::Banner, unitId, AdPosition::Bottom);
//     m_loaded = banner->onLoaded.connect([this] { ... });
//     banner->load(request);
//
// Every event (the initialisation's completion included) arrives on the main thread in a later frame,
// from AdNetwork::pump(), which ServicesSystem calls once a frame; never inside the call that caused it.
// An ad destroyed (or released by everyone) before its event is due never hears it.
//
// Backends: RecordingAdNetwork (here: records every call, fires any event a test asks for),
// DesktopAdNetwork (desktop_ad_network.h: simulated adverts drawn by the game's UI, driven by settings),
// NullAdNetwork (the default: never initialises, nothing ever loads).
#pragma once

#include "engine/core/signal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Bottom, Top };

// The extras of a request travel under the SDK's own names.
struct AdRequest {
    static constexpr const char* NonPersonalised = "npa";                      // "1" or "0"
    static constexpr const char* MaxAdContentRating = "max_ad_content_rating"; // "G", "PG", "T", "MA"
    static constexpr const char* ChildDirectedTag = "ChildDirectedTreatmentTag";

    std::map<std::string, std::string> extras;
    std::vector<std::string> testDevices;

    AdRequest& extra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    std::string get(const std::string& key) const;
    bool operator==(const AdRequest&) const = default;
};

enum class AdEventKind {
    Loaded,
    FailedToLoad,
    Opening,
    Closed,
    LeavingApplication,
    FailedToShow,
    RewardEarned
};
const char* adEventName(AdEventKind kind);

// Error codes as the SDK reports them.
namespace ad_error {
inline constexpr int Internal = 0;
inline constexpr int InvalidRequest = 1;
inline constexpr int Network = 2;
inline constexpr int NoFill = 3;
} // namespace ad_error

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    int code = 0;            // FailedToLoad, FailedToShow
    std::string message;     // FailedToLoad, FailedToShow
    double rewardAmount = 0; // RewardEarned
    std::string rewardType;  // RewardEarned

    static AdEvent of(AdEventKind kind, int code = 0, std::string message = {}) {
        AdEvent e;
        e.kind = kind;
        e.code = code;
        e.message = std::move(message);
        return e;
    }
    static AdEvent loaded() { return of(AdEventKind::Loaded); }
    static AdEvent failedToLoad(int code, std::string message) {
        return of(AdEventKind::FailedToLoad, code, std::move(message));
    }
    static AdEvent opening() { return of(AdEventKind::Opening); }
    static AdEvent closed() { return of(AdEventKind::Closed); }
    static AdEvent leavingApplication() { return of(AdEventKind::LeavingApplication); }
    static AdEvent failedToShow(int code, std::string message) {
        return of(AdEventKind::FailedToShow, code, std::move(message));
    }
    static AdEvent rewardEarned(double amount, std::string type) {
        AdEvent e = of(AdEventKind::RewardEarned);
        e.rewardAmount = amount;
        e.rewardType = std::move(type);
        return e;
    }
};

class AdNetwork;

// One ad object of the SDK (a banner view, an interstitial, a rewarded ad). Made by AdNetwork::createAd.
class Ad {
public:
    Ad(AdNetwork& network, int id, AdFormat format, std::string unitId, AdPosition position);
    ~Ad();
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    int id() const { return m_id; }
    AdFormat format() const { return m_format; }
    const std::string& unitId() const { return m_unitId; }
    AdPosition position() const { return m_position; }
    const AdRequest& request() const { return m_request; }

    void load(const AdRequest& request);
    void show();
    void hide();
    // Releases the ad: it is hidden, answers false to isLoaded and hears no further event.
    void destroy();
    void setPosition(AdPosition position);

    bool isLoaded() const { return m_loaded && !m_destroyed; }
    bool isShowing() const { return m_showing; }
    bool isDestroyed() const { return m_destroyed; }
    // The size in screen pixels as the SDK reports it (banners: their strip; full-screen ads: 0).
    float widthPixels() const;
    float heightPixels() const;

    OwnedSignal<Ad> onLoaded;
    OwnedSignal<Ad, const AdEvent&> onFailedToLoad;
    OwnedSignal<Ad> onOpening;
    OwnedSignal<Ad> onClosed;
    OwnedSignal<Ad> onLeavingApplication;
    OwnedSignal<Ad, const AdEvent&> onFailedToShow;
    OwnedSignal<Ad, const AdEvent&> onRewardEarned;

private:
    friend class AdNetwork;
    void deliver(const AdEvent& event);

    AdNetwork* m_network;
    int m_id;
    AdFormat m_format;
    std::string m_unitId;
    AdPosition m_position;
    AdRequest m_request;
    bool m_loaded = false;
    bool m_showing = false;
    bool m_destroyed = false;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    static AdNetwork& instance();
    // Installs a backend (null: back to NullAdNetwork). The previous one is destroyed; ads it made stay
    // valid objects but hear nothing more.
    static void setBackend(std::unique_ptr<AdNetwork> backend);

    // Starts the SDK; onComplete runs once it answers (in a later frame). Each call starts it again.
    void initialize(std::function<void()> onComplete);
    bool isInitialized() const { return m_initialized; }
    std::shared_ptr<Ad> createAd(AdFormat format, std::string unitId,
                                 AdPosition position = AdPosition::Bottom);

    // Delivers the events that are due. Called once a frame (ServicesSystem); frameTime in seconds.
    void pump(float frameTime);
    int64_t frame() const { return m_frame; }
    // Queues an event for the ad, delivered by the pump `frames` frames from now (at least one).
    void post(const Ad& ad, AdEvent event, int frames = 1);
    void postInitialized(int frames = 1);
    bool hasPending() const { return !m_queue.empty() || m_initPending; }

    // The ad's size as this network lays it out.
    virtual float adWidthPixels(const Ad&) const { return 0; }
    virtual float adHeightPixels(const Ad&) const { return 0; }

protected:
    // What a backend does for each call; events go through post().
    virtual void onInitialize() = 0;
    virtual void onCreate(Ad&) {}
    virtual void onLoad(Ad& ad, const AdRequest& request) = 0;
    virtual void onShow(Ad& ad) = 0;
    virtual void onHide(Ad&) {}
    virtual void onDestroy(Ad&) {}
    virtual void onSetPosition(Ad&) {}
    // Each frame before the events are delivered (timers, the desktop's overlay).
    virtual void onFrame(float /*frameTime*/) {}
    // The live ad by id, none once destroyed or released.
    std::shared_ptr<Ad> find(int id) const;

private:
    friend class Ad;
    struct Pending {
        int adId;
        AdEvent event;
        int64_t dueFrame;
    };
    std::deque<Pending> m_queue;
    std::vector<std::weak_ptr<Ad>> m_ads;
    std::vector<std::function<void()>> m_initCallbacks;
    std::vector<Pending> m_due; // reused each frame
    int64_t m_frame = 0;
    int64_t m_initDueFrame = 0;
    int m_nextId = 1;
    bool m_initPending = false;
    bool m_initialized = false;
};

class NullAdNetwork final : public AdNetwork {
protected:
    void onInitialize() override {}
    void onLoad(Ad&, const AdRequest&) override {}
    void onShow(Ad&) override {}
};

// Records every call; answers nothing by itself. A test answers with fire()/completeInitialization(),
// which arrive at the next pump like the SDK's own answers.
class RecordingAdNetwork final : public AdNetwork {
public:
    struct Call {
        std::string what; // "initialize", "create", "load", "show", "hide", "destroy", "position"
        int adId = 0;
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        AdRequest request; // "load"
        bool operator==(const Call&) const = default;
    };

    const std::vector<Call>& calls() const { return m_calls; }
    // "create banner unit", "load rewarded unit", ... for compact assertions.
    std::vector<std::string> callNames() const;
    void clear() { m_calls.clear(); }
    // The newest live ad of the format, none when there is none.
    std::shared_ptr<Ad> latest(AdFormat format) const;

    void fire(const Ad& ad, AdEvent event, int frames = 1) { post(ad, std::move(event), frames); }
    void completeInitialization(int frames = 1) { postInitialized(frames); }
    // Answers every later load with Loaded (or FailedToLoad with NoFill) by itself.
    void setAutoAnswer(std::optional<bool> fill) { m_autoFill = fill; }

protected:
    void onInitialize() override;
    void onCreate(Ad& ad) override;
    void onLoad(Ad& ad, const AdRequest& request) override;
    void onShow(Ad& ad) override;
    void onHide(Ad& ad) override;
    void onDestroy(Ad& ad) override;
    void onSetPosition(Ad& ad) override;

private:
    void record(std::string what, const Ad* ad, AdRequest request = {});
    std::vector<Call> m_calls;
    std::optional<bool> m_autoFill;
};

} // namespace engine
