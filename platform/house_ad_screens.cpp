#include "platform/house_ad_screens.h"

#include "platform/more_games.h"
#include "platform/notifications_manager.h"
#include "platform/platform_layout.h"
#include "platform/rate_prompt.h"
#include "platform/zx_ad_renderer.h"

#include "menus/in_run/menu_death.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

namespace {

namespace S = MenuStyle;
using engine::Vec2;

// The death screen's advert: a phone-shaped picture between its two closes, from the adverts of the
// "main_full" slots (the full-screen fallback "INTERSTITIAL" when none is there).
constexpr Vec2 DEATH_AD_SIZE{540, 810};
constexpr const char* DEATH_AD_SLOT = "main_full";

} // namespace

ZXAdRenderer* BuildAdRenderer(std::string_view name, engine::Transform* parent, Vec2 size,
                              const std::string& slot, AdvertType type) {
    engine::Widget* root = engine::createWidget(name, parent, size);
    engine::Button* click = root->gameObject()->addComponent<engine::Button>();
    (void)click;
    root->setRaycastTarget(true);
    engine::SpriteImage* image = platform_layout::AdPicture(root->transform(), size);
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
