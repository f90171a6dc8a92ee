/*
 * Runs two popups on the menu stack: one offers double coins for a rewarded video or for gems, the
 * other hands out free gems. Showing the first sets a gem price from the purchases made this run,
 * and that price is what the gem-waiting routine later compares with the balance and spends. The
 * video path instead sets the upgrade flag and moves on to the level end menu. The showing and
 * watching flags tie these paths together: clearing the first ends a pending gem wait, while the
 * second blocks the back button.
 */
#include "progression_ui/menu_double_coins.h"

#include "progression_ui/prize_ui.h"

#include "progression/prize_rules.h"
#include "progression/rewarded_video_seam.h"
#include "progression/wallet.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "foundation/composite_format.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/slot.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

// Double coins.

void MenuDoubleCoins::Start() {
    BindButtonAlways(ButtonWatchVid.get(), [this] { WatchVidPressed(); });
}

void MenuDoubleCoins::Show() {
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Double_Coins", "MenuDoubleCoins");
    GameAudioController::PlaySaveMeCountdown();
    GameAudioController::StopHeadStart();
    GameAudioController::StopMagnet();
    GameAudioController::StopShield();
    InResMenu = true;
    // The price doubles with each purchase in the run: 0 bought costs 1 gem, 3 bought costs 8.
    // Clamping to 30 keeps the shift inside a signed int, and powers of two stay exact in a float.
    gemPrice = static_cast<float>(1 << std::clamp(TempData::BoughtResurrectionsThisRun, 0, 30));
    const std::string price = FormatGrouped(gemPrice, 0);
    PrizeUi::setText(GemsCostTextFront, price);
    PrizeUi::setText(GemsCostTextFront2, price);
    m_Showing = true;
    m_Paused = false;
    MenuStyle::ScaleIn(ScaleParent.get(), MenuStyle::SCALE_TIME, 0.25f);
    AnimateFor(MenuStyle::SCALE_TIME);
    PrizeUi::show(ButtonWatchVid, TempData::BoughtResurrectionsThisRun == 0);
    PrizeUi::show(GemsCostTextFront, true);
    PrizeUi::show(GemsCostTextFront2, true);
    // Must come after the normal setup, since it overrides it: until the tutorial is completed the
    // price is 0 and both price labels and the video button are hidden.
    if (!SaveData::CompletedResTutorial()) {
        PrizeUi::show(GemsCostTextFront, false);
        PrizeUi::show(GemsCostTextFront2, false);
        PrizeUi::show(ButtonWatchVid, false);
        gemPrice = 0;
    }
}

void MenuDoubleCoins::WatchVidPressed() {
    auto& videos = engine::Slot<RewardedVideoSeam>::orDefault();
    if (!videos.IsReady()) {
        VideoFailed();
        return;
    }
    watchingVideo = true;
    GameAudioController::StopSaveMeCountdown();
    // The callback may fire after the popup is gone, so it holds a reference that is checked for
    // null rather than a raw this.
    engine::Ref<MenuDoubleCoins> self(this);
    videos.Show(VideoRewardKind::DoubleCoins,
                [self] {
                    if (MenuDoubleCoins* popup = self.get()) popup->VideoWatched();
                },
                {});
    startRoutine(AutoDisableWatchVideo());
}

engine::Routine MenuDoubleCoins::AutoDisableWatchVideo() {
    // Real time, so the back button is released after 1.5 seconds even if the video never reports
    // back.
    co_await engine::waitRealSeconds(1.5);
    watchingVideo = false;
}

void MenuDoubleCoins::VideoWatched() {
    // Called only for the double-coins video this popup asked for.
    engine::Log::info("Video Watched: DoubleCoins");
    // Both flags are set before the level end menu opens, so they are already in place when it is
    // displayed.
    TempData::HasDoubleCoinsUpgrade = true;
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the double coins popup has no menu manager")) {
        m->fromDoubleCoins = true;
        m->DisplayLevelEndMenu();
    }
    watchingVideo = false;
}

void MenuDoubleCoins::VideoFailed() {
    PrizeUi::NoVideoAvailable();
}

void MenuDoubleCoins::BackButtonOnClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (m && m->m_MenuNotEnoughGems && m->m_MenuNotEnoughGems->IsPanelShowing()) return;
    if (watchingVideo || m_Animating) return;
    GameAudioController::StopSaveMeCountdown();
    // Has to precede starting the hide routine, which it would otherwise stop as well.
    stopAllRoutines();
    InResMenu = false;
    m_Showing = false;
    // Closing takes the popup off the stack: it never stays on screen over what lies beneath.
    startRoutine(AnimatedHide([] {
        if (NMenuManager* manager = NMenuManager::Manager;
            TIBBET_CHECK(manager, "the double coins popup has no menu manager"))
            manager->PopMenu();
    }));
}

engine::Routine MenuDoubleCoins::AnimatedHide(std::function<void()> finishAction) {
    GameAudioController::PlayMenuBack();
    if (finishAction) finishAction();
    co_return;
}

engine::Routine MenuDoubleCoins::WaitOnGemsPurchased() {
    // Polls once per frame until the balance covers the price: with a price of 4 and 3 gems it
    // keeps waiting until one more arrives. Closing the popup ends the wait without spending.
    while (gemPrice > static_cast<float>(SaveData::Gems())) {
        if (!m_Showing) co_return;
        co_await engine::nextFrame();
    }
    while (ZXMsgBox::IsShowingDialog())
        co_await engine::nextFrame();
    // Checked again because the popup may have closed while a message box was up.
    if (!m_Showing) co_return;
    // A failed spend leaves the popup open and the purchase count unchanged, so the price stays
    // the same.
    if (!Wallet::Spend({Currency::Gems, static_cast<int>(gemPrice), "double_coins"},
                       [] { SaveData::SetCompletedResTutorial(true); }))
        co_return;
    m_Showing = false;
    ++TempData::BoughtResurrectionsThisRun;
    InResMenu = false;
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the double coins popup has no menu manager"))
        m->PopMenu();
}

// Free gems.

void MenuFreeGemsInfoPanel::Start() {
    BindButtonAlways(ButtonGetFreeGems.get(), [this] { ButtonGetFreeGemsOnClick(); });
}

void MenuFreeGemsInfoPanel::Show() {
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Free_Gems_Info", "MenuFreeGemsInfoPanel");
    MenuStyle::ScaleIn(ScaleParent.get(), 0.75f, 0.25f);
    AnimateFor(0.75f);
}

void MenuFreeGemsInfoPanel::ButtonGetFreeGemsOnClick() {
    // The award check comes before giving, so a repeated press after the award does nothing.
    if (m_Animating || FreeGemsRules::Awarded()) return;
    FreeGemsRules::Give();
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the free gems panel has no menu manager"))
        m->PopMenu();
    m_Animating = false;
}
