/*
 * Builds the object that carries the developer shortcuts and connects them to the run controller,
 * the runner and the menus. The "main" scene's builder calls addDeveloperTools after
 * buildMainScene, and only when developer mode is on. The shortcut table holds just labels, keys,
 * types and time factors; the game-side effects go through DeveloperToolLinks, which looks up its
 * target on each call instead of keeping a pointer.
 */
#include "app/developer_scene.h"

#include "track/run/run_controller.h"

#include "player/game_player.h"

#include "menus/menu_services.h"

#include "foundation/developer_tools.h"
#include "foundation/game_state.h"
#include "foundation/temp_data.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/slot.h"

namespace app {
namespace {

class DeveloperToolLinks final : public engine::Component, public DeveloperToolTargets {
public:
    static constexpr const char* TYPE_NAME = "DeveloperToolLinks";

    // The slot is held from Awake to OnDestroy, so the links don't stay installed after their
    // object is gone.
    void Awake() override { m_slot.take(this); }
    void OnDestroy() override { m_slot.release(); }

    void ToggleInvincibility() override {
        // With no run controller the call does nothing.
        if (csTibbetRun* run = csTibbetRun::Instance) run->IsInvincible = !run->IsInvincible;
    }
    // Outside a run there is nothing to die in: a death there would open the resurrection offer over the
    // main menu.
    void KillPlayer() override {
        if (TempData::GameState != GameState::Playing) return;
        if (GamePlayer* player = GamePlayer::m_GamePlayer) player->KillPlayer(false, nullptr, false);
    }
    bool BannerShowing() override { return engine::Slot<MenuPlatform>::orDefault().BannerShowing(); }
    void HideBanner() override { engine::Slot<MenuPlatform>::orDefault().HideBanner(); }

private:
    // Installs this component as the DeveloperToolTargets, the interface through which foundation
    // code can reach the layers above it.
    engine::SlotInstall<DeveloperToolTargets> m_slot;
};

ShortcutManager::Shortcuts shortcut(const char* label, engine::Key key,
                                    ShortcutManager::Shortcuts::ShortcutType type, float timeScale = 1.0f) {
    ShortcutManager::Shortcuts s;
    s.Label = label;
    s.keyCode = key;
    s.type = type;
    s.TimeScaleAmount = timeScale;
    return s;
}

} // namespace

engine::GameObject* addDeveloperTools() {
    using Type = ShortcutManager::Shortcuts::ShortcutType;
    using engine::Key;
    engine::GameObject* tools = engine::GameObject::create("DeveloperTools");
    tools->addComponent<DeveloperToolLinks>();
    ShortcutManager* shortcuts = tools->addComponent<ShortcutManager>();
    // Only the time entries pass a factor; the other two keep the default of 1.
    shortcuts->shortcuts = {
        shortcut("Invincible", Key::I, Type::Invincibility),
        shortcut("Die", Key::K, Type::InstaDeath),
        shortcut("Half speed", Key::Num1, Type::TimeScale, 0.5f),
        shortcut("Normal speed", Key::Num2, Type::TimeScale, 1.0f),
        shortcut("Double speed", Key::Num3, Type::TimeScale, 2.0f),
    };
    tools->addComponent<ScreenShotUtility>();
    return tools;
}

} // namespace app
