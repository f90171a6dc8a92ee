// The progression screens drawn for real through SDL's offscreen driver, at the phone sizes the game is
// laid out for, saved as pictures to look at; a few pixels say the screens are drawn where the driver
// finds their buttons.
#include "progression_ui/daily_task_manager.h"
#include "progression_ui/mission_complete_menu.h"

#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/ui_renderer.h"

#include "tests/progression_ui/progression_screens.h"

#include <algorithm>

namespace {

class ScreensPicture : public ProgressionScreensBase, public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    std::unique_ptr<engine::Graphics> graphics;
    std::shared_ptr<engine::Texture> image;

    void TearDown() override {
        ui.reset();
        harness.reset();
        if (graphics) graphics->shutdown();
        graphics.reset();
        tearDownStore();
    }
    void SetUp() override { setUpStore(); }
    bool openGraphics(int w, int h) {
        graphics = std::make_unique<engine::Graphics>();
        engine::WindowSettings ws;
        ws.width = w;
        ws.height = h;
        ws.offscreen = true;
        if (!graphics->init(ws, false)) return false;
        harness->engine().addSystem<engine::RenderSystem>(*graphics);
        harness->engine().addSystem<engine::UiRenderSystem>(*graphics);
        harness->engine().addSystem<engine::PresentSystem>(*graphics);
        return true;
    }
    void picture(const std::string& name) {
        harness->step(2);
        const std::string path = std::string(TIBBET_BINARY_DIR) + "/progression_screens/" + name + ".png";
        ASSERT_TRUE(graphics->renderer().saveScreenshot(path));
        image = engine::Texture::loadPng(path);
        ASSERT_TRUE(image);
    }
    // The pixel under a widget's centre, read from the saved picture (rows bottom to top, as screen points).
    engine::Color pixelAt(const std::string& path, engine::Vec2 offset = engine::Vec2(0)) {
        const engine::Vec2 c = ui->position(path) + offset;
        const int x = std::clamp(static_cast<int>(c.x), 0, image->width() - 1);
        const int y = std::clamp(static_cast<int>(c.y), 0, image->height() - 1);
        const uint8_t* p = &image->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->width()) +
                                             static_cast<size_t>(x)) *
                                            4];
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
};

TEST_P(ScreensPicture, MissionsDailyWordAndMissionComplete) {
    const auto [w, h] = GetParam();
    launch(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SaveData::SetCoins(2500);
    Mission::AddProgressToMissions(MissionType::RunDistance, 1000);
    Mission::AddProgressToMissions(MissionType::CollectCoins, 230);
    openMissions();
    picture("missions_" + size);
    // The skip button is drawn in its green where the driver would press it.
    const float scale = static_cast<float>(h) / 1136.0f;
    const engine::Color skip =
        pixelAt("MenuMissions//MissionTabs0/SkipMissionGO", engine::Vec2(0, -22 * scale));
    EXPECT_GT(skip.g, skip.r) << size;
    EXPECT_GT(skip.g, skip.b) << size;

    DailyWord& word = DailyTaskManager::Manager->word();
    word.m_WordLetterIndex = std::min<int>(2, static_cast<int>(word.m_CurrentWord.size()) - 1);
    word.CurrentDay = 2;
    word.DaysSinceStarting = 2;
    SaveData::SetUnopenedMegaBoxes(1);
    click("MenuMissions//DailyTask");
    menus().m_MenuMissions->Show();
    harness->step(30);
    picture("daily_" + size);

    menus().PopMenu(false);
    MissionCompleteMenu* complete = missionCompleteMenu();
    ASSERT_TRUE(complete);
    menus().PushMenu(complete);
    harness->step(40);
    picture("mission_complete_" + size);
}

// The pause menu of the whole game scene: the progression's missions panel above the daily word.
TEST_P(ScreensPicture, ThePauseMenuWithTheMissionsPanel) {
    const auto [w, h] = GetParam();
    launchGame(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    harness->step(3);
    ASSERT_TRUE(NMenuManager::Manager);
    menus().DisplayPauseMenu();
    harness->step(30);
    EXPECT_TRUE(active("MenuPause//missionPanel/MissionPanel"));
    picture("pause_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreensPicture,
                         ::testing::Values(std::pair{640, 1136}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
