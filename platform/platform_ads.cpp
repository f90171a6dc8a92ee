/*
 * Forwards ad questions to the platform services and keeps no state of its own, so the answers
 * reflect the services at the moment of the call. Rewarded videos take one of two routes.
 * ShowRewarded and Show go straight to the rewarded wrapper with the caller's callbacks. Watch,
 * WatchVideoCoins, WatchVideoDoubleCoins and VideoWatched hand the request to VideoRewardHelper,
 * which takes the blocker and banner frame instead of callbacks.
 */
#include "platform/platform_ads.h"

#include "platform/ad_wrappers.h"
#include "platform/consent_region.h"
#include "platform/native_manager.h"
#include "platform/plugin_interface.h"
#include "platform/video_reward_helper.h"
#include "platform/zx_ad_renderer.h"
#include "platform/zx_house_ad_manager.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"

namespace {

using Ads = PluginInterface::MossfenAdManager;

// Looked up again on each call, because AdsInstance can make a new manager when the old one is
// gone; a kept reference could outlive its owner.
Ads::MFBanner& banner() {
    return PluginInterface::AdsInstance()->Banner();
}

// Matches the slot name exactly; an unknown name falls through to Coins, so a new slot needs its
// own line here.
RewardType rewardFor(std::string_view slot) {
    if (slot == "resurrection") return RewardType::Resurrection;
    if (slot == "double_coins") return RewardType::DoubleCoins;
    return RewardType::Coins;
}

} // namespace

bool PlatformAds::BannerShowing() {
    return banner().isShowing;
}
void PlatformAds::ShowBanner() {
    banner().Show(engine::AdPosition::Bottom);
}
void PlatformAds::HideBanner() {
    banner().Hide();
}
bool PlatformAds::HasRated() {
    return PluginInterface::NativeInstance()->hasRated;
}
bool PlatformAds::IsInEEAOrUnknown() {
    return ZXConsentRegion::isInEEAOrUnknown;
}

bool PlatformAds::InterstitialReady() {
    return PluginInterface::AdsInstance()->Interstitial().IsReady();
}

// When no advert is ready, onClosed runs before this call returns, so the caller must have its
// state settled first. An empty callback is allowed on that path.
void PlatformAds::ShowInterstitial(std::function<void()> onClosed) {
    Ads::MFInterstitial& interstitial = PluginInterface::AdsInstance()->Interstitial();
    // The wrapper only answers a show it could start: the screen waiting for the step gets it anyway.
    if (!interstitial.IsReady()) {
        if (onClosed) onClosed();
        return;
    }
    interstitial.Show(std::move(onClosed));
}

bool PlatformAds::RewardedReady() {
    return PluginInterface::AdsInstance()->Rewarded().IsReady();
}

// Unlike ShowInterstitial, there is no readiness test here: both callbacks go to the wrapper, and
// the outcome is its to report.
void PlatformAds::ShowRewarded(std::string_view slot, std::function<void()> onRewarded,
                               std::function<void()> onFailed) {
    PluginInterface::AdsInstance()->Rewarded().Show(rewardFor(slot), std::move(onRewarded),
                                                    std::move(onFailed));
}

bool PlatformAds::IsReady() {
    return PluginInterface::AdsInstance()->Rewarded().IsReady();
}

// The cast passes the number through unchanged, so inserting or reordering a kind in one
// enumeration alone would request the wrong reward.
void PlatformAds::Show(VideoRewardKind kind, std::function<void()> onComplete, std::function<void()> onFail) {
    // The two enumerations number the kinds alike.
    PluginInterface::AdsInstance()->Rewarded().Show(static_cast<RewardType>(kind), std::move(onComplete),
                                                    std::move(onFail));
}

// True means the request was handed to the flow, not that a video was watched; false means there
// is no flow to take it.
bool PlatformAds::Watch(VideoRewardKind kind, engine::GameObject* blocker, engine::GameObject* bannerFrame) {
    VideoRewardHelper* flow = VideoRewardHelper::Instance();
    if (!flow) return false;
    switch (kind) {
    case VideoRewardKind::Coins:
        flow->WatchVideoCoins(blocker, bannerFrame);
        return true;
    case VideoRewardKind::Gems:
        flow->WatchVideoGems(blocker, bannerFrame);
        return true;
    case VideoRewardKind::SpinWheel:
        flow->WatchVideoSpinWheel(blocker, bannerFrame);
        return true;
    // These kinds are listed rather than left to a default, and end in the check below.
    case VideoRewardKind::Resurrection:
    case VideoRewardKind::DoubleCoins:
        break;
    }
    TIBBET_CHECK(false, "PlatformAds::Watch: the flow has no request for this reward kind");
    return false;
}

engine::GameObject* PlatformAds::WatchedBox() {
    VideoRewardHelper* flow = VideoRewardHelper::Instance();
    return flow ? flow->videoWatchedObject.get() : nullptr;
}

bool PlatformAds::HouseAdDownloaded() {
    return PluginInterface::HouseAdInstance()->downloaded;
}

void PlatformAds::EnableHouseAdRenderer(engine::GameObject* renderer) {
    if (ZXAdRenderer* r = renderer ? renderer->getComponent<ZXAdRenderer>() : nullptr) r->Enable();
}

// The flow must exist by now: BuildPlatformScreens builds it before it creates this component.
void PlatformAds::WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* bannerFrame,
                                  engine::GameObject* notice) {
    // The reward flow shows its own video-watched box in place of the screen's notice.
    (void)notice;
    VideoRewardHelper::Instance()->WatchVideoCoins(blocker, bannerFrame);
}

void PlatformAds::WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* bannerFrame,
                                        engine::GameObject* notice) {
    (void)notice;
    VideoRewardHelper::Instance()->WatchVideoDoubleCoins(blocker, bannerFrame);
}

void PlatformAds::VideoWatched(engine::GameObject* blocker, engine::GameObject* bannerFrame,
                               engine::GameObject* notice) {
    (void)notice;
    VideoRewardHelper::Instance()->VideoWatched(blocker, bannerFrame);
}

// Reads a static member, so it needs no live flow.
bool PlatformAds::LastVideoWasResurrection() {
    return VideoRewardHelper::lastVideoRewardType == RewardType::Resurrection;
}

// The showing flag decides first: a hidden banner counts as zero height, whatever size the wrapper
// would give.
float PlatformAds::BannerPixelHeight() const {
    Ads::MFBanner& b = banner();
    return b.isShowing ? b.GetBannerHeight() : 0.0f;
}
