// The menus drawn for real through SDL's offscreen driver over the idle track: the main menu, the options,
// the quit popup and a message box, saved as PNGs under the build folder to look at; at 640x1136 a few
// pixels are checked (the play button is drawn where the UI driver says it is).
#include "menus_fixture.h"

#include "menus/menu_main2.h"

#include "engine/core/game_object.h"
#include "tests/support/offscreen_picture.h"

namespace {

struct Shot {
    const char* name;
    std::function<void(MenusTest&)> open;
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
            for (const auto& [slot, name] : later) {
                engine::Widget* root = MenuStyle::ScreenRoot(name, scene.screens);
                auto* s = root->gameObject()->addComponent<StubScreen>();
                s->Panel = root->gameObject();
                scene.manager->SetScreen(slot, s);
            }
        };
        harness.reset();
        harness = std::make_unique<engine::HeadlessHarness>(options);
        if (!testsupport::openOffscreen(graphics, width, height)) return false;
        ui = &testsupport::addDrawing(harness->engine(), graphics);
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
        return testsupport::savePicture(graphics, "menu_pictures", name);
    }
};

TEST_F(MenuPictureTest, TheMenusAtThreeScreenSizes) {
    const Shot shots[] = {
        {"main_menu", [](MenusTest&) {}},
        {"options", [](MenusTest&) { NMenuManager::Manager->DisplaySettingsMenu(); }},
        {"quit_popup", [](MenusTest&) { NMenuManager::Manager->m_MenuMain2->OnBackButtonPressed(); }},
        {"message_box",
         [](MenusTest&) {
             ZXMsgBox::Show("You Are Offline", "Please connect your device to the internet to continue");
         }},
    };
    const std::pair<int, int> sizes[] = {{640, 1136}, {750, 1334}, {1080, 1920}};
    for (const auto& [w, h] : sizes) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(shot.name) + " " + std::to_string(w));
            resetMenuGameStatics();
            if (!bootDrawing(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
            shot.open(*this);
            harness->step(40);
            auto image = save(std::string(shot.name) + "_" + std::to_string(w) + "x" + std::to_string(h));
            ASSERT_TRUE(image);
            EXPECT_LE(ui->stats().batches, 6);
            if (w != 640 || std::string(shot.name) != "main_menu") continue;
            // The play button's green at its centre, where the driver would press it.
            engine::UiDriver driver;
            const engine::Vec2 c = driver.position("MenuMain2/bottomPanel/playBtn") + engine::Vec2(0, -40);
            const uint8_t* px = testsupport::pixelBytes(*image, c);
            EXPECT_GT(px[1], px[0] + 40) << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
            EXPECT_GT(px[1], px[2] + 40);
        }
    }
}
