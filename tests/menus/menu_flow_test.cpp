// The game as a player meets it: boot to the main menu, play, the options' sound switch, the back key
// through the main menu's order, and the more-games button offline.
#include "menus_fixture.h"

#include "menus/menu_main2.h"
#include "menus/menu_options.h"

#include "player/sound/audio_manager.h"

#include "engine/core/game_object.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"

namespace {

// Plays the game through the UI driver and simulated keys in a headless harness, then reads back
// the menu stack, widget visibility, analytics, save data and static game state. The fixture's
// scene callback reads tutorialDone, play and extra while it builds the scene, so a case sets them
// before boot(), and manager() and top() work only after it. A click advances one frame and a key
// three, so settle() follows where a slide or scale must end first. Counts of 1 from the helper
// also catch a press logged twice.
int events(engine::HeadlessHarness& h, const char* name, const char* button) {
    int n = 0;
    for (const auto& e : h.analytics().events())
        n += e.name == name && e.text("ButtonClicked") == button;
    return n;
}

} // namespace

TEST_F(MenusTest, BootsToTheMainMenuWithOnlyWhatTheTutorialAllows) {
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "tutorial done" : "first launch");
        tutorialDone = done;
        // Each pass gets a fresh harness, and the scene callback writes the flag into the save
        // before it builds the menus, so both states can be tried in one case.
        ASSERT_TRUE(boot());
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->gameObject()->name(), "MenuMain2");
        EXPECT_EQ(manager().MenuStack.size(), 1u);
        EXPECT_EQ(harness->analytics().currentScreen(), "Main_Menu2");
        engine::UiDriver ui;
        settle();
        EXPECT_TRUE(ui.reachable("MenuMain2/bottomPanel/playBtn"))
            << ui.reachable("MenuMain2/bottomPanel/playBtn").message;
        EXPECT_TRUE(ui.active("MenuMain2//Settings"));
        // The shield button and the top bar follow the tutorial flag: both hidden on a first
        // launch, both shown once it is done. Play and Settings show in either pass.
        EXPECT_EQ(ui.active("MenuMain2//shieldBtn"), done);
        EXPECT_EQ(ui.active("MenuTopBar"), done);
        // Screens of later pieces are not in the game yet: their buttons stay hidden either way.
        for (const char* later :
             {"MenuMain2//Daily", "MenuMain2//Characters", "MenuMain2//Shop", "MenuMain2//SpinWheel",
              "MenuMain2//moreGamesButton", "MenuMain2//eventBtn"})
            EXPECT_FALSE(ui.active(later)) << later;
        EXPECT_FALSE(ui.active("MenuOptions"));
        EXPECT_FALSE(ui.active("ZXMsgBox/PanelParent"));
        EXPECT_EQ(TempData::GameState, GameState::MainMenu);
    }
}

TEST_F(MenusTest, ALaterScreenShowsItsButtonAndOpensThroughTheManager) {
    StubScreen* shop = nullptr;
    // Filling the manager's Shop slot is what makes the main menu show its Shop button. The
    // callback runs inside boot(), so the pointer is set only once boot() returns.
    extra = [&](const MenuScene& scene) { shop = addStub(scene, "MenuShop", MenuSlot::Shop); };
    ASSERT_TRUE(boot());
    settle();
    EXPECT_TRUE(active("MenuMain2//Shop"));
    EXPECT_FALSE(active("MenuShop"));
    ASSERT_TRUE(click("MenuMain2//Shop"));
    EXPECT_EQ(top(), manager().m_MenuMain2.get()); // the slide-out runs first
    settle();
    EXPECT_EQ(top(), shop);
    EXPECT_TRUE(active("MenuShop"));
    EXPECT_TRUE(active("BG"));
    EXPECT_FALSE(active("MenuMain2"));
    EXPECT_EQ(events(*harness, "MainMenuButtons", "Shop"), 1);
    // The shop has no back handling of its own: the base pops it and the main menu shows again, whole.
    key(engine::Key::Escape);
    EXPECT_EQ(top(), manager().m_MenuMain2.get());
    settle();
    engine::UiDriver ui;
    EXPECT_TRUE(ui.reachable("MenuMain2/bottomPanel/playBtn"));
    EXPECT_FLOAT_EQ(ui.alpha("MenuMain2/bottomPanel/playBtn"), 1.0f);
}

TEST_F(MenusTest, PlayStartsARunWithTheHudSlotEmpty) {
    ASSERT_TRUE(boot());
    settle();
    ASSERT_TRUE(click("MenuMain2/bottomPanel/playBtn"));
    // No settle() here: the click's own frame plus these two are enough for the run to start, even
    // with no HUD screen registered.
    harness->step(2);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(events(*harness, "MainMenuButtons", "Race"), 1);
    EXPECT_FALSE(TempData::IsPaused);
}

TEST_F(MenusTest, ThePlayFlagStartsARunThroughPlayGame) {
    play = true;
    ASSERT_TRUE(boot());
    // The flag reaches BuildMenus through MenusOptions, so the two frames boot() steps are enough
    // to be in a run without a click.
    EXPECT_EQ(TempData::GameState, GameState::Playing);
}

TEST_F(MenusTest, TheSoundSwitchMutesAllStoresAndComesBackAfterARestart) {
    ASSERT_TRUE(boot());
    settle();
    ASSERT_TRUE(click("MenuMain2//Settings"));
    // These frames cover the main menu's slide-out. The options window starts to scale in only
    // afterwards, so it is on top here but not ready for presses until the second settle().
    settle();
    ASSERT_EQ(top(), manager().m_MenuSettings.get());
    // While the window scales in, its buttons ignore presses.
    ASSERT_TRUE(click("MenuOptions//SoundToggleOn"));
    // The click above succeeds even though the button ignores it, so the mute flag is what shows
    // that nothing happened.
    EXPECT_FALSE(AudioManager::MusicMuted);
    settle();
    EXPECT_EQ(harness->analytics().currentScreen(), "Options");
    EXPECT_TRUE(active("MenuOptions//SoundOnGO"));
    EXPECT_FALSE(active("MenuOptions//SoundOffGO"));
    // The toggles are named after the state they show: SoundToggleOn is there while sound is on,
    // and pressing it mutes.
    ASSERT_TRUE(click("MenuOptions//SoundToggleOn"));
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_TRUE(active("MenuOptions//SoundOffGO"));
    EXPECT_FALSE(active("MenuOptions//SoundOnGO"));

    // A restart of the scene re-applies the stored switch.
    AudioManager::MusicMuted = AudioManager::SFXMuted = false;
    ASSERT_TRUE(harness->engine().loadSceneNow("main"));
    harness->step(2);
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_TRUE(AudioManager::SFXMuted);
    // Opened directly, the window has no slide-out before it, so one settle() is enough for its
    // buttons to answer.
    manager().DisplaySettingsMenu();
    settle();
    EXPECT_TRUE(active("MenuOptions//SoundOffGO"));
    // Closing goes back to the main menu; unmuting stores the other way.
    ASSERT_TRUE(click("MenuOptions//SoundToggleOff"));
    EXPECT_FALSE(AudioManager::MusicMuted);
    settle();
    ASSERT_TRUE(click("MenuOptions//CloseButton"));
    EXPECT_EQ(top(), manager().m_MenuMain2.get());
}

TEST_F(MenusTest, TheBackKeyGoesThroughBoxShieldWindowQuitPopupAndQuits) {
    ASSERT_TRUE(boot());
    settle();
    // A box on screen takes the key, and only the box: the quit popup stays closed.
    int answers = 0;
    ZXMsgBox::Show("Note", "Hello", ZXMsgBoxType::OK,
                   [&](ZXMsgBoxResponse r) { answers += r == ZXMsgBoxResponse::OK; });
    harness->step(1);
    ASSERT_TRUE(ZXMsgBox::IsShowingDialog());
    key(engine::Key::Escape);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());
    EXPECT_FALSE(active("MenuMain2/quitPopupGO"));

    ASSERT_TRUE(click("MenuMain2//shieldBtn"));
    EXPECT_TRUE(active("MenuMain2/shieldWindow"));
    key(engine::Key::Escape);
    EXPECT_FALSE(active("MenuMain2/shieldWindow"));
    EXPECT_FALSE(active("MenuMain2/quitPopupGO"));

    key(engine::Key::P);
    EXPECT_TRUE(active("MenuMain2/quitPopupGO"));
    EXPECT_FALSE(engine::App::quitRequested());
    // Shift+P leaves for the editor; it is not the back key.
    key(engine::Key::P, true);
    // The quit popup is already open, so a Shift+P taken for the back key would have quit the game
    // here.
    EXPECT_FALSE(engine::App::quitRequested());
    settle();
    ASSERT_TRUE(click("MenuMain2//closeQuitBtn"));
    EXPECT_FALSE(active("MenuMain2/quitPopupGO"));
    // With the popup closed again, quitting takes two presses: the first opens it, the second
    // confirms.
    key(engine::Key::Escape);
    key(engine::Key::Escape);
    EXPECT_TRUE(engine::App::quitRequested());
    EXPECT_EQ(MenuServices::Recorded().quits, 1);
}

TEST_F(MenusTest, MoreGamesOfflineShowsTheOfflineBox) {
    extra = [](const MenuScene& scene) { addStub(scene, "MossfenMoreGamesManager", MenuSlot::MoreGames); };
    ASSERT_TRUE(boot());
    settle();
    engine::Reachability::setTestOverride(false);
    ASSERT_TRUE(click("MenuMain2//moreGamesButton"));
    harness->step(1);
    ASSERT_TRUE(ZXMsgBox::IsShowingDialog());
    engine::UiDriver ui;
    EXPECT_EQ(ui.text("ZXMsgBox//MainTextLabel"), "Please connect your device to the internet to continue");
    EXPECT_EQ(ZXMsgBox::_Instance->CurrentMessage()->Title, "YOU ARE OFFLINE");
    EXPECT_EQ(top(), manager().m_MenuMain2.get());
    EXPECT_EQ(events(*harness, "MainMenuButtons", "MoreGames"), 1);
    settle();
    ASSERT_TRUE(click("ZXMsgBox//ButtonOk"));
    EXPECT_FALSE(ZXMsgBox::IsShowingDialog());

    engine::Reachability::setTestOverride(true);
    ASSERT_TRUE(click("MenuMain2//moreGamesButton"));
    // Online, the screen is on top one frame after the click; unlike the shop, it waits for no
    // slide-out.
    EXPECT_EQ(top(), manager().m_MoreGames.get());
}

TEST_F(MenusTest, TheShieldWindowSellsForCoinsOrClosesShort) {
    ASSERT_TRUE(boot());
    settle();
    struct Case {
        int coins, shieldsAfter, coinsAfter;
    };
    const int price = SaveData::RainbowShieldPrice;
    // One coin short buys nothing and leaves the coins as they were; the exact price gives one
    // shield and leaves 0.
    for (const Case c : {Case{price - 1, 0, price - 1}, Case{price, 1, 0}}) {
        SaveData::SetHelmet(0);
        SaveData::SetCoins(c.coins);
        ASSERT_TRUE(click("MenuMain2//shieldBtn"));
        settle();
        ASSERT_TRUE(click("MenuMain2//buyShieldBtn"));
        EXPECT_EQ(SaveData::Helmet(), c.shieldsAfter);
        EXPECT_EQ(SaveData::Coins(), c.coinsAfter);
        // The window closes on a refused purchase too, which lets the next pass open it again from
        // the button.
        EXPECT_FALSE(active("MenuMain2/shieldWindow"));
    }
    engine::UiDriver ui;
    EXPECT_EQ(ui.text("MenuMain2//shieldTxt"), "1");
}

// The options' links open the publisher's addresses from the settings through the URL opener; an address
// the opener refuses opens nothing.
TEST_F(MenusTest, TheOptionsLinksOpenTheSettingsAddresses) {
    ASSERT_TRUE(boot());
    engine::Settings::setTestValue(engine::settings::TermsUrl, "https://publisher.example/tos");
    engine::Settings::setTestValue(engine::settings::PrivacyUrl, "javascript:alert(1)");
    settle();
    ASSERT_TRUE(click("MenuMain2//Settings"));
    settle();
    settle(); // past the window's scale-in, while its buttons ignore presses
    const auto& opened = harness->services().urls->opened();
    const size_t before = opened.size();
    ASSERT_TRUE(click("MenuOptions//TermsBtn"));
    EXPECT_EQ(MenuServices::Recorded().lastURL, "https://publisher.example/tos");
    ASSERT_EQ(opened.size(), before + 1);
    EXPECT_EQ(opened.back(), "https://publisher.example/tos");
    MenuServices::OpenURL(MenuServices::PrivacyURL());
    // The refused address adds nothing to the list, though MenuServices still records it as the
    // last one asked for.
    EXPECT_EQ(opened.size(), before + 1);
    EXPECT_EQ(MenuServices::Recorded().lastURL, "javascript:alert(1)");
    engine::Settings::setTestValue(engine::settings::TermsUrl, std::nullopt);
    engine::Settings::setTestValue(engine::settings::PrivacyUrl, std::nullopt);
}
