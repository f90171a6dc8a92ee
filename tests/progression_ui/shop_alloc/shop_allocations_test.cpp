// A steady frame of the character page (with its hat and feeding panels, the gauges draining) and of the
// coin shop allocates nothing once the screen is up.
#include "progression_ui/menu_character_select.h"
#include "progression_ui/progression_scene.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"

#include "foundation/save_data.h"
#include "app/main_scene.h"

#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/resources/resources.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_driver.h"

#include "tests/menus/menus_fixture.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

namespace {

long allocationsOver(engine::HeadlessHarness& harness, int frames) {
    // The runner's clean-up every 30 s frees models the page let go of: done here, outside the measure.
    engine::Resources::unloadUnused();
    harness.step(30); // warm: labels written, tweens done
    const long before = counting::allocations.load();
    harness.step(frames);
    return counting::allocations.load() - before;
}

TEST(ShopAllocations, SteadyFramesOfTheCharacterPageItsPanelsAndTheShopAllocateNothing) {
    resetMenuGameStatics();
    registerProgressionUi();
    engine::StaticState::resetAll();
    {
        engine::HeadlessHarness harness;
        engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            buildMainScene(scene, MainSceneOptions{});
            buildProgression(BuildMenus());
        });
        ASSERT_TRUE(harness.boot("main"));
        harness.step(30);
        NMenuManager* menus = NMenuManager::Manager;
        ASSERT_TRUE(menus);
        engine::UiDriver ui;
        menus->DisplayCharacterSelect();
        EXPECT_EQ(allocationsOver(harness, 120), 0) << "character page";
        ASSERT_TRUE(ui.click("MenuCharacterSelect//CustomUIBtn"));
        EXPECT_EQ(allocationsOver(harness, 120), 0) << "hat panel";
        ASSERT_TRUE(ui.click("MenuCharacterSelect//CloseCustomBtn"));
        ASSERT_TRUE(ui.click("MenuCharacterSelect//FeedUIBtn"));
        EXPECT_EQ(allocationsOver(harness, 600), 0) << "feeding panel, the gauge draining";
        menus->ClearToMainMenu();
        harness.step(30);
        menus->DisplayShopMenu();
        EXPECT_EQ(allocationsOver(harness, 120), 0) << "shop";
    }
    resetMenuGameStatics();
    registerProgressionUi();
    engine::StaticState::resetAll();
}

} // namespace
