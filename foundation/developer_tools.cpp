/*
 * Polls the keyboard in Update and applies each developer action at once, with no queue or undo.
 * Actions on the player or the banner go through the DeveloperToolTargets slot, while time scale
 * and best score are set directly.
 */
#include "foundation/developer_tools.h"

#include "foundation/editor_debug.h"
#include "foundation/save_data.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

#include <filesystem>

// Shortcuts that share a key all run on the same press, in list order.
void ShortcutManager::Update() {
    for (const Shortcuts& s : shortcuts)
        if (engine::Input::getKeyDown(s.keyCode)) RunShortcut(s);
}

void ShortcutManager::RunShortcut(const Shortcuts& shortcut) {
    switch (shortcut.type) {
    case Shortcuts::ShortcutType::TimeScale:
        engine::Time::setTimeScale(shortcut.TimeScaleAmount);
        break;
    case Shortcuts::ShortcutType::Invincibility:
        engine::Slot<DeveloperToolTargets>::orDefault().ToggleInvincibility();
        break;
    case Shortcuts::ShortcutType::InstaDeath:
        engine::Slot<DeveloperToolTargets>::orDefault().KillPlayer();
        break;
    case Shortcuts::ShortcutType::Highscore:
        // A float holds whole numbers exactly only up to 16,777,216; a larger score may be
        // rounded.
        SaveData::SetBestScore(static_cast<float>(shortcut.HighscoreAmount));
        break;
    }
}

// Index persists between calls, so the search resumes where it stopped: with files 0 and 1 present
// it returns number 2. A failed existence check counts as absent and ends the loop.
std::string ScreenShotUtility::NextScreenshotPath() {
    std::error_code ec;
    auto path = [this] { return "Screenshots/Screenshot-" + std::to_string(index) + ".png"; };
    while (std::filesystem::exists(path(), ec))
        ++index;
    return path();
}

void ScreenShotUtility::Update() {
    if (engine::Input::getKeyDown(engine::Key::A)) {
        std::string path = NextScreenshotPath();
        std::error_code ec;
        std::filesystem::create_directories("Screenshots", ec);
        engine::Renderer* renderer = engine::Renderer::current();
        if (!renderer || !renderer->saveScreenshot(path))
            EditorDebug::LogWarning("Screenshot not saved: " + path);
    }
    if (engine::Input::getKeyDown(engine::Key::Q)) {
        for (auto& menu : menus)
            if (engine::GameObject* m = menu.get()) m->setActive(!m->activeInHierarchy());
    }
    // Runs in every Update without a key, so a banner that appears later is hidden too.
    DeveloperToolTargets& targets = engine::Slot<DeveloperToolTargets>::orDefault();
    if (targets.BannerShowing()) targets.HideBanner();
}

void UIResolutionManager::Awake() {
    gameObject()->setActive(true);
    if (auto* root = getComponent<engine::Canvas>()) root->setDesignHeight(static_cast<float>(DESIGN_HEIGHT));
}
