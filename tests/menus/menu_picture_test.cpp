// The menus drawn for real through SDL's offscreen driver over the idle track: the main menu, the options,
// the quit popup and a message box, saved as PNGs under the build folder to look at; at 640x1136 a few
// pixels are checked (the play button is drawn where the UI driver says it is).
#include "menus_fixture.h"

#include "menus/menu_main2.h"

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/render/scene_render.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <filesystem>

namespace {

struct Shot {
    const char* name;
    std::function<void()> open;
};

} // namespace

class MenuPictureTest : public MenusTest {
protected:
    engine::Graphics graphics;
    const engine::UiRenderer* ui = nullptr;

    bool bootDrawing(int width, int height) {
        options.screenWidth = width;
        options.screenHeight = height;
        // Every later screen stands in, so the main menu shows its whole row.
        extra = [](const MenuScene& scene) {
            const std::pair<MenuSlot, const char*> later[] = {
                {MenuSlot::Missions, "MenuMissions"},
                {MenuSlot::CharacterSelect, "MenuCharacterSelect"},
                {MenuSlot::Shop, "MenuShop"},
                {MenuSlot::WheelSpin, "MenuWheelSpin"},
                {MenuSlot::MoreGames, "MossfenMoreGamesManager"}};
            for (const auto& [slot, name] : later)
                addStub(scene, name, slot);
        };
        harness.reset();
        harness = std::make_unique<engine::HeadlessHarness>(options);
        engine::WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.offscreen = true;
        if (!graphics.init(ws, false)) return false;
        harness->engine().addSystem<engine::RenderSystem>(graphics);
        ui = &harness->engine().addSystem<engine::UiRenderSystem>(graphics)->uiRenderer();
        harness->engine().addSystem<engine::PresentSystem>(graphics);
        engine::SceneManager::registerScene("main", [this](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(true);
            SaveData::SetCoins(1250);
            SaveData::SetGems(18);
            SaveData::SetHelmet(2);
            buildMainScene(scene, MainSceneOptions{});
            MenuScene menus = BuildMenus();
            if (extra) extra(menus);
        });
        if (!harness->boot("main")) return false;
        harness->step(40);
        return true;
    }
    std::shared_ptr<engine::Texture> save(const std::string& name) {
        const std::string dir = std::string(TIBBET_BINARY_DIR) + "/menu_pictures";
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(graphics.renderer().saveScreenshot(path));
        return engine::Texture::loadPng(path);
    }
};

TEST_F(MenuPictureTest, TheMenusAtThreeScreenSizes) {
    const Shot shots[] = {
        {"main_menu", [] {}},
        {"options", [] { NMenuManager::Manager->DisplaySettingsMenu(); }},
        {"quit_popup", [] { NMenuManager::Manager->m_MenuMain2->OnBackButtonPressed(); }},
        {"message_box",
         [] { ZXMsgBox::Show("You Are Offline", "Please connect your device to the internet to continue"); }},
    };
    const std::pair<int, int> sizes[] = {{640, 1136}, {750, 1334}, {1080, 1920}};
    for (const auto& [w, h] : sizes) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(shot.name) + " " + std::to_string(w));
            resetMenuGameStatics();
            if (!bootDrawing(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
            shot.open();
            harness->step(40);
            auto image = save(std::string(shot.name) + "_" + std::to_string(w) + "x" + std::to_string(h));
            ASSERT_TRUE(image);
            EXPECT_LE(ui->stats().batches, 6);
            if (w != 640 || std::string(shot.name) != "main_menu") continue;
            // The play button's green at its centre, where the driver would press it.
            engine::UiDriver driver;
            const engine::Vec2 c = driver.position("MenuMain2/bottomPanel/playBtn") + engine::Vec2(0, -40);
            const int x = std::clamp(static_cast<int>(c.x), 0, image->width() - 1);
            const int y = std::clamp(static_cast<int>(c.y), 0, image->height() - 1);
            const uint8_t* px =
                &image->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->width()) +
                                  static_cast<size_t>(x)) *
                                 4];
            EXPECT_GT(px[1], px[0] + 40) << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
            EXPECT_GT(px[1], px[2] + 40);
        }
    }
}
