// A headless game scene with the menus over the idle track, the game's static state reset between cases,
// the UI driver and a few helpers to press keys and wait out the screens' animations.
#pragma once

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/msg_box.h"

#include "editor/re_main.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/zx_file.h"
#include "progression/mission.h"
#include "track/level/segment_manager.h"
#include "track/main_scene.h"
#include "track/run/cell.h"
#include "track/run/environment_catalogue.h"
#include "track/run/track_hooks.h"

#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/input/key.h"
#include "engine/net/reachability.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

inline void resetMenuGameStatics() {
    TempData::ResetToLaunch();
    YBSegmentManager::ResetToLaunch();
    BMXEnvironmentManager::ResetToLaunch();
    SaveData::ResetCaches();
    Mission::ResetStatics();
    REMain::ResetTestSwitches();
    TrackHooks::Clear();
    ZXFile::Clear();
    stCell::idIndex = 0;
    registerMenusStatics();
    engine::StaticState::resetAll();
    engine::Reachability::setTestOverride(std::nullopt);
    engine::App::resetForTests();
}

// A screen of a later piece, so the buttons that open it show and its display operation has a target.
class StubScreen final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "StubScreen";
    int shows = 0;
    void Show() override {
        ++shows;
        IMenu::Show();
    }
};

// Builds a stand-in screen under the menus' screens; with a slot, the manager holds it there.
inline StubScreen* addStub(const MenuScene& scene, const char* name,
                           std::optional<MenuSlot> slot = std::nullopt) {
    engine::Widget* root = MenuStyle::ScreenRoot(name, scene.screens);
    StubScreen* s = root->gameObject()->addComponent<StubScreen>();
    s->Panel = root->gameObject();
    if (slot) scene.manager->SetScreen(*slot, s);
    return s;
}

class MenusTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHarness> harness;
    engine::HarnessOptions options;
    bool tutorialDone = true;
    bool play = false;
    // Runs after BuildMenus, before the first frame (later screens register here).
    std::function<void(const MenuScene&)> extra;

    void SetUp() override { resetMenuGameStatics(); }
    void TearDown() override {
        harness.reset();
        resetMenuGameStatics();
    }
    bool boot() {
        harness.reset();
        harness = std::make_unique<engine::HeadlessHarness>(options);
        engine::SceneManager::registerScene("main", [this](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(tutorialDone);
            buildMainScene(scene, MainSceneOptions{});
            MenuScene menus = BuildMenus(MenusOptions{play});
            if (extra) extra(menus);
        });
        if (!harness->boot("main")) return false;
        harness->step(2);
        return NMenuManager::Manager != nullptr;
    }
    NMenuManager& manager() { return *NMenuManager::Manager; }
    IMenu* top() { return manager().PeekMenu(); }
    void key(engine::Key k, bool shift = false) {
        const int64_t at = harness->frame() + 1;
        if (shift) harness->input().keyPress(at, engine::Key::LeftShift, 2);
        harness->input().keyPress(at, k);
        harness->step(3);
    }
    // Past a slide or a scale (0.3 s).
    void settle() { harness->step(30); }
    engine::UiResult click(const char* path) {
        engine::UiDriver ui;
        engine::UiResult r = ui.click(path);
        harness->step(1);
        return r;
    }
    bool active(const char* path) {
        engine::UiDriver ui;
        return ui.active(path);
    }
};
