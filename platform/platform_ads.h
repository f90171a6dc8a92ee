// PlatformAds: the game scene's answers to what the menus, the in-run screens and the run controller ask
// of the ads: the bottom banner, the interstitial and the rewarded video of the ad manager, the house ads'
// list, "has rated" and the consent region, and the prize screens' rewarded videos. BuildPlatformScreens
// puts one on the scene; it installs itself in the four seams while it lives.
#pragma once

#include "menus/in_run/in_run_ads.h"
#include "menus/menu_services.h"
#include "progression/rewarded_video_seam.h"
#include "track/run/advert_banner.h"

#include "engine/core/component.h"
#include "engine/core/slot.h"

class PlatformAds : public engine::Component,
                    public MenuPlatform,
                    public InRunAds,
                    public AdvertBanner,
                    public RewardedVideoSeam {
public:
    static constexpr const char* TYPE_NAME = "PlatformAds";

    // MenuPlatform (the banner also answers InRunAds: the menus' one banner).
    bool BannerShowing() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool HasRated() override;
    bool IsInEEAOrUnknown() override;

    // InRunAds.
    bool InterstitialReady() override;
    void ShowInterstitial(std::function<void()> onClosed) override;
    bool RewardedReady() override;
    void ShowRewarded(std::string_view slot, std::function<void()> onRewarded,
                      std::function<void()> onFailed) override;
    bool HouseAdDownloaded() override;
    void EnableHouseAdRenderer(engine::GameObject* renderer) override;
    void WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                         engine::GameObject* notice) override;
    void WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                               engine::GameObject* notice) override;
    void VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                      engine::GameObject* notice) override;
    bool LastVideoWasResurrection() override;

    // AdvertBanner: the real banner's height while it shows.
    float BannerPixelHeight() const override;

    // RewardedVideoSeam: the free page's and the wheel's videos go through the reward flow, which pays
    // them (and spins the wheel); the double-coins popup's through the raw rewarded wrapper.
    bool IsReady() override;
    void Show(VideoRewardKind kind, std::function<void()> onComplete, std::function<void()> onFail) override;
    bool Watch(VideoRewardKind kind, engine::GameObject* blocker, engine::GameObject* bannerFrame) override;
    engine::GameObject* WatchedBox() override;

private:
    engine::SlotInstall<MenuPlatform> m_menus{this};
    engine::SlotInstall<InRunAds> m_inRun{this};
    engine::SlotInstall<AdvertBanner> m_banner{this};
    engine::SlotInstall<RewardedVideoSeam> m_prizeVideos{this};
};
