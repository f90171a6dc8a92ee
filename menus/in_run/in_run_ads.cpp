/*
 * Supplies the default ads behaviour: connection and banner calls go on to MenuServices, and both
 * coin videos run through watch(). InRunVideoRewards passes its calls to whatever InRunAds is
 * installed, so an override there takes over the buttons too. When a video completes, the reward
 * is paid first and VideoWatched() then updates the screen.
 */
#include "menus/in_run/in_run_ads.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"
#include "progression/prize_rules.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/services/analytics.h"

bool InRunAds::InternetReachable() {
    return MenuServices::IsInternetReachable();
}
void InRunAds::ShowBanner() {
    MenuServices::ShowBanner();
}
void InRunAds::HideBanner() {
    MenuServices::HideBanner();
}
bool InRunAds::BannerShowing() {
    return MenuServices::BannerShowing();
}

// Breaks the build if one of the two constants is changed without the other.
static_assert(InRunVideoRewards::COINS_REWARD == VideoRewardRules::COINS, "one price for the coins video");

namespace {

// Takes null, since a caller may have no banner and a held object may be gone by the time a video
// ends.
void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The event is logged before the checks, so it counts presses and not videos shown. A caller may
// have raised the blocker already, so both early returns lower it; otherwise the screen would stay
// covered.
void watch(std::string_view slot, bool doubleCoins, engine::GameObject* blocker, engine::GameObject* banner,
           engine::GameObject* notice) {
    engine::Analytics::instance().logEvent("RewardedVideo", {{"slot_name", slot}});
    InRunAds& ads = InRunAds::get();
    if (!ads.InternetReachable()) {
        if (!ZXMsgBox::IsShowingDialog())
            ZXMsgBox::Show("Video Advert", "No Internet Connection", ZXMsgBoxType::OK);
        show(blocker, false);
        return;
    }
    if (!ads.RewardedReady()) {
        if (!ZXMsgBox::IsShowingDialog())
            ZXMsgBox::Show("Video Advert", "No Video Available", ZXMsgBoxType::OK);
        show(blocker, false);
        return;
    }
    ads.HideBanner();
    show(blocker, true);
    show(banner, false);
    // The answer comes in a later frame, when the screen's objects may no longer exist, so the
    // callbacks hold Refs and not raw pointers.
    engine::Ref<engine::GameObject> b(blocker), bn(banner), n(notice);
    // Read at the press because the run data can be reset before the answer comes. If the run had
    // 120 coins, 120 is what reaches the payout.
    const int runCoins = TempData::CoinsCollectedOnRun;
    ads.ShowRewarded(
        slot,
        [b, bn, n, doubleCoins, runCoins] {
            // The same payout as the platform's reward flow: one way to pay a death screen's video.
            if (doubleCoins)
                VideoRewardRules::PayDoubleCoins(runCoins);
            else
                VideoRewardRules::PayCoins();
            InRunAds::get().VideoWatched(b.get(), bn.get(), n.get());
        },
        [b] { show(b.get(), false); });
}

} // namespace

void InRunAds::WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                               engine::GameObject* notice) {
    watch("coins", false, blocker, banner, notice);
}

void InRunAds::WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                     engine::GameObject* notice) {
    watch("double_coins", true, blocker, banner, notice);
}

// Only changes what is on screen and pays nothing; in the default flow the payout has been made
// before this call.
void InRunAds::VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                            engine::GameObject* notice) {
    show(blocker, false);
    show(notice, true);
    show(banner, true);
    ShowBanner();
}

void InRunVideoRewards::WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                        engine::GameObject* notice) {
    InRunAds::get().WatchVideoCoins(blocker, banner, notice);
}

void InRunVideoRewards::WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner,
                                              engine::GameObject* notice) {
    InRunAds::get().WatchVideoDoubleCoins(blocker, banner, notice);
}

void InRunVideoRewards::VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                                     engine::GameObject* notice) {
    InRunAds::get().VideoWatched(blocker, banner, notice);
}
