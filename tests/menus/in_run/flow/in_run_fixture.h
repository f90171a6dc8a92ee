// The game scene with the menus and the in-run screens, headless, on a fixture level whose only obstacle
// stands straight ahead, so every run ends at the same place; a fake ads layer the test answers by hand.
#pragma once

#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/in_run_ads.h"
#include "menus/in_run/menu_death.h"
#include "menus/in_run/menu_pause.h"
#include "menus/in_run/menu_play.h"
#include "menus/in_run/menu_resurrection.h"
#include "menus/menu_manager.h"

#include "app/main_scene.h"
#include "editor/re_main.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "foundation/zx_file.h"
#include "player/game_player.h"

#include "engine/core/scene.h"
#include "engine/core/slot.h"
#include "engine/net/reachability.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/ui_driver.h"

#include "support/game_statics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Nothing is answered automatically. A Show call raises its counter and stores the callbacks, and
// the test decides when to call them, whether late, twice or not at all. No advert is ready by
// default, so a test turns on just what it needs.
struct FakeAds : InRunAds {
    bool online = true, interstitialReady = false, rewardedReady = false, houseAd = false;
    int interstitials = 0, rewardeds = 0;
    std::function<void()> closeInterstitial, rewarded, failed;
    bool InternetReachable() override { return online; }
    bool InterstitialReady() override { return interstitialReady; }
    void ShowInterstitial(std::function<void()> onClosed) override {
        ++interstitials;
        // Overwrites the callback of the previous advert, so a test that wants to answer an
        // earlier one must do so before the next is shown.
        closeInterstitial = std::move(onClosed);
    }
    bool RewardedReady() override { return rewardedReady; }
    void ShowRewarded(std::string_view, std::function<void()> onRewarded,
                      std::function<void()> onFailed) override {
        ++rewardeds;
        rewarded = std::move(onRewarded);
        failed = std::move(onFailed);
    }
    bool HouseAdDownloaded() override { return houseAd; }
    void ShowBanner() override {}
    void HideBanner() override {}
    bool BannerShowing() override { return false; }
};

// Two equal location nodes and zero speed keep the obstacle in place, and the single segment puts
// its tile between two empty ones. Both callers write these texts before they boot the scene that
// is to run on them.
inline void writeFixtureLevel() {
    ZXFile::WriteAllText(
        "tempeditorfile_tiles.json",
        R"({"Tiles":[{"Name":"Fixture","Type":"Run","Obstacles":[{"type":"TRASH_CAN","locationNodes":["0.00,0.00,5.00","0.00,0.00,5.00"],"rotationNodes":["0.00,0.00,0.00","0.00,0.00,0.00"],"scale":1,"activationDistance":0,"rotationActivationDistance":0,"wrapMode":"","speed":0,"rotationSpeed":1,"animation":"DEFAULT","hitSound":"DEFAULT","idleSound":"DEFAULT"}]},{"Name":"Empty","Type":"Run"}]})");
    ZXFile::WriteAllText(
        "tempeditorfile_segments.json",
        R"({"Segments":[{"Name":"S","location":"Anywhere","Tiles":["Empty","Fixture","Empty"],"MinSpawnDistance":"0","MaxSpawnDistance":"0","TimeUntilNextAllowed":"0"}]})");
}

class InRunTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::HeadlessHarness> harness;
    // Declared after the harness and so destroyed before it; TearDown therefore detaches the ads
    // and ends the harness explicitly.
    FakeAds ads;
    // Read by boot() and by the scene builder it registers, so a test has to change these three
    // flags before it calls boot().
    bool fixtureLevel = true;
    bool tutorialDone = true;
    bool resTutorialDone = true;

    void SetUp() override {
        resetGameStatics();
        // Fixes the answer to whether a network is reachable, so the result does not depend on the
        // machine; TearDown lifts the override again.
        engine::Reachability::setTestOverride(true);
    }
    void TearDown() override {
        // The ads leave their slot first, then the scene goes, and only then is the static state
        // reset, so no live menu sees the reset.
        engine::Slot<InRunAds>::remove(&ads);
        harness.reset();
        resetGameStatics();
        engine::Reachability::setTestOverride(std::nullopt);
    }
    // Gives false if the scene does not start or no menu manager appears. The accessors below
    // dereference that manager without a check, so tests stop when this fails.
    bool boot() {
        if (fixtureLevel) {
            writeFixtureLevel();
            REMain::IsInTestingMode = true;
            REMain::TestingSpeed = 0.3f;
        }
        harness = std::make_unique<engine::HeadlessHarness>();
        // The builder runs inside harness->boot, not here. It saves the tutorial flags before
        // building the scene and puts in the fake ads once the menus exist.
        engine::SceneManager::registerScene("main", [this](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(tutorialDone);
            SaveData::SetCompletedResTutorial(resTutorialDone);
            buildMainScene(scene, MainSceneOptions{});
            BuildInRunMenus(BuildMenus(MenusOptions{}));
            engine::Slot<InRunAds>::install(&ads);
        });
        if (!harness->boot("main")) return false;
        harness->step(40); // the main menu slides in
        return NMenuManager::Manager != nullptr;
    }
    NMenuManager& manager() { return *NMenuManager::Manager; }
    IMenu* top() { return manager().PeekMenu(); }
    // An unchecked cast, like the two below it: each relies on the manager's slot holding exactly
    // that menu type.
    MenuPlay& hud() { return *static_cast<MenuPlay*>(manager().m_MenuPlay.get()); }
    MenuResurrection& offer() { return *static_cast<MenuResurrection*>(manager().m_MenuResurrection.get()); }
    MenuDeath& death() { return *static_cast<MenuDeath*>(manager().m_MenuDeath.get()); }
    // Steps one frame after the click so its effects are visible to the caller. Time measured from
    // a click therefore has to allow for that frame.
    engine::UiResult click(const std::string& path) {
        engine::UiDriver ui;
        engine::UiResult r = ui.click(path);
        harness->step(1);
        return r;
    }
    std::string text(const std::string& path) {
        engine::UiDriver ui;
        return ui.text(path);
    }
    bool active(const std::string& path) {
        engine::UiDriver ui;
        return ui.active(path);
    }
    // Gives up after 1800 frames by default, 30 s of game time, and returns false, which callers
    // turn into a failure.
    bool until(const std::function<bool()>& c, int frames = 60 * 30) { return harness->stepUntil(c, frames); }
    // Being on top of the stack is not enough; the offer must also report that it is showing.
    bool offerUp() { return top() == &offer() && offer().Showing(); }
    // Until the runner has crashed into the fixture's bin and the offer is up: the crash comes about
    // 12 s after Play at the test speed, the offer after the 1.6 s death animation.
    bool untilOffer() { return until([&] { return offerUp(); }, 60 * 20); }
    // True as soon as the death screen is on top, which can be well before its tally starts.
    bool deathUp() { return top() == &death(); }
    // Names from the bottom of the stack to the top. Entries without a live menu or panel are left
    // out, so the result can be shorter than MenuStack.
    std::vector<std::string> stackNames() {
        std::vector<std::string> names;
        for (const engine::Ref<IMenu>& m : manager().MenuStack)
            if (m && m->Panel) names.push_back(m->Panel->name());
        return names;
    }
};
