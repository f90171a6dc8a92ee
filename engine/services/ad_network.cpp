/*
 * Forwards what the game asks of an ad to the installed backend's hooks and brings the answers
 * back as queued events. Each answer is stored with an ad id and a due frame; pump() advances the
 * frame counter, picks out what is due and passes it to Ad::deliver(), which updates the ad's
 * flags and emits its signal. The network holds its ads weakly, so their owners decide how long
 * they live, and an event whose ad is gone is dropped. The recording backend at the end logs the
 * calls it receives and can answer loads by itself.
 */
#include "engine/services/ad_network.h"

#include <algorithm>

namespace engine {
namespace {

// Built on first use and never left null: setBackend() puts a NullAdNetwork in when it is given
// none.
std::unique_ptr<AdNetwork>& backend() {
    static std::unique_ptr<AdNetwork> b = std::make_unique<NullAdNetwork>();
    return b;
}

const char* formatName(AdFormat f) {
    switch (f) {
    case AdFormat::Banner:
        return "banner";
    case AdFormat::Interstitial:
        return "interstitial";
    case AdFormat::Rewarded:
        return "rewarded";
    }
    return "banner";
}

} // namespace

std::string AdRequest::get(const std::string& key) const {
    auto it = extras.find(key);
    return it == extras.end() ? std::string() : it->second;
}

const char* adEventName(AdEventKind kind) {
    switch (kind) {
    case AdEventKind::Loaded:
        return "loaded";
    case AdEventKind::FailedToLoad:
        return "failed-to-load";
    case AdEventKind::Opening:
        return "opening";
    case AdEventKind::Closed:
        return "closed";
    case AdEventKind::LeavingApplication:
        return "leaving-application";
    case AdEventKind::FailedToShow:
        return "failed-to-show";
    case AdEventKind::RewardEarned:
        return "reward-earned";
    }
    return "loaded";
}

// --- Ad ----------------------------------------------------------------------------------------------

Ad::Ad(AdNetwork& network, int id, AdFormat format, std::string unitId, AdPosition position)
    : m_network(&network), m_id(id), m_format(format), m_unitId(std::move(unitId)), m_position(position) {}

Ad::~Ad() = default;

void Ad::load(const AdRequest& request) {
    if (m_destroyed || !m_network) return;
    // Stored before the hook runs, so a backend reading ad.request() sees the new one. The loaded
    // flag keeps its old value until an answer is delivered.
    m_request = request;
    m_network->onLoad(*this, request);
}

void Ad::show() {
    if (m_destroyed || !m_network) return;
    // A banner shows (and hides) at once; a full-screen ad reports its opening as an event.
    if (m_format == AdFormat::Banner && isLoaded()) m_showing = true;
    // The backend is told even when nothing is loaded, and decides how to answer.
    m_network->onShow(*this);
}

void Ad::hide() {
    if (m_destroyed || !m_network) return;
    m_showing = false;
    m_network->onHide(*this);
}

void Ad::destroy() {
    if (m_destroyed) return;
    m_showing = false;
    // The hook runs before the ad is marked destroyed, so find() and the pixel sizes still work
    // inside it.
    if (m_network) m_network->onDestroy(*this);
    m_destroyed = true;
    m_loaded = false;
}

void Ad::setPosition(AdPosition position) {
    m_position = position;
    if (!m_destroyed && m_network) m_network->onSetPosition(*this);
}

float Ad::widthPixels() const {
    return m_network && !m_destroyed ? m_network->adWidthPixels(*this) : 0.0f;
}

float Ad::heightPixels() const {
    return m_network && !m_destroyed ? m_network->adHeightPixels(*this) : 0.0f;
}

// Flags change before the signal is emitted, so a handler sees the new state and may, for example,
// call load() again from onClosed.
void Ad::deliver(const AdEvent& event) {
    if (m_destroyed) return;
    switch (event.kind) {
    case AdEventKind::Loaded:
        m_loaded = true;
        onLoaded.emit();
        break;
    case AdEventKind::FailedToLoad:
        m_loaded = false;
        onFailedToLoad.emit(event);
        break;
    case AdEventKind::Opening:
        m_showing = true;
        onOpening.emit();
        break;
    case AdEventKind::Closed:
        // A full-screen ad is used up once shown; a closed banner has no ad to show until it loads again.
        m_showing = false;
        m_loaded = false;
        onClosed.emit();
        break;
    case AdEventKind::LeavingApplication:
        onLeavingApplication.emit();
        break;
    case AdEventKind::FailedToShow:
        m_showing = false;
        onFailedToShow.emit(event);
        break;
    case AdEventKind::RewardEarned:
        onRewardEarned.emit(event);
        break;
    }
}

// --- AdNetwork ---------------------------------------------------------------------------------------

AdNetwork& AdNetwork::instance() {
    return *backend();
}

void AdNetwork::setBackend(std::unique_ptr<AdNetwork> next) {
    // Ads of the old backend stay alive with their owners; they must not call into a destroyed network.
    for (auto& w : backend()->m_ads)
        if (auto ad = w.lock()) ad->m_network = nullptr;
    // Replacing the pointer destroys the old network along with its queued events and waiting
    // callbacks, which then never run. References obtained earlier from instance() end here too.
    backend() = next ? std::move(next) : std::make_unique<NullAdNetwork>();
}

void AdNetwork::initialize(std::function<void()> onComplete) {
    // Callbacks collect until the backend answers: two calls before that answer have both
    // callbacks run in the same pump.
    if (onComplete) m_initCallbacks.push_back(std::move(onComplete));
    onInitialize();
}

std::shared_ptr<Ad> AdNetwork::createAd(AdFormat format, std::string unitId, AdPosition position) {
    auto ad = std::make_shared<Ad>(*this, m_nextId++, format, std::move(unitId), position);
    // Forget the ads nobody holds any more, so the list does not grow with every re-creation.
    std::erase_if(m_ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    // Listed before onCreate(), so the backend can already find() the ad by its id there.
    m_ads.push_back(ad);
    onCreate(*ad);
    return ad;
}

std::shared_ptr<Ad> AdNetwork::find(int id) const {
    for (const auto& w : m_ads)
        if (auto ad = w.lock(); ad && ad->id() == id && !ad->isDestroyed()) return ad;
    return nullptr;
}

void AdNetwork::post(const Ad& ad, AdEvent event, int frames) {
    // pump() raises the frame before comparing, so at frame 10 both 0 and 1 give frame 11, the
    // next pump, and 3 gives frame 13.
    m_queue.push_back({ad.id(), std::move(event), m_frame + std::max(frames, 1)});
}

void AdNetwork::postInitialized(int frames) {
    int64_t due = m_frame + std::max(frames, 1);
    // The earliest pending answer wins: at frame 10, a delay of 5 gives 15, a following 2 lowers
    // it to 12, and a later 8 leaves it there.
    if (!m_initPending || due < m_initDueFrame) m_initDueFrame = due;
    m_initPending = true;
}

void AdNetwork::pump(float frameTime) {
    ++m_frame;
    onFrame(frameTime);
    if (m_initPending && m_initDueFrame <= m_frame) {
        // Cleared before the callbacks run, so that an answer posted by one of them stays pending
        // for a later pump.
        m_initPending = false;
        m_initialized = true;
        // Callbacks may start the network again (and queue new callbacks): run those taken now only.
        auto callbacks = std::move(m_initCallbacks);
        m_initCallbacks.clear();
        for (auto& cb : callbacks)
            cb();
    }
    if (m_queue.empty()) return;
    // Take the due events first: handlers may post new ones, which wait for a later frame.
    m_due.clear();
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        if (it->dueFrame <= m_frame) {
            m_due.push_back(std::move(*it));
            it = m_queue.erase(it);
        } else {
            ++it;
        }
    }
    // Looked up per event, so an ad destroyed by an earlier handler in this pass hears nothing
    // more. The shared pointer keeps the ad alive through its own delivery even if a handler
    // releases the last owner.
    for (const auto& p : m_due)
        if (auto ad = find(p.adId)) ad->deliver(p.event);
    m_due.clear();
}

// --- RecordingAdNetwork ------------------------------------------------------------------------------

void RecordingAdNetwork::record(std::string what, const Ad* ad, AdRequest request) {
    Call c;
    c.what = std::move(what);
    if (ad) {
        c.adId = ad->id();
        c.format = ad->format();
        c.unitId = ad->unitId();
    }
    c.request = std::move(request);
    m_calls.push_back(std::move(c));
}

std::vector<std::string> RecordingAdNetwork::callNames() const {
    std::vector<std::string> out;
    out.reserve(m_calls.size());
    for (const auto& c : m_calls) {
        // An initialize call has no ad, so its format and unit are just defaults and are left out.
        if (c.what == "initialize")
            out.push_back(c.what);
        else
            out.push_back(c.what + " " + formatName(c.format) + " " + c.unitId);
    }
    return out;
}

// Walks the log backwards past ads that are gone: if banners 1 and 3 were created and 3 was
// destroyed, it returns 1. After clear(), ads created earlier are no longer found here.
std::shared_ptr<Ad> RecordingAdNetwork::latest(AdFormat format) const {
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (it->what == "create" && it->format == format)
            if (auto ad = find(it->adId)) return ad;
    return nullptr;
}

void RecordingAdNetwork::onInitialize() {
    record("initialize", nullptr);
}
void RecordingAdNetwork::onCreate(Ad& ad) {
    record("create", &ad);
}
void RecordingAdNetwork::onLoad(Ad& ad, const AdRequest& request) {
    record("load", &ad, request);
    // Unset means no answer, true posts Loaded and false posts FailedToLoad, each for the next
    // pump.
    if (m_autoFill)
        post(ad, *m_autoFill ? AdEvent::loaded() : AdEvent::failedToLoad(ad_error::NoFill, "No fill"));
}
void RecordingAdNetwork::onShow(Ad& ad) {
    record("show", &ad);
}
void RecordingAdNetwork::onHide(Ad& ad) {
    record("hide", &ad);
}
void RecordingAdNetwork::onDestroy(Ad& ad) {
    record("destroy", &ad);
}
void RecordingAdNetwork::onSetPosition(Ad& ad) {
    record("position", &ad);
}

} // namespace engine
