// The prize screens drawn for real through SDL's offscreen driver at the two phone sizes, saved as
// pictures to look at: the wheel mid-turn, the gift box closed and open, the calendar, the free page with
// an overlay over it, the double coins and the mega box.
#include "progression_ui/menu_double_coins.h"
#include "progression_ui/menu_mega_gift_box.h"
#include "progression_ui/menu_not_enough.h"
#include "progression_ui/menu_wheel_spin.h"
#include "progression_ui/prize_screens.h"

#include "progression/rewarded_video_seam.h"

#include "engine/core/slot.h"
#include "engine/net/reachability.h"
#include "tests/progression_ui/progression_screens.h"
#include "tests/support/offscreen_picture.h"

#include <functional>

namespace {

// Derives from the base without ::testing::Test, because TestWithParam already brings that class
// in.
class PrizesPicture : public ProgressionScreensBase, public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::unique_ptr<engine::Graphics> gfx;
    // A member, because the slot is given its address; it must outlive every use of the slot.
    VideosWatchedAtOnce videos;
    // Set by start and added to each picture's name, so the two sizes don't overwrite each other.
    std::string size;

    void SetUp() override { setUpStore(); }
    // The slot is emptied while videos still exists, and the harness goes before the graphics that
    // its engine draws with. tearDownStore resets ui and harness again, which does nothing once
    // they are null.
    void TearDown() override {
        engine::Slot<RewardedVideoSeam>::reset();
        ui.reset();
        harness.reset();
        if (gfx) gfx->shutdown();
        gfx.reset();
        tearDownStore();
    }
    // launch comes first: it resets the game's statics, and addDrawing needs its harness. Returns
    // false when the offscreen graphics can't be opened, before the videos are installed.
    bool start(int w, int h) {
        launch(w, h);
        size = std::to_string(w) + "x" + std::to_string(h);
        gfx = std::make_unique<engine::Graphics>();
        if (!testsupport::openOffscreen(*gfx, w, h)) return false;
        testsupport::addDrawing(harness->engine(), *gfx);
        engine::Reachability::setTestOverride(true);
        engine::Slot<RewardedVideoSeam>::install(&videos);
        // The real coins overlay in place of the shared fixture's recording one.
        if (overlay) engine::destroy(overlay->gameObject());
        // The manager is pointed at the real overlay next, as its old pointer led to the destroyed
        // object.
        overlay = nullptr;
        menus().m_MenuNotEnoughCoins = engine::findObjectOfType<MenuNotEnoughCoins>(true);
        return true;
    }
    // Steps first so the picture shows the screen after its motion: shot("wheel") waits 30 frames
    // and saves wheel_640x1136 at the smaller size.
    void shot(const std::string& name, int frames = 30) {
        harness->step(frames);
        testsupport::savePicture(*gfx, "prize_screens", name + "_" + size);
    }
};

TEST_P(PrizesPicture, ThePrizeScreens) {
    const auto [w, h] = GetParam();
    if (!start(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    menus().DisplaySpinWheel();
    shot("wheel");
    // The installed videos count as watched at once, so this click alone starts the spin.
    click("MenuWheelSpin//TapToSpin");
    shot("wheel_turning", 60);
    auto* wheel = engine::findObjectOfType<MenuWheelSpin>(true);
    ASSERT_TRUE(wheel);
    EXPECT_GT(wheel->distanceTraveled, 100.0f) << "the wheel turns";
    // The limit of 900 frames keeps a wheel that doesn't stop from hanging the test. The next two
    // pictures fall 10 and 40 frames after the stop.
    harness->stepUntil([&] { return !wheel->IsSpinning(); }, 900);
    shot("wheel_celebrating", 10);
    shot("wheel_stopped");
    menus().ClearToMainMenu();
    shot("main_menu");

    menus().PushGiftBoxMenu(true, "Gift", "shop");
    shot("gift_box_closed");
    click("MenuGiftBox//tapBtn");
    // The frames add up from the tap: click steps 2, this picture 14 more, and the open box is
    // taken 66 after that, at frame 82.
    shot("gift_box_bursting", 14);
    shot("gift_box_open", 66);
    menus().ClearToMainMenu();

    SaveData::SetEventDaysCompleted(4);
    menus().DisplayEventMenu();
    shot("calendar", 60);
    menus().ClearToMainMenu();

    menus().DisplayFreeCoinsGemsMenu();
    shot("free_coins_gems");
    // The two calls take different numbers: this one the missing coins, the gems one the full
    // price, so 1 gem held against a price of 2 leaves 1 missing.
    menus().DisplayNotEnoughCoinsMenu(600);
    shot("not_enough_coins");
    menus().HideNotEnoughCoinsMenu();
    SaveData::SetGems(1);
    menus().DisplayNotEnoughGemsMenu(2);
    shot("not_enough_gems");
    // Overlays are not on the menu stack, so each is hidden by its own call.
    menus().HideNotEnoughGemsMenu();
    menus().ClearToMainMenu();

    SaveData::SetCompletedResTutorial(true);
    menus().DisplayDoubleCoinsMenu();
    shot("double_coins");
    menus().PopMenu();
    menus().PushMenu(freeGemsInfoPanel());
    shot("free_gems", 60);
    menus().PopMenu();
    menus().PushMenu(megaGiftBoxMenu());
    harness->step(30);
    click("MenuMegaGiftBox//tapBtn");
    shot("mega_box_open", 100);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, PrizesPicture,
                         ::testing::Values(std::pair{640, 1136}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // Joined with an x because test names may hold only letters, digits
                             // and underscores.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
