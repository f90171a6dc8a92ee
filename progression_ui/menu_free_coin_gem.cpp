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

using engine::Vec2;

void MenuFreeCoinGem::Start() {
    BindButton(Home.get(), [this] { HomeClick(); });
    BindButton(Pets.get(), [this] { PetsClick(); });
    BindButton(Shop.get(), [this] { ShopClick(); });
    BindButton(WatchVideoCoin.get(), [this] { CoinsOnClick(); });
    BindButton(WatchVideoGem.get(), [this] { GemsOnClick(); });
    KeepAboveBanner(bottomPanel.get());
    RecordAdLabelStart();
}

void MenuFreeCoinGem::Show() {
    IMenu::Show();
    PrizeUi::show(dolphinHolder, false);
    if (bottomPanel) bottomPanel->transform()->setLocalPosition(origBottomPanelPos);
    engine::Analytics::instance().setCurrentScreen("FreeCoinGems", "MenuFreeCoinGem");
    // The reward flow's box stands over the page after a video; the back key closes it first.
    if (!videoWatchedObject) videoWatchedObject = engine::Slot<RewardedVideoSeam>::orDefault().WatchedBox();
}

void MenuFreeCoinGem::HomeClick() {
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the free coins and gems screen has no menu manager"))
        m->ClearToMainMenu();
    PrizeUi::show(charMenuBG, false);
}

void MenuFreeCoinGem::PetsClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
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
    if (online) {
        PrizeUi::show(intBlocker, true);
        GameAudioController::StopSaveMeCountdown();
    }
    // The flow shows the video, pays a watched one and hides the blocker when it is over.
    if (!videos.Watch(kind, intBlocker.get(), PrizeUi::BannerFrame(*this))) {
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
    PrizeUi::show(pool, true);
    if (engine::ParticleSystem* spray = particleBackSpray.get()) {
        spray->gameObject()->setActive(true);
        spray->play();
    }
    PrizeUi::show(charMenuBG, false);
}

MenuFreeCoinGem* MenuFreeCoinGem::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    engine::Widget* root = ScreenRoot("MenuFreeCoinGem", parent);
    MenuFreeCoinGem* menu = root->gameObject()->addComponent<MenuFreeCoinGem>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    menu->showBanner = true;
    engine::Transform* r = root->transform();

    engine::Widget* body = engine::createWidget("mainPanel", r, Vec2(600, 760));
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), Vec2(460, 96), Green), 0, 330);
    Text("Title", header->transform(), "FREE COINS & GEMS", Vec2(440, 70), 38, White);
    const struct {
        const char* name;
        const char* icon;
        engine::Color color;
        const char* amount;
        float y;
        engine::Ref<engine::Button> MenuFreeCoinGem::*field;
    } offers[2] = {{"WatchVideoCoin", "icon_coin", Gold, "1000 COINS", 130, &MenuFreeCoinGem::WatchVideoCoin},
                   {"WatchVideoGem", "icon_gem", Gem, "1 GEM", -160, &MenuFreeCoinGem::WatchVideoGem}};
    for (const auto& o : offers) {
        engine::Widget* card = at(
            MenuStyle::Panel(std::string(o.name) + "Card", body->transform(), Vec2(560, 250), Cream), 0, o.y);
        at(Icon("Icon", card->transform(), o.icon, Vec2(130), o.color), -180, 20)->setRaycastTarget(false);
        engine::Label* amount = Text("Amount", card->transform(), o.amount, Vec2(300, 60), 42, Ink);
        at(amount->getComponent<engine::Widget>(), 80, 60);
        engine::Button* watch =
            TextButton(o.name, card->transform(), "WATCH VIDEO", Vec2(320, 90), Orange, 32, "icon_play");
        at(watch->getComponent<engine::Widget>(), 80, -50);
        menu->*o.field = watch;
    }

    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, Vec2(640, 120), engine::Anchor::Bottom), 0, 90);
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    menu->origBottomPanelPos = bottom->transform()->localPosition();
    engine::Button* home = IconButton("Home", bottom->transform(), "icon_back", 100, Red);
    at(home->getComponent<engine::Widget>(), -230, 0);
    menu->Home = home;
    engine::Button* pets = IconButton("Pets", bottom->transform(), "icon_characters", 100, Purple);
    at(pets->getComponent<engine::Widget>(), 110, 0);
    menu->Pets = pets;
    engine::Button* shop = IconButton("Shop", bottom->transform(), "icon_shop", 100, Blue);
    at(shop->getComponent<engine::Widget>(), 230, 0);
    menu->Shop = shop;

    PrizeUi::AdParts(menu, r, menu->intBlocker);
    root->gameObject()->setActive(false);
    return menu;
}
