#include "platform/house_ad_screens.h"

#include "platform/more_games.h"
#include "platform/notifications_manager.h"
#include "platform/rate_prompt.h"
#include "platform/zx_ad_renderer.h"

#include "menus/in_run/menu_death.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

namespace {

namespace S = MenuStyle;
using engine::Vec2;

// The death screen's advert: a phone-shaped picture between its two closes, from the adverts of the
// "main_full" slots (the full-screen fallback "INTERSTITIAL" when none is there).
constexpr Vec2 DEATH_AD_SIZE{540, 810};
constexpr const char* DEATH_AD_SLOT = "main_full";

// The picture area of an advert: a soft frame with the picture over it (blank until one arrives).
engine::SpriteImage* Picture(engine::Transform* parent, Vec2 size) {
    engine::Widget* frame = S::Icon("Frame", parent, "rounded", size + Vec2{12, 12}, S::Navy);
    S::Image(frame, "rounded", S::Navy, true);
    engine::Widget* picture = engine::createWidget("adImage", parent, size);
    engine::SpriteImage* image = picture->gameObject()->addComponent<engine::SpriteImage>();
    picture->setDepth(1);
    return image;
}

// One more-games tile: the picture in a cream card, pressed as a whole.
engine::GameObject* MakeTile(engine::Transform* parent, bool first) {
    engine::GameObject* tile = engine::GameObject::create(first ? "houseAdNew" : "houseAd", parent);
    engine::Widget* w = tile->addComponent<engine::Widget>();
    w->setSize({130, 130});
    engine::Widget* card = S::Panel("adButton", tile->transform(), {130, 130}, first ? S::Orange : S::White);
    card->setRaycastTarget(true);
    engine::Button* button = card->gameObject()->addComponent<engine::Button>();
    engine::SpriteImage* image = Picture(card->transform(), {112, 112});
    auto* r = tile->addComponent<MossfenMoreGamesRenderer>();
    r->adButton = button;
    r->adImage = image;
    if (first) {
        engine::Widget* badge = S::Icon("NewBadge", tile->transform(), "rounded", {62, 26}, S::Red);
        S::Image(badge, "rounded", S::Red, true);
        badge->transform()->setLocalPosition({42, 56, 0});
        badge->setDepth(3);
        // A star, not a caption: tiles are made while the page is hidden, where labels cannot start.
        S::Icon("NewTag", badge->transform(), "star", {22, 22}, S::Gold)->setDepth(4);
    }
    return tile;
}

} // namespace

ZXAdRenderer* BuildAdRenderer(std::string_view name, engine::Transform* parent, Vec2 size,
                              const std::string& slot, AdvertType type) {
    engine::Widget* root = engine::createWidget(name, parent, size);
    engine::Button* click = root->gameObject()->addComponent<engine::Button>();
    (void)click;
    root->setRaycastTarget(true);
    engine::SpriteImage* image = Picture(root->transform(), size);
    auto* r = root->gameObject()->addComponent<ZXAdRenderer>();
    r->slotName = slot;
    r->advertType = type;
    r->adImage = image;
    r->adClick = root->gameObject()->getComponent<engine::Button>();
    return r;
}

HouseAdCarousel* BuildCarousel(std::string_view name, engine::Transform* parent, Vec2 size,
                               const std::vector<std::string>& slots) {
    engine::Widget* window = S::Panel(name, parent, size + Vec2{20, 20}, S::Cream);
    window->setClipsChildren(true);
    engine::GameObject* holder = engine::GameObject::create("adHolder", window->transform());
    auto* carousel = window->gameObject()->addComponent<HouseAdCarousel>();
    carousel->adHolder = holder->transform();
    carousel->verticalScrolling = false;
    const float spacing = size.x + 20.0f; // the frames of neighbours stay outside the window
    carousel->slideStepLength = -spacing; // each step brings the next renderer into the window
    for (size_t i = 0; i < slots.size(); ++i) {
        ZXAdRenderer* r =
            BuildAdRenderer("ad" + std::to_string(i), holder->transform(), size, slots[i], AdvertType::Small);
        r->transform()->setLocalPosition({spacing * static_cast<float>(i), 0, 0});
        carousel->Ads.push_back(r);
    }
    return carousel;
}

MossfenMoreGamesManager* BuildMoreGamesPage(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("MossfenMoreGamesManager", canvasRoot);
    root->setDepth(30);
    engine::Widget* panel = S::ScreenRoot("Panel", root->transform());
    panel->setSize({4000, 4000});
    S::DimBackground("BG", panel->transform(), S::Blue);
    engine::Widget* window = S::Panel("Window", panel->transform(), {600, 960}, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "More Games", {520, 70}, 50, S::Navy)->transform()->setLocalPosition({0, 420, 0});

    engine::Widget* view = engine::createWidget("ScrollArea", w, {580, 800});
    view->transform()->setLocalPosition({0, -40, 0});
    view->setClipsChildren(true);
    view->setRaycastTarget(true);
    engine::Widget* content =
        engine::createWidget("adParent", view->transform(), {580, 800}, engine::Anchor::Top);
    content->setPivot({0.5f, 1.0f});
    engine::GameObject* tiles = engine::GameObject::create("Tiles", content->transform());
    // The tiles stand 380 and 1050 across and 680 apart at 4.5 times their size: scaled to the page.
    tiles->transform()->setLocalScale({0.4f, 0.4f, 1.0f});
    tiles->transform()->setLocalPosition({-286, 40, 0});
    engine::ScrollView* scroll = view->gameObject()->addComponent<engine::ScrollView>();
    scroll->setContent(content);

    engine::Button* back = S::IconButton("Back", w, "icon_back", 84, S::Red);
    back->transform()->setLocalPosition({-250, 430, 0});

    auto* page = root->gameObject()->addComponent<MossfenMoreGamesManager>();
    page->Panel = panel->gameObject();
    page->adParent = tiles;
    page->Back = back;
    page->houseAdTemplate = [](engine::Transform* parent) { return MakeTile(parent, false); };
    page->houseAdTemplateNew = [](engine::Transform* parent) { return MakeTile(parent, true); };
    panel->gameObject()->setActive(false);
    return page;
}

Rate1* BuildRatePrompt(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("Rate1", canvasRoot);
    root->setDepth(43);
    S::DimBackground("Dim", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", root->transform(), {580, 560}, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Enjoying Tibbet Run?", {520, 70}, 42, S::Navy)
        ->transform()
        ->setLocalPosition({0, 200, 0});
    S::Text("Ask", w, "Tap a star to rate the game", {520, 50}, 26, S::Ink)
        ->transform()
        ->setLocalPosition({0, 130, 0});

    auto* rate = root->gameObject()->addComponent<Rate1>();
    engine::Ref<engine::Button>* buttons[5] = {&rate->Stars1Btn, &rate->Stars2Btn, &rate->Stars3Btn,
                                               &rate->Stars4Btn, &rate->Stars5Btn};
    for (int i = 0; i < 5; ++i) {
        const float x = -200.0f + 100.0f * static_cast<float>(i);
        engine::Widget* area = engine::createWidget("Stars" + std::to_string(i + 1) + "Btn", w, {92, 92});
        area->transform()->setLocalPosition({x, 30, 0});
        area->setRaycastTarget(true);
        S::Icon("Empty", area->transform(), "star", {84, 84}, {0.82f, 0.80f, 0.76f, 1});
        engine::Widget* lit = S::Icon("Lit", area->transform(), "star", {84, 84}, S::Gold);
        lit->setDepth(1);
        lit->gameObject()->setActive(false);
        *buttons[i] = area->gameObject()->addComponent<engine::Button>();
        rate->Stars[static_cast<size_t>(i)] = lit->gameObject();
    }
    engine::Button* confirm = S::TextButton("ConfirmBtn", w, "Confirm", {360, 92}, S::Green, 36);
    confirm->transform()->setLocalPosition({0, -120, 0});
    engine::Button* exit = S::IconButton("exitBtn", w, "icon_close", 76, S::Red);
    exit->transform()->setLocalPosition({240, 240, 0});
    rate->ConfirmBtn = confirm;
    rate->exitBtn = exit;
    root->gameObject()->setActive(false);
    return rate;
}

Rate2* BuildRate2(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("Rate2", canvasRoot);
    root->setDepth(43);
    S::DimBackground("Dim", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", root->transform(), {560, 440}, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Tell us what you think", {520, 70}, 38, S::Navy)
        ->transform()
        ->setLocalPosition({0, 140, 0});
    engine::Button* mail = S::TextButton("EmailUsBtn", w, "Email us", {360, 92}, S::Blue, 34, "icon_mail");
    mail->transform()->setLocalPosition({0, 10, 0});
    engine::Button* later = S::TextButton("NotNowBtn", w, "Not now", {300, 80}, S::Orange, 30);
    later->transform()->setLocalPosition({0, -110, 0});
    auto* rate = root->gameObject()->addComponent<Rate2>();
    rate->EmailUsBtn = mail;
    rate->NotNowBtn = later;
    root->gameObject()->setActive(false);
    return rate;
}

ZXAdRenderer* BuildDeathHouseAd(MenuDeath* death) {
    engine::GameObject* panel = death ? death->fullScreenHouseAd.get() : nullptr;
    if (!panel) return nullptr;
    ZXAdRenderer* r = BuildAdRenderer("fullScreenHouseAdRenderer", panel->transform(), DEATH_AD_SIZE,
                                      DEATH_AD_SLOT, AdvertType::FullScreen);
    // Over the panel's shade (its first child) and under its closes, all at the panel's depth.
    r->transform()->setSiblingIndex(1);
    if (engine::SpriteImage* image = r->adImage.get())
        if (auto* w = image->gameObject()->getComponent<engine::Widget>()) w->setDepth(0);
    death->fullScreenHouseAdRenderer = r->gameObject();
    return r;
}

void BuildHouseAdScreens(engine::Transform* canvasRoot, NMenuManager* manager) {
    MossfenMoreGamesManager* page = BuildMoreGamesPage(canvasRoot);
    Rate1* rate = BuildRatePrompt(canvasRoot);
    BuildRate2(canvasRoot);
    if (manager) {
        manager->SetScreen(MenuSlot::MoreGames, page);
        manager->rate = rate;
        MenuDeath* death = dynamic_cast<MenuDeath*>(manager->m_MenuDeath.get());
        BuildDeathHouseAd(death);
        if (death) {
            // The death screen holds the prompt the manager opens, and goes on when it is closed.
            death->Rate1 = rate->gameObject();
            if (engine::Button* exit = rate->exitBtn.get()) death->rateBtn = exit->gameObject();
        }
    }
    // Wakes with the scene, before the game can first go to the background.
    ZXPlugins::NotificationsManager::Instance();
}
