/*
 * Runs a page that offers a rewarded video for coins or for a gem and leads on to other screens.
 * Both offers pass through watch(), which asks the video seam to show the video and pay for it;
 * nothing is paid in this code. The input blocker is the state they share: it goes up before the
 * request and must come down again on every way out. Start binds the buttons, while Show puts the
 * page back in order for each showing.
 */
#include "progression_ui/menu_free_coin_gem.h"

#include "progression_ui/prize_ui.h"

#include "progression/rewarded_video_seam.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

void MenuFreeCoinGem::Start() {
    BindButton(Home.get(), [this] { HomeClick(); });
    BindButton(Pets.get(), [this] { PetsClick(); });
    BindButton(Shop.get(), [this] { ShopClick(); });
    BindButton(WatchVideoCoin.get(), [this] { CoinsOnClick(); });
    BindButton(WatchVideoGem.get(), [this] { GemsOnClick(); });
    KeepAboveBanner(bottomPanel.get());
    RecordAdLabelStart();
}

// The watched box is asked for on each showing until the seam has one to give, and is then kept.
void MenuFreeCoinGem::Show() {
    IMenu::Show();
    PrizeUi::show(dolphinHolder, false);
    // Puts the button row back at the place recorded when the page was built, wherever it was
    // moved since.
    if (bottomPanel) bottomPanel->transform()->setLocalPosition(origBottomPanelPos);
    engine::Analytics::instance().setCurrentScreen("FreeCoinGems", "MenuFreeCoinGem");
    // The reward flow's box stands over the page after a video; the back key closes it first.
    if (!videoWatchedObject) videoWatchedObject = engine::Slot<RewardedVideoSeam>::orDefault().WatchedBox();
}

void MenuFreeCoinGem::HomeClick() {
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the free coins and gems screen has no menu manager"))
        m->ClearToMainMenu();
    // Runs even when the manager is missing, so the character background does not stay behind.
    PrizeUi::show(charMenuBG, false);
}

void MenuFreeCoinGem::PetsClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    // This page leaves the stack before the next one goes on, so going back from there does not
    // lead here again.
    m->PopMenu();
    m->DisplayCharacterSelect();
}

void MenuFreeCoinGem::ShopClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    m->PopMenu();
    m->DisplayShopMenu();
}

void MenuFreeCoinGem::CoinsOnClick() {
    watch(false);
}

void MenuFreeCoinGem::GemsOnClick() {
    watch(true);
}

// There are three cases: online with a video raises the blocker and asks for it, online without
// one only shows the message, and offline asks without ever raising the blocker.
void MenuFreeCoinGem::watch(bool gems) {
    auto& videos = engine::Slot<RewardedVideoSeam>::orDefault();
    const VideoRewardKind kind = gems ? VideoRewardKind::Gems : VideoRewardKind::Coins;
    // Offline the reward flow says so itself (and still reports the request); online with no video ready
    // the page says there is none.
    const bool online = MenuServices::IsInternetReachable();
    if (online && !videos.IsReady()) {
        PrizeUi::NoVideoAvailable();
        return;
    }
    // The blocker must be up before Watch is called, because the flow takes it down at its end;
    // raised afterwards, it could stay up over a finished video.
    if (online) {
        PrizeUi::show(intBlocker, true);
        GameAudioController::StopSaveMeCountdown();
    }
    // The flow shows the video, pays a watched one and hides the blocker when it is over.
    if (!videos.Watch(kind, intBlocker.get(), PrizeUi::BannerFrame(*this))) {
        // A refused request gets no ending from the flow, so the blocker is lowered here.
        PrizeUi::show(intBlocker, false);
        PrizeUi::NoVideoAvailable();
    }
}

void MenuFreeCoinGem::WatchVideoComplete() {
    PrizeUi::show(intBlocker, false);
    ResetTopBar();
}

void MenuFreeCoinGem::WatchVideoFailed() {
    PrizeUi::show(intBlocker, false);
}

// Each press closes one layer: first the message box, then the watched box, and the page itself
// only when neither is showing.
void MenuFreeCoinGem::BackButtonOnClick() {
    if (ZXMsgBox::IsShowingDialog()) {
        PrizeUi::show(ZXMessageGO, false);
        return;
    }
    if (videoWatchedObject && videoWatchedObject->activeInHierarchy()) {
        videoWatchedObject->setActive(false);
        return;
    }
    NMenuManager* m = NMenuManager::Manager;
    if (!m || m->morePopupOpen) return;
    m->PopMenu();
    // The page hid or covered these parts of the menu behind it, so they come back once it is
    // popped. The spray's object is activated before it is played.
    PrizeUi::show(pool, true);
    if (engine::ParticleSystem* spray = particleBackSpray.get()) {
        spray->gameObject()->setActive(true);
        spray->play();
    }
    PrizeUi::show(charMenuBG, false);
}
