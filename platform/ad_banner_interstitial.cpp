/*
 * Runs a bottom banner and a full-screen interstitial on top of the engine's ad objects, with the
 * manager as owner of their routines. Ad events drive both: they update the banner's loaded flag,
 * and they schedule the interstitial's next load. The banner is loaded hidden and appears only
 * when Show finds it loaded. An interstitial that failed to load is tried again after a growing or
 * reset retry wait, while one that was closed or could not be shown is replaced by a new ad.
 */
#include "platform/ad_wrappers.h"

#include "engine/core/log.h"
#include "engine/net/reachability.h"

using Manager = PluginInterface::MossfenAdManager;

// ---- Banner ----------------------------------------------------------------------------------------------

void Manager::MFBanner::Release() {
    // The routine and the handlers go before the ad does, so nothing raised while it is being
    // destroyed can change the flags of its successor.
    if (bannerShow.valid()) m_owner.stopRoutine(bannerShow);
    bannerShow = {};
    m_loaded.disconnect();
    m_failed.disconnect();
    m_opening.disconnect();
    m_closed.disconnect();
    m_leaving.disconnect();
    if (bannerView) bannerView->destroy();
    bannerView.reset();
    // The new banner starts hidden; a stale flag would keep every screen from showing it.
    isShowing = false;
    bannerLoaded = false;
}

// Handlers are connected before load(), so even a result reported at once sets bannerLoaded. The
// old banner is fully released first, which makes this usable for a first start and for a
// replacement.
void Manager::MFBanner::Create(const std::string& key) {
    engine::Log::info("GoogleAds: Banner");
    Release();
    bannerView =
        engine::AdNetwork::instance().createAd(engine::AdFormat::Banner, key, engine::AdPosition::Bottom);
    m_loaded = bannerView->onLoaded.connect([this] {
        engine::Log::info("GoogleAds: Banner Loaded");
        bannerLoaded = true;
    });
    // No retry is started here: after a failure Show does nothing until a load succeeds.
    m_failed = bannerView->onFailedToLoad.connect([this](const engine::AdEvent& e) {
        bannerLoaded = false;
        engine::Log::infof("GoogleAds: Banner Failed to Load: {}", e.message);
    });
    m_opening = bannerView->onOpening.connect([] { engine::Log::info("GoogleAds: Banner Opened"); });
    m_closed = bannerView->onClosed.connect([this] {
        bannerLoaded = false;
        engine::Log::info("GoogleAds: Banner Closed");
    });
    m_leaving = bannerView->onLeavingApplication.connect(
        [] { engine::Log::info("GoogleAds: Banner Leaving Application"); });
    bannerRequest = Manager::BuildRequest();
    bannerView->load(bannerRequest);
    // Keeps the banner off the screen until Show asks for it, even if it loads meanwhile.
    bannerView->hide();
    engine::Log::info(
        Manager::Diagnostic("GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = ", bannerRequest));
}

// Uses the owner's BannerKey, whatever key Create was last given. The new banner is hidden, so it
// has to be shown again once loaded.
void Manager::MFBanner::Reload() {
    engine::Log::info("Banner | Reload");
    Create(m_owner.BannerKey);
}

// Without a banner the size is 0, so a caller can use it in layout sums with no check. A hidden
// banner still reports its size.
float Manager::MFBanner::GetBannerHeight() const {
    return bannerView ? bannerView->heightPixels() : 0.0f;
}

float Manager::MFBanner::GetBannerWidth() const {
    return bannerView ? bannerView->widthPixels() : 0.0f;
}

// A request made before the banner has loaded is dropped, not queued, so the caller must ask
// again. One made while it is showing is ignored too: moving it to another position takes a Hide
// first.
void Manager::MFBanner::Show(engine::AdPosition position) {
    if (isShowing || !bannerLoaded) return;
    if (bannerShow.valid()) m_owner.stopRoutine(bannerShow);
    bannerShow = m_owner.startRoutine(IShow(position));
}

engine::Routine Manager::MFBanner::IShow(engine::AdPosition position) {
    engine::Log::info("GoogleAds: Banner IShow");
    // Tested again in the routine, in case the banner changed after Show accepted the request. The
    // position is set before show(), so it does not appear in its old place first.
    if (bannerLoaded && bannerView) {
        bannerView->setPosition(position);
        bannerView->show();
        engine::Log::info("GoogleAds: Banner Shown!!!!!!");
        isShowing = true;
    }
    co_await engine::endOfFrame();
}

// The ad stays loaded, so a later Show can bring the same banner back without a new request.
void Manager::MFBanner::Hide() {
    if (!isShowing || !Manager::AdsCreated) return;
    if (bannerShow.valid()) m_owner.stopRoutine(bannerShow);
    bannerShow = {};
    if (bannerView) bannerView->hide();
    isShowing = false;
}

// ---- Interstitial ----------------------------------------------------------------------------------------

void Manager::MFInterstitial::Detach() {
    m_loaded.disconnect();
    m_failed.disconnect();
    m_opening.disconnect();
    m_closed.disconnect();
    m_failedToShow.disconnect();
}

void Manager::MFInterstitial::Create(const std::string& key) {
    engine::Log::info("GoogleAds: Inter");
    Detach();
    // A reload left waiting from the old ad would otherwise wake later and load or replace the new
    // one.
    if (m_reload.valid()) m_owner.stopRoutine(m_reload);
    m_reload = {};
    if (interstitial) interstitial->destroy();
    interstitial = engine::AdNetwork::instance().createAd(engine::AdFormat::Interstitial, key);
    interRequest = Manager::BuildRequest();
    engine::Log::info(Manager::Diagnostic(
        "GoogleAds: MF_ADVERT INTERSTITIAL CREATED  | MAX CONTENT RATING = ", *interRequest));
    interstitial->load(*interRequest);
    // A success resets the retry wait, so the next failure starts again from the first delay.
    m_loaded = interstitial->onLoaded.connect([this] {
        m_retry.Reset();
        engine::Log::info(
            Manager::Diagnostic("GoogleAds: MF_ADVERT INTERSTITIAL LOADED  | MAX CONTENT RATING = ",
                                interRequest ? *interRequest : engine::AdRequest{}));
    });
    m_failed = interstitial->onFailedToLoad.connect([this](const engine::AdEvent& e) {
        engine::Log::infof("GoogleAds: MF_ADVERT Interstital Failed to Load: {}", e.message);
        ++failedLoads;
        // false keeps this ad and its handlers: only the same request is sent again, after the
        // wait.
        StartReload(false, m_retry.Next());
        Finish();
    });
    m_opening = interstitial->onOpening.connect([] { engine::Log::info("GoogleAds: Interstital Opened"); });
    m_closed = interstitial->onClosed.connect([this] {
        engine::Log::info("GoogleAds: Interstital Closed");
        // The shown ad is used up, so it is replaced. The 0 has no effect, as the destroy branch
        // waits RECREATE_WAIT instead. The reload is scheduled before Finish, so it is already
        // under way when the caller's step runs.
        StartReload(true, 0);
        Finish();
    });
    m_failedToShow = interstitial->onFailedToShow.connect([this](const engine::AdEvent& e) {
        engine::Log::infof("GoogleAds: Interstital Failed to Show: {}", e.message);
        StartReload(true, 0);
        Finish();
    });
}

bool Manager::MFInterstitial::IsReady() const {
    return interstitial && interstitial->isLoaded();
}

void Manager::MFInterstitial::Show() {
    Show(nullptr);
}

// When no ad is ready, onFinished is neither kept nor called, so check IsReady first. It is stored
// before show(), in case the ad reports a failure from within that call.
void Manager::MFInterstitial::Show(std::function<void()> onFinished) {
    if (!IsReady()) return;
    m_onFinished = std::move(onFinished);
    interstitial->show();
}

// The exchange empties m_onFinished before the step runs, so the step cannot run twice, and a new
// show it starts keeps its own callback.
void Manager::MFInterstitial::Finish() {
    // Only the show that asked for it hears that its advert is over; a background retry tells no one.
    if (std::function<void()> step = std::exchange(m_onFinished, nullptr)) step();
}

void Manager::MFInterstitial::StartReload(bool destroy, double waitTime) {
    if (m_reload.valid()) m_owner.stopRoutine(m_reload);
    m_reload = m_owner.startRoutine(Load(destroy, waitTime));
}

engine::Routine Manager::MFInterstitial::Load(bool destroy, double waitTime) {
    while (!engine::Reachability::isReachable())
        co_await engine::waitRealSeconds(OFFLINE_CHECK);
    // The ad may have gone during the offline wait.
    if (!interstitial) co_return;
    if (destroy) {
        co_await engine::waitRealSeconds(RECREATE_WAIT);
        Detach();
        interstitial->destroy();
        interstitial.reset();
        interRequest.reset();
        // Create stops whatever m_reload holds, and that is this very routine; clearing it first
        // lets Create run to its end.
        m_reload = {};
        Create(m_owner.VideoInterstitialKey);
        co_return;
    }
    co_await engine::waitRealSeconds(waitTime);
    // Gone offline during the wait: no attempt until the network is back.
    while (!engine::Reachability::isReachable())
        co_await engine::waitRealSeconds(OFFLINE_CHECK);
    if (interstitial && interRequest) interstitial->load(*interRequest);
}

// Ends a pending show after a short delay without any ad event. If the advert has already reported
// its end, Finish finds no step and nothing happens.
engine::Routine Manager::MFInterstitial::SendToDeath() {
    co_await engine::waitSeconds(0.1);
    Finish();
}
