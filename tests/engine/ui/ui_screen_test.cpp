// A screen built in code: clicks by path and through the frame loop, refusals with their reasons,
// press-and-hold released elsewhere, draw order and blockers.
#include "engine/input/input.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The zero initialisers matter: SetUp resets all three tallies with g_play = {}.
struct Counts {
    int press = 0, release = 0, click = 0;
};

// Counts the frames in which raw touches are still visible to game code. It sits outside the
// Canvas, so it shows that a tap taken by the UI is not removed from Input.
struct TouchProbe : Component {
    int touchFrames = 0;
    void Update() override { touchFrames += Input::touchCount() > 0 ? 1 : 0; }
};

Counts g_play;
// -1 lies outside the slider's range of 0 to 10, so finding it unchanged means onValueChanged was
// not raised.
float g_sliderValue = -1;

// The position is local to the parent. The listeners keep the counts pointer, so the counts must
// outlive the button, which a global does; with null no listener is connected.
Button* addButton(const char* name, Transform* parent, Vec2 pos, Counts* counts = nullptr) {
    Widget* w = createWidget(name, parent, {200, 80});
    w->transform()->setLocalPosition({pos.x, pos.y, 0});
    Button* b = w->gameObject()->addComponent<Button>();
    if (counts) {
        b->onPress.connect([counts] { ++counts->press; });
        b->onRelease.connect([counts] { ++counts->release; });
        b->onClick.connect([counts] { ++counts->click; });
    }
    return b;
}

// Canvas/MenuTest: a panel filling the screen, PlayButton (with a caption label) that writes the Status
// label, a Blocker over HiddenButton, an inactive OffButton, a DisabledButton and a Volume slider.
void buildScreen(Scene&) {
    GameObject::create("Probe")->addComponent<TouchProbe>();
    GameObject* root = GameObject::create("Canvas");
    root->addComponent<Canvas>();
    Widget* screen = createWidget("MenuTest", root->transform(), {640, 1133});
    Widget* panel = createWidget("Panel", screen->transform(), {640, 1133});
    panel->setColor({0.1f, 0.1f, 0.2f, 1});

    GameObject* status = GameObject::create("Status", screen->transform());
    status->addComponent<Label>()->setText("ready");
    status->transform()->setLocalPosition({0, 400, 0});

    Button* play = addButton("PlayButton", screen->transform(), {0, 200}, &g_play);
    // A second click listener next to the counter. It looks the label up by its full path when the
    // click arrives, so renaming Canvas, MenuTest or Status breaks it.
    play->onClick.connect([] { findObject("Canvas/MenuTest/Status")->getComponent<Label>()->setText("played"); });
    GameObject::create("Caption", play->transform())->addComponent<Label>()->setText("Play");

    // Must be created before Blocker: at equal depth the later sibling is on top. Blocker's
    // 300x120 covers the whole 200x80 button, so no point of it is reachable.
    addButton("HiddenButton", screen->transform(), {0, 0});
    Widget* blocker = createWidget("Blocker", screen->transform(), {300, 120});
    blocker->setColor(Color::clear()); // invisible, yet it takes the pointer
    addButton("OffButton", screen->transform(), {0, -150})->gameObject()->setActive(false);
    addButton("DisabledButton", screen->transform(), {0, -250})->setInteractable(false);

    Widget* volume = createWidget("Volume", screen->transform(), {400, 40});
    volume->transform()->setLocalPosition({0, -400, 0});
    Slider* s = volume->gameObject()->addComponent<Slider>();
    s->setRange(0, 10);
    s->onValueChanged.connect([](float v) { g_sliderValue = v; });
}

class UiScreen : public ::testing::Test {
protected:
    // Resets the globals that outlive a test, then builds the harness without booting it, which
    // leaves a test room to queue touches first.
    void SetUp() override {
        g_play = {};
        g_sliderValue = -1;
        SceneManager::registerScene("ui_screen", buildScreen);
        HarnessOptions o;
        o.screenWidth = 640;
        o.screenHeight = 1133;
        h = std::make_unique<HeadlessHarness>(o); // the harness runs the UI's pointer itself
    }
    // Runs the scene builder through the harness, then makes the driver. Tests with scripted
    // touches queue them on h before this call.
    void boot() {
        ASSERT_TRUE(h->boot("ui_screen"));
        ui = std::make_unique<UiDriver>();
    }
    std::unique_ptr<HeadlessHarness> h;
    // Declared after h, so it is destroyed first, while the harness still exists.
    std::unique_ptr<UiDriver> ui;
};

TEST_F(UiScreen, ClickByPathChangesLabelOnceAndPassesThroughItsCaption) {
    boot();
    EXPECT_EQ(ui->text("MenuTest/Status"), "ready");
    // No frame is stepped between the click and the checks: the driver delivers press, release and
    // click before it returns.
    UiResult r = ui->click("MenuTest/PlayButton");
    ASSERT_TRUE(r) << r.message;
    EXPECT_EQ(ui->text("MenuTest/Status"), "played");
    EXPECT_EQ(g_play.press, 1);
    EXPECT_EQ(g_play.release, 1);
    EXPECT_EQ(g_play.click, 1);
    // The caption is text, not a target: a press on it reaches the button.
    r = ui->click("MenuTest/PlayButton/Caption");
    EXPECT_TRUE(r) << r.message;
    EXPECT_EQ(g_play.click, 2);
}

TEST_F(UiScreen, TapThroughTheFrameLoopClicksAndLeavesTheRawTouch) {
    // Screen and canvas are the same size here, so the button's centre is (320, 566.5 + 200).
    h->input().tap(3, {320, 766}).tap(8, {10, 10});
    boot();
    h->step(12);
    EXPECT_EQ(g_play.click, 1);
    EXPECT_EQ(g_play.release, 1);
    EXPECT_EQ(ui->text("MenuTest/Status"), "played");
    EXPECT_GE(findObject("Probe")->getComponent<TouchProbe>()->touchFrames, 2);
}

TEST_F(UiScreen, RefusesWithItsReason) {
    boot();
    // Each reason is only a part of the message, searched for with find, so the wording around it
    // may change.
    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"MenuTest/HiddenButton", "covered by 'Canvas/MenuTest/Blocker'"},
        {"MenuTest/OffButton", "is inactive"},
        {"MenuTest/DisabledButton", "is disabled"},
        {"MenuTest/NoSuchButton", "no object at"},
    };
    for (const auto& c : cases) {
        UiResult r = ui->click(c.path);
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.path << ": " << r.message;
    }
    EXPECT_FALSE(ui->active("MenuTest/OffButton"));
    // A refused click must not leave the pointer held down, or the next press would start from a
    // wrong state.
    EXPECT_FALSE(h->engine().system<UiSystem>()->events().isDown());
}

TEST_F(UiScreen, HoldThenReleaseElsewhereGivesPressAndReleaseButNoClick) {
    boot();
    ASSERT_TRUE(ui->press("MenuTest/PlayButton"));
    EXPECT_TRUE(findObject("Canvas/MenuTest/PlayButton")->getComponent<Button>()->isPressed());
    // (5, 5) is far outside the button. The release goes to the widget that took the press, but a
    // click needs the pointer to be still over it.
    ui->releaseAt({5, 5});
    EXPECT_EQ(g_play.press, 1);
    EXPECT_EQ(g_play.release, 1);
    EXPECT_EQ(g_play.click, 0);
    EXPECT_EQ(ui->text("MenuTest/Status"), "ready");

    // Deactivated while held: the release still reaches it, the click does not.
    ASSERT_TRUE(ui->press("MenuTest/PlayButton"));
    findObject("Canvas/MenuTest/PlayButton")->setActive(false);
    // Releases at the button's own position, so only its being inactive can hold the click back.
    // The counts carry on from the first half: release goes from 1 to 2.
    ui->releaseAt(ui->position("MenuTest/PlayButton"));
    EXPECT_EQ(g_play.release, 2);
    EXPECT_EQ(g_play.click, 0);
}

TEST_F(UiScreen, HeldPressIgnoresSecondFinger) {
    // Finger 1 goes down and up over the button while finger 0 holds it. Were its release taken
    // for the holder's, a click would be counted; finger 0 itself lifts at (5, 5), off the button.
    h->input().touchDown(3, 0, {320, 766}).touchDown(4, 1, {320, 766}).touchUp(5, 1, {320, 766});
    h->input().touchUp(7, 0, {5, 5});
    boot();
    h->step(10);
    EXPECT_EQ(g_play.press, 1);
    EXPECT_EQ(g_play.click, 0);
    EXPECT_EQ(g_play.release, 1);
}

TEST_F(UiScreen, SliderFollowsTheDragAndClamps) {
    boot();
    ASSERT_TRUE(ui->press("MenuTest/Volume"));
    const UiRect r = ui->widget("MenuTest/Volume")->screenRect();
    // A quarter along the width maps to 0 + 0.25 * (10 - 0) = 2.5.
    ui->dragTo({r.min.x + r.size.x * 0.25f, r.center().y});
    EXPECT_FLOAT_EQ(g_sliderValue, 2.5f);
    ui->dragTo({r.max().x + 500, r.center().y}); // dragged past the end
    EXPECT_FLOAT_EQ(g_sliderValue, 10.0f);
    ui->releaseAt({0, 0});
    Slider* s = ui->find("MenuTest/Volume")->getComponent<Slider>();
    s->setWholeNumbers(true);
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3.0f);
    // Back to the sentinel, since the drag and the rounding to 3 have already raised changes.
    g_sliderValue = -1;
    s->setValue(3.2f); // rounds to the same value: no change raised
    EXPECT_FLOAT_EQ(g_sliderValue, -1);
}

TEST_F(UiScreen, DepthThenHierarchyOrderDecidesTheTopWidget) {
    boot();
    Widget* hidden = ui->widget("MenuTest/HiddenButton");
    Widget* blocker = ui->widget("MenuTest/Blocker");
    UiEvents& events = h->engine().system<UiSystem>()->events();
    // Both widgets contain this point, so each raycast below is decided by order, depth or state
    // and not by position.
    const Vec2 c = hidden->screenCenter();
    EXPECT_EQ(events.raycast(c), blocker); // later in the hierarchy
    hidden->setDepth(1);
    EXPECT_EQ(events.raycast(c), hidden); // deeper wins over order
    EXPECT_TRUE(ui->click("MenuTest/HiddenButton"));
    // Depth goes back to 0 so that the next clicks succeed only because the blocker gives way.
    hidden->setDepth(0);
    blocker->setRaycastTarget(false);
    EXPECT_TRUE(ui->click("MenuTest/HiddenButton"));
    // Made a target again, so that the last click depends on the inactive state alone.
    blocker->setRaycastTarget(true);
    blocker->gameObject()->setActive(false);
    EXPECT_TRUE(ui->click("MenuTest/HiddenButton"));
}

} // namespace
