// The game scene with its menus and the progression screens, headless on a fake clock, on a store kept in a
// file so a test can restart the game on it.
#pragma once

#include "progression_ui/progression_scene.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_screens.h"

#include "app/main_scene.h"
#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/slot.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_driver.h"

#include "editor/re_main.h"
#include "foundation/temp_data.h"
#include "foundation/zx_file.h"
#include "player/tutorial_gate.h"
#include "progression/mission.h"
#include "progression/rewarded_video_seam.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/environment_catalogue.h"

#include "tests/menus/menus_fixture.h"

#include "tests/support/privacy_answered.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

// A not-enough-coins overlay that records what it was asked to show (the real one comes with the prizes).
class RecordingCoinsOverlay final : public IMenuCostOverlay {
public:
    int shownCost = -1;
    int shows = 0;
    void Show(int cost) override {
        ++shows;
        shownCost = cost;
        IMenu::Show();
    }
    // The back key reaches an open overlay first; this one closes as the real one does.
    void OnBackButtonPressed() override { NMenuManager::Manager->HideNotEnoughCoinsMenu(); }
};

// What the reward flow does with a watched wheel video: it spins the wheel that is installed.
inline void spinWheel() {
    if (PrizeWheelSpin* wheel = engine::Slot<PrizeWheelSpin>::get()) wheel->StartWheelSpin();
}

// Rewarded videos watched as soon as they are shown; a wheel video asked of the reward flow turns the wheel
// at once.
struct VideosWatchedAtOnce final : RewardedVideoSeam {
    bool IsReady() override { return true; }
    void Show(VideoRewardKind, std::function<void()> onComplete, std::function<void()>) override {
        if (onComplete) onComplete();
    }
    bool Watch(VideoRewardKind kind, engine::GameObject*, engine::GameObject*) override {
        if (kind == VideoRewardKind::SpinWheel) spinWheel();
        return true;
    }
};

class ProgressionScreensBase {
protected:
    std::string path;
    std::unique_ptr<engine::HeadlessHarness> harness;
    std::unique_ptr<engine::UiDriver> ui;
    engine::DateTime now{2026, 3, 10, 9, 0, 0, 0};
    RecordingCoinsOverlay* overlay = nullptr;

    void setUpStore() {
        path = (std::filesystem::temp_directory_path() /
                ("progression_screens_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                   .string();
        std::filesystem::remove(path);
    }
    void tearDownStore() {
        ui.reset();
        harness.reset();
        resetAll();
        engine::Prefs::useMemory();
        std::filesystem::remove(path);
    }
    // The game's statics back to launch (the menus' own stand in for the runner's recording stand-in).
    static void resetAll() {
        resetMenuGameStatics();
        TutorialGate::ResetForRun();
        registerProgressionUi();
        engine::StaticState::resetAll();
    }
    // A fresh harness on the store in the file, the game's statics at launch.
    void startHarness(int width, int height) {
        ui.reset();
        harness.reset();
        resetAll();
        engine::HarnessOptions o;
        o.now = now;
        o.screenWidth = width;
        o.screenHeight = height;
        harness = std::make_unique<engine::HeadlessHarness>(o);
        engine::Prefs::openSqlite(path);
    }
    // Launches the game on the store in the file (what the last launch did not save is lost).
    void launch(int width = 640, int height = 1136) {
        startHarness(width, height);
        RecordingCoinsOverlay** slot = &overlay;
        engine::SceneManager::registerScene("main", [slot](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            buildMainScene(scene, MainSceneOptions{});
            MenuScene menus = BuildMenus();
            buildProgression(menus);
            if (menus.manager && menus.screens) {
                engine::GameObject* go = engine::GameObject::create("MenuNotEnoughCoins", menus.screens);
                *slot = go->addComponent<RecordingCoinsOverlay>();
                (*slot)->Panel = go;
                go->setActive(false);
                menus.manager->m_MenuNotEnoughCoins = *slot;
            }
        });
        ASSERT_TRUE(harness->boot("main"));
        harness->step(3);
        ui = std::make_unique<engine::UiDriver>();
        ASSERT_TRUE(NMenuManager::Manager);
    }
    // Launches the whole game scene (every screen, the in-run ones and the platform's too), the age already
    // given so no age gate stands over it.
    void launchGame(int width = 640, int height = 1136) {
        startHarness(width, height);
        engine::SceneManager::registerScene("main", [](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            answerAgeGateAndConsent();
            MainSceneOptions options;
            options.menus = true;
            buildMainScene(scene, options);
        });
        ASSERT_TRUE(harness->boot("main"));
        ui = std::make_unique<engine::UiDriver>();
    }
    NMenuManager& menus() { return *NMenuManager::Manager; }
    // The earn-virtual-currency reports of `currency` so far.
    int earned(std::string_view currency) const {
        int n = 0;
        for (const auto& e : harness->analytics().events())
            if (e.kind == engine::AnalyticsKind::EarnCurrency && e.text("virtual_currency_name") == currency)
                ++n;
        return n;
    }
    void openMissions() {
        menus().DisplayMissionsMenu();
        harness->step(30); // past the slide-in
    }
    std::string text(const std::string& p) const { return ui->text(p); }
    bool active(const std::string& p) const { return ui->active(p); }
    bool reachable(const std::string& p) const { return static_cast<bool>(ui->reachable(p)); }
    void click(const std::string& p) {
        auto r = ui->click(p);
        EXPECT_TRUE(r.ok) << p << ": " << r.message;
        harness->step(2);
    }
    void pressBack() {
        harness->input().back(harness->frame() + 1);
        harness->step(3);
    }
};

class ProgressionScreens : public ProgressionScreensBase, public ::testing::Test {
protected:
    void SetUp() override { setUpStore(); }
    void TearDown() override { tearDownStore(); }
};
