// Developer tools, in the game scene only when tibbet-run is started with --developer (the app sets
// DeveloperTools::Enabled before it builds the scene): keyboard shortcuts that change the running game, a
// screenshot key (A) that never overwrites an older shot, a key (Q) that toggles menu objects, and the
// UI root's design height. The run controller, the player, the ads and the UI fill the hooks they own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"

#include <functional>
#include <string>
#include <vector>

class DeveloperTools {
public:
    static inline bool Enabled = false;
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

    // The run controller's IsInvincible toggle and the player's KillPlayer(false, none, false).
    static inline std::function<void()> ToggleInvincibility;
    static inline std::function<void()> KillPlayer;

    void Update() override;
    static void RunShortcut(const Shortcuts& shortcut);

    std::vector<Shortcuts> shortcuts;
};

class ScreenShotUtility : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ScreenShotUtility";

    // The ad banner: whether it shows, and its Hide.
    static inline std::function<bool()> BannerShowing;
    static inline std::function<void()> HideBanner;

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
