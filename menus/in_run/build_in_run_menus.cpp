/*
 * Builds the four in-run screens under the menus' screens and hands them to the manager, so its
 * fields point at the same objects as the returned InRunMenus. It also registers the resets of
 * their static state and creates a services object for the prize table.
 */
#include "menus/in_run/build_in_run_menus.h"

#include "menus/build_menus.h"
#include "menus/in_run/in_run_ads.h"
#include "menus/in_run/menu_death.h"
#include "menus/in_run/menu_pause.h"
#include "menus/in_run/menu_play.h"
#include "menus/in_run/menu_resurrection.h"
#include "menus/menu_manager.h"

#include "progression/card_rewards.h"

#include "engine/core/game_object.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"

#include <memory>

namespace {

// The scratch card's prize table lives as long as the game scene.
class CardRewardsHolder : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CardRewardsHolder";
    // Owned here and created with the component, so the table is never null while the holder
    // stands, unless it is moved out.
    std::unique_ptr<CardRewardsManager> table = std::make_unique<CardRewardsManager>();
};

} // namespace

InRunMenus BuildInRunMenus(const MenuScene& scene) {
    registerInRunMenusStatics();
    InRunMenus out;
    // With no parent for the screens all four pointers stay null and the manager is not touched,
    // though the resets are already registered.
    if (!scene.screens) return out;
    engine::GameObject* services = engine::GameObject::create("InRunServices", scene.screens);
    services->addComponent<CardRewardsHolder>();
    out.play = BuildMenuPlay(scene);
    out.pause = BuildMenuPause(scene);
    out.resurrection = BuildMenuResurrection(scene);
    out.death = BuildMenuDeath(scene);
    if (NMenuManager* m = scene.manager) {
        m->m_MenuPlay = out.play;
        m->m_MenuPause = out.pause;
        m->m_MenuResurrection = out.resurrection;
        m->m_MenuDeath = out.death;
    }
    return out;
}

void registerInRunMenusStatics() {
    engine::StaticState::add("MenuResurrection", [] { MenuResurrection::ResetStatics(); });
    // One entry clears two slots, the ads answer and InRunProgress.
    engine::StaticState::add("InRunAds", [] {
        engine::Slot<InRunAds>::reset();
        engine::Slot<InRunProgress>::reset();
    });
}
