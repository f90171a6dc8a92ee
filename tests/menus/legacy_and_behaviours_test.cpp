// The legacy main menu, the header switcher and the small UI behaviours: their main paths and the
// empty cases that must not crash.
#include "menus_fixture.h"

#include "menus/menu_main_legacy.h"
#include "menus/menu_style.h"
#include "menus/ui_behaviours.h"

#include "foundation/temp_data.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/widget.h"

TEST_F(MenusTest, TheLegacyMenuHandsOverToTheMainMenuAndAsksBeforeQuitting) {
    MenuMain* legacy = nullptr;
    // The hook runs as boot() builds the scene and fills in legacy, which is why the pointer may
    // be used only after boot() has succeeded.
    extra = [&](const MenuScene& scene) {
        engine::Widget* root = MenuStyle::ScreenRoot("MenuMain", scene.screens);
        legacy = root->gameObject()->addComponent<MenuMain>();
        legacy->Panel = root->gameObject();
        legacy->exitHouseAdTop = engine::GameObject::create("exitHouseAdTop", root->transform());
        // Starts hidden, so finding it active later proves that the back key turned it on.
        legacy->exitHouseAdTop->setActive(false);
    };
    ASSERT_TRUE(boot());
    NMenuManager& m = manager();
    m.PushMenu(legacy);
    EXPECT_TRUE(legacy->shown);
    EXPECT_EQ(harness->analytics().currentScreen(), "Main_Menu");

    // The back key: a yes/no box; no keeps the game and hides the house ads again.
    legacy->OnBackButtonPressed();
    // The box is looked for one frame after the key, not straight after the call.
    harness->step(1);
    EXPECT_TRUE(legacy->exitHouseAdTop->activeSelf());
    ASSERT_TRUE(ZXMsgBox::IsShowingDialog());
    EXPECT_EQ(ZXMsgBox::_Instance->CurrentMessage()->MsgType, ZXMsgBoxType::YES_NO);
    // Escape answers the box with no: the ad object goes away again and no quit is requested.
    key(engine::Key::Escape);
    EXPECT_FALSE(legacy->exitHouseAdTop->activeSelf());
    EXPECT_FALSE(engine::App::quitRequested());

    // Shown again, it gives way to MenuMain2, alone on the stack.
    m.PopMenu();
    // The first push left the legacy menu shown. This second one must not leave it underneath: a
    // stack of one with MenuMain2 on top means the legacy menu is gone from it.
    m.PushMenu(legacy);
    EXPECT_EQ(m.MenuStack.size(), 1u);
    EXPECT_EQ(m.PeekMenu(), m.m_MenuMain2.get());

    // Called directly on the legacy menu, although it is no longer on the stack, to reach the yes
    // answer of the same box.
    legacy->OnBackButtonPressed();
    harness->step(1);
    ZXMsgBox::_Instance->ButtonOk_OnClick();
    EXPECT_TRUE(engine::App::quitRequested());
}

TEST_F(MenusTest, HeaderChangeScalesItsThresholdsAndSwitchesHeaders) {
    // Has to be set before boot(), which creates the screen the thresholds are scaled to.
    options.screenHeight = 1600;
    ASSERT_TRUE(boot());
    engine::GameObject* go = engine::GameObject::create("List");
    auto* headers = go->addComponent<MenuHeaderChange>();
    headers->content = engine::GameObject::create("content");
    headers->secondHeader = engine::GameObject::create("second");
    headers->thirdHeader = engine::GameObject::create("third");
    headers->threshold1 = 100; // 200 on a 1600-pixel screen; threshold2 stays 0
    // The scaling happens in the first frame, so the thresholds must be given before this step.
    // The values read afterwards are screen pixels.
    harness->step(1);
    EXPECT_FLOAT_EQ(headers->threshold1, 200);
    EXPECT_FLOAT_EQ(headers->threshold2, 0);
    struct Case {
        float y;
        bool second, third;
    };
    // 100 is beyond threshold2 at 0 but short of threshold1 at 200, and no header appears. 300 is
    // beyond both, and then only the third header shows.
    for (const Case c : {Case{100, false, false}, Case{300, false, true}}) {
        // Both headers are switched off for each case, so whatever is active afterwards was turned
        // on by this one call.
        headers->secondHeader->setActive(false);
        headers->thirdHeader->setActive(false);
        headers->content->transform()->setPosition({0, c.y, 0});
        headers->CheckYPositionIAP();
        EXPECT_EQ(headers->secondHeader->activeSelf(), c.second) << c.y;
        EXPECT_EQ(headers->thirdHeader->activeSelf(), c.third) << c.y;
    }
    // The content still stands at 300 from the last case, which left the second header off. The
    // plain check turns it on there, where the IAP check chose the third.
    headers->CheckYPosition();
    EXPECT_TRUE(headers->secondHeader->activeSelf());
}

TEST_F(MenusTest, ThePagerCentresSnapsAndSurvivesHavingNoPages) {
    ASSERT_TRUE(boot());
    engine::GameObject* layer = engine::GameObject::create("Layer");
    auto* pager = layer->addComponent<ZXScrollPage>();
    for (int i = 0; i < 4; ++i)
        pager->selectableObjects.emplace_back(
            engine::GameObject::create("Page", layer->transform())->transform());
    // Declared before the connection, so it is destroyed after it and the callback never writes to
    // a dead vector.
    std::vector<int> nearest;
    engine::ScopedConnection c =
        pager->nearestObjectChanged.connect([&](engine::Transform*, int i) { nearest.push_back(i); });
    // The pager spaces its pages itself within these frames: page 3 ends up at 3 * 2.8 = 8.4.
    harness->step(20);
    EXPECT_FLOAT_EQ(pager->selectableObjects[3]->localPosition().x, 3 * 2.8f);
    // Without animation the layer jumps at once, with no frame in between. It moves against the
    // page's offset, to -(2 * 2.8), which brings page 2 to the centre.
    pager->MoveToIndex(2, false);
    EXPECT_FLOAT_EQ(layer->transform()->localPosition().x, -5.6f);
    harness->step(1);
    // The signal comes with the next frame. The list holds only the 2, so resting on page 0 during
    // the first 20 frames announced nothing.
    EXPECT_EQ(nearest, std::vector<int>{2});
    pager->MoveToIndex(0, true);
    // Half a second is 30 frames at 60 a second, which leaves 10 to spare.
    harness->step(40); // the 0.5 s snap
    EXPECT_FLOAT_EQ(layer->transform()->localPosition().x, 0.0f);
    // Only the last entry is checked, because the animated move may pass page 1 and announce it on
    // the way.
    EXPECT_EQ(nearest.back(), 0);

    engine::GameObject* empty = engine::GameObject::create("Empty");
    auto* none = empty->addComponent<ZXScrollPage>();
    none->MoveToIndex(1, true);
    harness->step(20);
    // -1 stands for no page, so a caller must test for it before using the result as an index.
    EXPECT_EQ(none->FindClosestObjectIndex(), -1);
}

TEST_F(MenusTest, GridFitAndColorChangeWithAndWithoutChildren) {
    ASSERT_TRUE(boot());
    engine::Widget* gridWidget =
        engine::createWidget("Grid", MenuStyle::ScreenRoot("Holder", nullptr)->transform(), {300, 200});
    auto* grid = gridWidget->gameObject()->addComponent<engine::GridLayout>();
    grid->constraint = engine::GridConstraint::FixedRowCount;
    grid->constraintCount = 2;
    auto* fit = gridWidget->gameObject()->addComponent<GridFit>();
    fit->grid = grid;
    fit->rectTransform = gridWidget;
    harness->step(1); // no children: nothing changes
    EXPECT_EQ(grid->cellSize, engine::Vec2(100, 100));
    // Five cells on two fixed rows need three columns, the last of them half filled. The
    // children's own 10 by 10 size plays no part in the result.
    for (int i = 0; i < 5; ++i)
        engine::createWidget("Cell", gridWidget->transform(), {10, 10});
    harness->step(1);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 100.0f); // three columns of 300 / 3; rows of 200 / 2
    EXPECT_FLOAT_EQ(grid->cellSize.y, 100.0f);

    // With neither sprites nor colours there is nothing to cycle through, and the index must stay
    // where it began.
    auto* noColours = engine::GameObject::create("NoColours")->addComponent<ColorChange>();
    harness->step(2);
    EXPECT_EQ(noColours->colourIndex, 0);
    engine::Widget* sprite = engine::createWidget("Sprite", gridWidget->transform(), {10, 10});
    auto* cycle = engine::GameObject::create("Cycle")->addComponent<ColorChange>();
    cycle->sprites.emplace_back(sprite);
    cycle->allowedColours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    harness->step(1);
    EXPECT_EQ(cycle->colourIndex, 1); // the first cycle goes to the second colour
    // 61 frames is one more than a second at 60 a second, and each such wait moves the index by
    // exactly one. From 2, the last of three colours, the next wait wraps round to 0.
    harness->step(61);
    EXPECT_EQ(cycle->colourIndex, 2);
    harness->step(61);
    EXPECT_EQ(cycle->colourIndex, 0);
}
