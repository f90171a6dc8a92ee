// The framework's rules: the stack, the placeholders of later screens, the message box queue, the
// spending checks, focus, the screen scale and the options' mail.
#include "menus_fixture.h"

#include "menus/menu_options.h"
#include "menus/menu_style.h"

#include "foundation/drawing_settings.h"
#include "track/run/run_controller.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

// Checks the rules behind the menus by calling the manager, the message box and the drawing
// settings directly, mostly without clicks. Stub screens count how often Show runs, and a
// LogCapture opened after boot() lets the helper count the messages that contain a fragment.
// Several cases repeat a call, because showing, pausing or warning only once is the rule under
// test. Game state, pause flag and currencies are shared statics, so cases set them by hand and
// the fixture resets the game's statics around each test that uses it.
int mentions(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& m : log.messages())
        n += m.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace

TEST_F(MenusTest, TheStackPushesPopsAndRefusesWhatItCannotDo) {
    StubScreen *a = nullptr, *b = nullptr;
    extra = [&](const MenuScene& scene) {
        a = addStub(scene, "ScreenA");
        b = addStub(scene, "ScreenB");
    };
    ASSERT_TRUE(boot());
    NMenuManager& m = manager();
    IMenu* main = m.m_MenuMain2.get();

    m.PushMenu(a);
    m.PushMenu(a); // already on top: not pushed or shown again
    EXPECT_EQ(m.MenuStack.size(), 2u);
    EXPECT_EQ(a->shows, 1);
    EXPECT_FALSE(main->IsPanelShowing());
    m.PushMenu(b);
    EXPECT_FALSE(a->IsPanelShowing());
    // A pop uncovers a and runs its whole Show again.
    m.PopMenu();
    EXPECT_TRUE(a->IsPanelShowing());
    EXPECT_EQ(a->shows, 2);
    // Pop without showing: the caller pushes the next one itself (the end of a run).
    m.PopMenu(false);
    // The stack now holds main alone, yet main stays hidden: a pop without showing leaves no
    // screen visible.
    EXPECT_FALSE(a->IsPanelShowing());
    EXPECT_FALSE(main->IsPanelShowing());
    EXPECT_EQ(m.PeekMenu(), main);
    m.PushMenu(a);
    m.ClearToMainMenu();
    EXPECT_EQ(m.MenuStack.size(), 1u);
    EXPECT_EQ(m.PeekMenu(), main);
    EXPECT_FALSE(a->IsPanelShowing());
    // Main had been hidden since the first push, so clearing must show it as well as drop what
    // lies above it.
    EXPECT_TRUE(main->IsPanelShowing());

    // An empty stack: peek and pop are safe.
    m.MenuStack.clear();
    EXPECT_EQ(m.PeekMenu(), nullptr);
    m.PopMenu();
    m.PopMenu(false);
    // Popping an empty stack is not the same as popping the last screen: only the latter, below,
    // asks to quit.
    EXPECT_FALSE(engine::App::quitRequested());
    // Popping the last screen quits.
    m.PushMenu(main);
    m.PopMenu();
    EXPECT_TRUE(engine::App::quitRequested());
}

TEST_F(MenusTest, ScreensOfLaterPiecesLogOnceAndDoNothing) {
    ASSERT_TRUE(boot());
    NMenuManager& m = manager();
    engine::LogCapture log;
    const size_t before = m.MenuStack.size();
    for (int i = 0; i < 2; ++i) {
        m.DisplayShopMenu();
        m.DisplayPauseMenu();
        m.OpenResurrectionMenu();
        m.DisplayNotEnoughGemsMenu(10);
        m.DisplayMoreCoinsMenu(); // not provided by the manager at all
    }
    EXPECT_EQ(m.MenuStack.size(), before);
    // With no pause screen to show, the game must not be paused either, since the player would
    // have nothing to resume it from.
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_FALSE(m.morePopupOpen);
    EXPECT_EQ(mentions(log, "DisplayShopMenu"), 1);
    EXPECT_EQ(mentions(log, "DisplayPauseMenu"), 1);
    EXPECT_EQ(mentions(log, "IMenuManager: DisplayMoreCoinsMenu Not Implemented"), 1);
}

// A scene that lost its run controller: starting, restarting and ending a run each say so once, and ending
// still takes the menus back to the main menu.
TEST_F(MenusTest, RunCallsWithoutARunControllerWarnOnceEach) {
    ASSERT_TRUE(boot());
    csTibbetRun* run = csTibbetRun::Instance;
    ASSERT_TRUE(run);
    engine::destroy(run->gameObject());
    harness->step(1);
    ASSERT_FALSE(csTibbetRun::Instance);
    NMenuManager& m = manager();
    engine::LogCapture log;
    // Set by hand, so that the MainMenu state checked below must come from EndGame and not from
    // boot.
    TempData::GameState = GameState::Playing;
    for (int i = 0; i < 2; ++i) {
        m.PlayGame();
        m.RestartGame();
        m.EndGame();
    }
    EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    EXPECT_EQ(mentions(log, "PlayGame: there is no run controller"), 1);
    EXPECT_EQ(mentions(log, "RestartGame: there is no run controller"), 1);
    EXPECT_EQ(mentions(log, "EndGame: there is no run controller"), 1);
}

TEST_F(MenusTest, LosingFocusDuringPlayPausesOnce) {
    StubScreen* pause = nullptr;
    extra = [&](const MenuScene& scene) { pause = addStub(scene, "MenuPause", MenuSlot::Pause); };
    ASSERT_TRUE(boot());
    NMenuManager& m = manager();
    m.OnApplicationFocus(false); // in the menus: nothing
    EXPECT_EQ(pause->shows, 0);
    TempData::GameState = GameState::Playing;
    m.OnApplicationFocus(false);
    m.OnApplicationFocus(false);
    EXPECT_EQ(pause->shows, 1);
    EXPECT_TRUE(TempData::IsPaused);
    m.OnApplicationFocus(true);
    // Focus coming back lifts the pause flag but leaves the pause screen on top of the stack.
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_EQ(m.PeekMenu(), pause);
}

TEST_F(MenusTest, SpendingNeedsTheWholePriceAndRefusesNegativeAmounts) {
    ASSERT_TRUE(boot());
    using R = NMenuManager::PurchaseResult;
    struct Case {
        int coins, price;
        R result;
        int after;
    };
    // Having exactly the price is enough. A price of -20 is refused because taking it away would
    // raise 50 coins to 70; a price of 0 succeeds and changes nothing.
    for (const Case c : {Case{100, 100, R::HAS_ENOUGH_GOLD, 0}, Case{99, 100, R::NO_CURRENCY, 99},
                         Case{50, -20, R::NO_CURRENCY, 50}, Case{50, 0, R::HAS_ENOUGH_GOLD, 50}}) {
        SaveData::SetCoins(c.coins);
        EXPECT_EQ(manager().CanSpendAmountAndPurchase(c.price), c.result) << c.coins << " for " << c.price;
        EXPECT_EQ(SaveData::Coins(), c.after);
    }
    SaveData::SetGems(5);
    EXPECT_EQ(manager().CanSpendGemAmountAndPurchase(5), R::HAS_ENOUGH_GEMS);
    EXPECT_EQ(SaveData::Gems(), 0);
}

TEST_F(MenusTest, MessageBoxesQueueInOrderAndAlwaysAnswer) {
    ASSERT_TRUE(boot());
    std::vector<std::string> answered;
    const auto record = [&](const char* who) {
        // The name is copied into the callback because record has returned long before a box is
        // answered; the list is shared by reference.
        return [&answered, who](ZXMsgBoxResponse r) {
            answered.push_back(std::string(who) + (r == ZXMsgBoxResponse::OK ? ":OK" : ":NO"));
        };
    };
    ZXMsgBox::Show("one", "First", ZXMsgBoxType::OK, record("one"));
    ZXMsgBox::Show("two", "Second", ZXMsgBoxType::YES_NO, record("two"));
    ZXMsgBox::Show("three", "Third {} %s", ZXMsgBoxType::OK, record("three"));
    harness->step(1);
    engine::UiDriver ui;
    EXPECT_EQ(ui.text("ZXMsgBox//MainTextLabel"), "First");
    EXPECT_TRUE(ui.active("ZXMsgBox//ButtonOk"));
    ASSERT_TRUE(click("ZXMsgBox//ButtonOk"));
    EXPECT_EQ(ui.text("ZXMsgBox//MainTextLabel"), "Second");
    EXPECT_FALSE(ui.active("ZXMsgBox//ButtonOk"));
    EXPECT_TRUE(ui.active("ZXMsgBox//ButtonNo"));
    key(engine::Key::Escape); // a yes/no box answers NO
    EXPECT_TRUE(ZXMsgBox::IsShowingDialog());
    EXPECT_EQ(ui.text("ZXMsgBox//MainTextLabel"), "Third {} %s"); // outside text shows as it came
    key(engine::Key::Escape);
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());
    harness->step(1);
    EXPECT_FALSE(ui.active("ZXMsgBox/PanelParent"));
    EXPECT_EQ(answered, (std::vector<std::string>{"one:OK", "two:NO", "three:OK"}));

    // The platform's "title#message" requests.
    struct Case {
        const char* request;
        const char* shown; // null: nothing shows
    };
    // The message is the part between the first and second hash, so a#b#c shows b and drops c.
    // Text with no hash opens no box.
    for (const Case c : {Case{"Hi#There", "There"}, Case{"no hash", nullptr}, Case{"a#b#c", "b"}}) {
        ZXMsgBox::_Instance->ShowOkDialogFromExternalRequest(c.request);
        harness->step(1);
        EXPECT_EQ(ZXMsgBox::IsShowingDialog(), c.shown != nullptr) << c.request;
        if (!c.shown) continue;
        EXPECT_EQ(ui.text("ZXMsgBox//MainTextLabel"), c.shown);
        // Answers the box so that the next request starts with an empty queue.
        ZXMsgBox::_Instance->ButtonOk_OnClick();
    }
}

TEST_F(MenusTest, ABoxThatCannotShowAnswersTheSafeReplyAtOnce) {
    std::vector<ZXMsgBoxResponse> got;
    const auto take = [&](ZXMsgBoxResponse r) { got.push_back(r); };
    // No box in the scene.
    ZXMsgBox::Show("t", "m", ZXMsgBoxType::YES_NO, take);
    ZXMsgBox::Show("t", "m", ZXMsgBoxType::OK, take);
    // Both replies are here without a single frame stepped: Show answers before it returns when
    // there is no box, NO for a yes/no question and OK for an OK box.
    EXPECT_EQ(got, (std::vector<ZXMsgBoxResponse>{ZXMsgBoxResponse::NO, ZXMsgBoxResponse::OK}));
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());
    // The older front end's yes/no box never shows: it answers no.
    bool yes = true;
    ZXDialogBox::CreateYesNoBox("t", "m", [&](bool y) { yes = y; });
    EXPECT_FALSE(yes);

    ASSERT_TRUE(boot());
    // The yes/no box would not use this button, but one part gone is enough to make the whole box
    // answer at once.
    ZXMsgBox::_Instance->ButtonOk = nullptr; // a box with a missing part
    got.clear();
    ZXMsgBox::Show("t", "m", ZXMsgBoxType::YES_NO, take);
    EXPECT_EQ(got, std::vector<ZXMsgBoxResponse>{ZXMsgBoxResponse::NO});
    harness->step(1);
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());
}

TEST(DrawingSettingsTest, ScalesAgainstTheDesignSize) {
    struct Case {
        int w, h;
        float width, height, scale;
    };
    // The design size is 640 by 960. At 750 by 1334, 750/640 gives 1.171875 and 1334/960 about
    // 1.39; the scale equals the width ratio, the smaller of the two in both larger cases.
    for (const Case c : {Case{640, 960, 1, 1, 1}, Case{750, 1334, 1.171875f, 1334.0f / 960, 1.171875f},
                         Case{1080, 1920, 1.6875f, 2.0f, 1.6875f}}) {
        engine::App::setScreenSize(c.w, c.h);
        DrawingSettings::DetectDimensions();
        EXPECT_FLOAT_EQ(DrawingSettings::WidthMultiplier(), c.width);
        EXPECT_FLOAT_EQ(DrawingSettings::HeightMultiplier(), c.height);
        EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier(), c.scale);
    }
    // Reset goes back to 1 although the screen is still 1080 by 1920, so no scale carries into
    // another test.
    DrawingSettings::Reset();
    EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier(), 1.0f);
}

TEST(MenuOptionsTest, TheFeedbackMailEscapesSpacesAsPercentTwenty) {
    EXPECT_EQ(MenuOptions::MyEscapeURL("What I think of Tibbet Run"), "What%20I%20think%20of%20Tibbet%20Run");
    // A literal plus becomes %2B, the ampersand %26 and the newline %0A, so none can be read as a
    // separator or a space.
    EXPECT_EQ(MenuOptions::MyEscapeURL("a+b&c\n"), "a%2Bb%26c%0A");
    const std::string url = MenuOptions::FeedbackMailURL();
    EXPECT_TRUE(url.starts_with("mailto:")) << url;
    EXPECT_NE(url.find("?subject=What%20I%20think%20of%20"), std::string::npos) << url;
    EXPECT_NE(url.find("&body=%0A%0A%0A%0A%0A%0A%0Amodel%3A"), std::string::npos) << url;
    // Mail programs take a plus in a mailto address literally, so spaces must arrive as %20.
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
}
