// Developer tools, in the game scene only when tibbet-run is started with --developer (the app sets
// DeveloperTools::Enabled before it builds the scene): keyboard shortcuts that change the running game, a
// screenshot key (A) that never overwrites an older shot, a key (Q) that toggles menu objects, and the
// UI root's design height. What the tools change above foundation (the run controller's invincibility, the
// player's death, the ad banner) they reach through DeveloperToolTargets, which the app installs with the
// tools (app/developer_scene.h, which also holds the keys); without an installer those shortcuts do nothing
// and the banner counts as hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"
#include "engine/input/key.h"

#include <string>
#include <vector>

class DeveloperTools {
public:
    static inline bool Enabled = false;
};

struct DeveloperToolTargets {
    virtual ~DeveloperToolTargets() = default;
    // The run controller's IsInvincible toggle and the player's KillPlayer(false, none, false).
    virtual void ToggleInvincibility() {}
    virtual void KillPlayer() {}
    // The ad banner: whether it shows, and its Hide.
    virtual bool BannerShowing() { return false; }
    virtual void HideBanner() {}
};

class ShortcutManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ShortcutManager";

    struct Shortcuts {
        enum class ShortcutType : int { TimeScale = 0, Invincibility = 1, InstaDeath = 2, Highscore = 3 };
        std::string Label;
        engine::Key keyCode = engine::Key::None;
        ShortcutType type = ShortcutType::TimeScale;
        float TimeScaleAmount = 1.0f;
        int HighscoreAmount = 0;
    };

    void Update() override;
    static void RunShortcut(const Shortcuts& shortcut);

    std::vector<Shortcuts> shortcuts;
};

class ScreenShotUtility : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ScreenShotUtility";

    void Update() override;
    // "Screenshots/Screenshot-<index>.png" in the working directory; the index first moves past every
    // file that exists.
    std::string NextScreenshotPath();

    int index = 0;
    std::vector<engine::Ref<engine::GameObject>> menus;
};

class UIResolutionManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "UIResolutionManager";
    static constexpr int DESIGN_HEIGHT = 1133;

    void Awake() override;
};
