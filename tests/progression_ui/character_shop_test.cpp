// The character page, its hat and feeding panels and the coin shop through the UI driver, on a store kept
// in a file: what a player's taps buy, what the next run wears, and what a game killed right after a tap
// finds when it starts again.
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_gift_box.h"
#include "progression_ui/menu_shop.h"

#include "player/game_player.h"
#include "player/hat_controller.h"

#include "tests/progression_ui/progression_screens.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Drives the character page and the coin shop by clicking named widgets, then compares the labels,
// the save data and the running player with what the taps should have done. A test sets up its
// balance, opens a screen, steps frames so the screen can settle, and clicks. Where survival
// matters it calls killAndLaunch(), which restarts the game on the store file exactly as it stood
// at that moment. The widget pointers belong to one launch, so page() and menus() are asked again
// after a restart.
class CharacterShop : public ProgressionScreens {
protected:
    void SetUp() override {
        ProgressionScreens::SetUp();
        launch();
    }
    MenuCharacterSelect* page() {
        return static_cast<MenuCharacterSelect*>(menus().m_MenuCharacterSelect.get());
    }
    // The frames let the page finish coming in before a test clicks on it. At the 60 frames a
    // second used here, 30 frames are half a second.
    void openCharacters() {
        menus().DisplayCharacterSelect();
        harness->step(30);
    }
    void openShop() {
        menus().DisplayShopMenu();
        harness->step(5);
    }
    // Saves at once, so a kill later in the test falls back to this balance and not to an older
    // one.
    void coins(int c) {
        SaveData::SetCoins(c);
        SaveData::SaveCoins();
        SaveData::SaveAll();
    }
    // The game killed now, without its closing save, and started again on what the store file holds.
    void killAndLaunch() {
        // The copy is taken while the game still runs, so nothing written during the teardown
        // below can reach it.
        const std::string copy = path + ".killed";
        // The store is an SQLite database, whose newest commits may still be in the -wal file. The
        // three files therefore move together, or a purchase just saved would seem lost.
        for (const char* ext : {"", "-wal", "-shm"}) {
            // A test may kill the game more than once, and copy_file fails when its target exists,
            // so the copy from the last kill goes first.
            fs::remove(copy + ext);
            if (fs::exists(path + ext)) fs::copy_file(path + ext, copy + ext);
        }
        ui.reset();
        harness.reset();
        // Preferences leave the file before it is replaced; the launch below then starts on the
        // restored one.
        engine::Prefs::useMemory();
        for (const char* ext : {"", "-wal", "-shm"}) {
            // Removed even when the copy has no such file, so a side file written by the teardown
            // is not paired with the older database.
            fs::remove(path + ext);
            if (fs::exists(copy + ext)) fs::rename(copy + ext, path + ext);
        }
        launch();
    }
    // Gives an empty name when there is no player or no model, so a failed start shows as a plain
    // mismatch and not as a crash.
    std::string runnerModel() {
        GamePlayer* player = GamePlayer::m_GamePlayer;
        return player && player->m_PlayerObject ? player->m_PlayerObject->name() : std::string();
    }
    // The hat is looked up on the model the player is running with, not in the save data, so it
    // proves what is really worn. A missing player, model, controller or hat gives an empty name.
    std::string runnerHat() {
        GamePlayer* player = GamePlayer::m_GamePlayer;
        engine::GameObject* model = player ? player->m_PlayerObject.get() : nullptr;
        HatController* hats = model ? model->getComponent<HatController>() : nullptr;
        return hats && hats->CurrentHat ? hats->CurrentHat->name() : std::string();
    }
};

TEST_F(CharacterShop, ACharacterIsBoughtWithExactlyItsPriceOneCoinLessBringsTheOverlayOverThePage) {
    coins(10000);
    EXPECT_TRUE(active("MenuMain2//Characters")) << "the button shows once the page exists";
    openCharacters();
    EXPECT_EQ(text("MenuCharacterSelect//nameTxt"), "Pink Heart");
    EXPECT_FALSE(active("MenuCharacterSelect//buyBtnGO")) << "the current character has no buy button";
    // The buttons count from 1 and the saved character from 0, so Character2 is stored as 1.
    click("MenuCharacterSelect//Character2");
    EXPECT_EQ(text("MenuCharacterSelect//nameTxt"), "Dalmation");
    EXPECT_EQ(text("MenuCharacterSelect//costTxt"), "10000");
    EXPECT_TRUE(active("MenuCharacterSelect//LockedGO"));
    EXPECT_TRUE(active("MenuCharacterSelect//buyBtn/coin"));
    click("MenuCharacterSelect//buyBtn");
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);
    EXPECT_FALSE(active("MenuCharacterSelect//buyBtnGO"));
    EXPECT_TRUE(active("MenuCharacterSelect//CharTwoTick"));

    killAndLaunch();
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(SaveData::CurrentCharacter(), 1);
    EXPECT_TRUE(SaveData::CharacterTwoUnlocked());

    // One coin below the price: the purchase must leave both the balance and the lock as they
    // were.
    coins(24999);
    openCharacters();
    click("MenuCharacterSelect//Character3");
    click("MenuCharacterSelect//buyBtn");
    harness->step(40); // out and back in
    EXPECT_EQ(SaveData::Coins(), 24999);
    EXPECT_FALSE(SaveData::CharacterThreeUnlocked());
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->shownCost, 1) << "the overlay tells the shortfall";
    EXPECT_EQ(menus().PeekMenu(), page()) << "the page is back under the overlay, not left blank";
    EXPECT_TRUE(active("MenuCharacterSelect//Character1"));
    EXPECT_TRUE(page()->dogCharacter);
    // Back closes the overlay first and leaves the page as it was.
    pressBack();
    EXPECT_FALSE(menus().morePopupOpen);
    EXPECT_FALSE(active("MenuNotEnoughCoins"));
    EXPECT_EQ(menus().PeekMenu(), page());
    pressBack();
    harness->step(30);
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMain2.get());
}

TEST_F(CharacterShop, APurchaseOffersTheRatePromptOnlyToAPlayerWhoHasNotRated) {
    for (bool rated : {false, true}) {
        SCOPED_TRACE(rated);
        SaveData::SetAskedToRate(rated ? 1 : 0);
        // Each pass locks the character again and restores the coins, so the same purchase happens
        // twice and only the rated flag differs.
        SaveData::SetCharacterTwoUnlocked(false);
        SaveData::SetCurrentCharacter(0);
        coins(10000);
        launchGame(); // the whole game scene, with the platform's prompt
        harness->step(3);
        openCharacters();
        click("MenuCharacterSelect//Character2");
        click("MenuCharacterSelect//buyBtn");
        ASSERT_TRUE(SaveData::CharacterTwoUnlocked());
        harness->step(2);
        EXPECT_EQ(active("Rate1"), !rated);
        if (!rated) {
            // While the prompt is up the back key leaves the page alone.
            pressBack();
            harness->step(30);
            EXPECT_EQ(menus().PeekMenu(), page());
            EXPECT_TRUE(active("Rate1"));
        }
    }
}

TEST_F(CharacterShop, ATokenCharacterAsksForItsTokensAndUnlocksWithUseN) {
    // With 3 of the 15 tokens, the buy button opens the panel that explains unlocking and takes
    // nothing.
    SaveData::SetTokenOne(3);
    openCharacters();
    click("MenuCharacterSelect//Character6");
    EXPECT_EQ(text("MenuCharacterSelect//costTxt"), "3/15");
    EXPECT_TRUE(active("MenuCharacterSelect//token1"));
    EXPECT_FALSE(active("MenuCharacterSelect//buyBtn/coin"));
    click("MenuCharacterSelect//buyBtn");
    EXPECT_TRUE(active("MenuCharacterSelect//unlockPetPanel"));
    pressBack();
    EXPECT_FALSE(active("MenuCharacterSelect//unlockPetPanel"));
    EXPECT_EQ(menus().PeekMenu(), page());

    // Exactly 15 is enough. The tap on buy only asks; the tokens are taken by the confirm button,
    // which leaves 0 and makes the character, stored as 5, the current one.
    SaveData::SetTokenOne(15);
    click("MenuCharacterSelect//Character6");
    click("MenuCharacterSelect//buyBtn");
    ASSERT_TRUE(active("MenuCharacterSelect//unlockConfirmPanel"));
    EXPECT_EQ(text("MenuCharacterSelect//unlockConfirmText"), "Use 15");
    harness->step(20);
    click("MenuCharacterSelect//unlockConfirmBtn");
    EXPECT_FALSE(active("MenuCharacterSelect//unlockConfirmPanel"));
    EXPECT_EQ(SaveData::TokenOne(), 0);
    EXPECT_EQ(SaveData::CurrentCharacter(), 5);
    killAndLaunch();
    EXPECT_EQ(SaveData::TokenOne(), 0);
    EXPECT_TRUE(SaveData::CharacterSixUnlocked());
    EXPECT_EQ(SaveData::CurrentCharacter(), 5);
}

TEST_F(CharacterShop, TheChosenCharacterAndTheWornHatRunTheNextRunAlsoAfterARestart) {
    // This call counts characters from 1, so it opens the one that is stored as 3 when chosen.
    SaveData::SetCharacterUnlocked(4, true);
    coins(2600);
    openCharacters();
    click("MenuCharacterSelect//Character4");
    // For a character already owned this button only selects. The balance proves it: 2600 less the
    // 2500 crown leaves 100, so the character cost nothing.
    click("MenuCharacterSelect//buyBtn");
    EXPECT_EQ(SaveData::CurrentCharacter(), 3);
    click("MenuCharacterSelect//CustomUIBtn");
    click("MenuCharacterSelect//Hat5Btn"); // the crown, 2500
    EXPECT_EQ(text("MenuCharacterSelect//equipbuyHattext"), "2500");
    click("MenuCharacterSelect//BuyEquipHatBtn");
    EXPECT_EQ(SaveData::Coins(), 100);
    EXPECT_TRUE(active("MenuCharacterSelect//SelectedHatObj"));
    click("MenuCharacterSelect//CloseCustomBtn");
    // This button leaves the page and starts a run with the chosen character and hat.
    click("MenuCharacterSelect//EquipButton");
    harness->step(40);
    EXPECT_EQ(TempData::GameState, GameState::Playing);
    EXPECT_EQ(runnerModel(), "Goldfish");
    EXPECT_EQ(runnerHat(), "NormalCrown");

    killAndLaunch();
    EXPECT_EQ(SaveData::CurrentHat(), 4);
    EXPECT_EQ(SaveData::CurrentHatType(), 0);
    EXPECT_EQ(SaveData::Coins(), 100);
    // The run starts without visiting the character page, so the model and the hat can only come
    // from what was saved.
    menus().PlayGame();
    harness->step(5);
    EXPECT_EQ(runnerModel(), "Goldfish");
    EXPECT_EQ(runnerHat(), "NormalCrown");
}

TEST_F(CharacterShop, HatsAreTriedInThreeSizesAndBoughtOnlyWithMoreCoinsThanThePrice) {
    openCharacters();
    click("MenuCharacterSelect//CustomUIBtn");
    EXPECT_FALSE(active("MenuCharacterSelect//Panel"));
    EXPECT_TRUE(active("MenuCharacterSelect//HatTwoTick")) << "a fresh store owns the feather";
    click("MenuCharacterSelect//Hat2Btn");
    EXPECT_EQ(text("MenuCharacterSelect//equipbuyHattext"), "Select");
    EXPECT_FALSE(active("MenuCharacterSelect//BuyEquipHatBtnSprite"));
    // The feather is already owned, so the button wears it without a price. Hats are stored from
    // 0, which makes Hat2Btn hat 1.
    click("MenuCharacterSelect//BuyEquipHatBtn");
    EXPECT_EQ(SaveData::CurrentHat(), 1);

    // Hat 4 in size 2, the one that Hat5Btn followed by Hat10Btn picks. Taking the price from the
    // rules keeps the test right when the price changes.
    const int massive = HatRules::Price(4, 2);
    coins(massive);
    click("MenuCharacterSelect//Hat5Btn");
    click("MenuCharacterSelect//Hat10Btn");
    EXPECT_EQ(text("MenuCharacterSelect//equipbuyHattext"), std::to_string(massive));
    click("MenuCharacterSelect//BuyEquipHatBtn");
    harness->step(40);
    EXPECT_EQ(SaveData::Coins(), massive) << "exactly the price is not enough for a hat";
    EXPECT_FALSE(active("MenuCharacterSelect//CustomPanel"));
    EXPECT_EQ(overlay->shownCost, 1);
    // Closes the shortfall overlay, so the next clicks reach the page again.
    pressBack();

    // One coin over the price is the smallest balance that buys a hat, and that coin is what
    // remains.
    coins(massive + 1);
    click("MenuCharacterSelect//CustomUIBtn");
    click("MenuCharacterSelect//Hat5Btn");
    click("MenuCharacterSelect//Hat10Btn");
    click("MenuCharacterSelect//BuyEquipHatBtn");
    EXPECT_EQ(SaveData::Coins(), 1);
    killAndLaunch();
    EXPECT_EQ(SaveData::CurrentHat(), 4);
    EXPECT_EQ(SaveData::CurrentHatType(), 2);
    // Buying the large crown must not cost the player the hat owned from the start.
    EXPECT_TRUE(SaveData::HatUnlocked(0));
    EXPECT_TRUE(SaveData::HatMassiveUnlocked(4));

    // Back with the panel open closes only the panel.
    openCharacters();
    click("MenuCharacterSelect//CustomUIBtn");
    pressBack();
    EXPECT_TRUE(active("MenuCharacterSelect//Panel"));
    EXPECT_EQ(menus().PeekMenu(), page());
}

TEST_F(CharacterShop, FeedingFillsTheGaugeAndItDrainsOverGameTime) {
    SaveData::SetFood1(1);
    openCharacters();
    // Empties the gauge, so what shows afterwards comes from the one feeding below.
    page()->care.dolphinNeeds[0] = {"", 0, 0, 0, 0};
    click("MenuCharacterSelect//FeedUIBtn");
    EXPECT_EQ(text("MenuCharacterSelect//Food1Amount"), "1");
    click("MenuCharacterSelect//Ball2Btn"); // none held: nothing
    EXPECT_EQ(page()->care.dolphinNeeds[0].temp, 0);
    click("MenuCharacterSelect//Food1Btn");
    EXPECT_EQ(text("MenuCharacterSelect//Food1Amount"), "0");
    // One food lifts the gauge from 0 to 33, which reaches the third segment. Draining to about 25
    // drops it back to the second.
    EXPECT_TRUE(active("MenuCharacterSelect//Segment3"));
    harness->step(60 * 100); // 100 s: 33 drains to about 25
    EXPECT_TRUE(active("MenuCharacterSelect//Segment2"));
    EXPECT_FALSE(active("MenuCharacterSelect//Segment3"));
    killAndLaunch();
    EXPECT_EQ(SaveData::Food1(), 0);
}

// The box costs 750, so 250 coins remain. The purchase saves the unopened box along with the
// payment, and the next start finds it and shows the box screen before the main menu.
TEST_F(CharacterShop, AGiftBoxBoughtAndKilledBeforeTheTapShowsAtTheNextStartAndPaysOnce) {
    coins(1000);
    openShop();
    click("MenuShop//PrizeBuyBtn");
    ASSERT_EQ(menus().PeekMenu(), menus().m_MenuGiftBox.get());
    killAndLaunch(); // before the tap
    EXPECT_EQ(SaveData::Coins(), 250);
    auto* box = static_cast<MenuGiftBox*>(menus().m_MenuGiftBox.get());
    ASSERT_EQ(menus().PeekMenu(), box) << "the box bought comes before anything else";
    harness->step(30);
    // Set after the screen has settled and right before the tap, so this roll is the one the tap
    // uses.
    box->rand = 999; // the jackpot, so the prize is plain to see
    click("MenuGiftBox//tapBtn");
    EXPECT_EQ(SaveData::Coins(), 250 + GiftBoxRules::JACKPOT_COINS);
    killAndLaunch(); // before Continue: the prize and the box's end were one save
    // The balance matches the one before the kill: the prize was neither lost nor paid again.
    EXPECT_EQ(SaveData::Coins(), 250 + GiftBoxRules::JACKPOT_COINS);
    EXPECT_EQ(SaveData::UnopenedGiftBoxes(), 0);
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMain2.get()) << "no box a second time";
}

TEST_F(CharacterShop, TheShopsRowsFromAFreshStoreAndTheirPurchasesAcrossARestart) {
    openShop();
    EXPECT_EQ(text("MenuShop//powerUp1/buyBtn/costTxt"), "800");
    for (const char* row : {"powerUp2", "powerUp3", "powerUp4"})
        EXPECT_EQ(text(std::string("MenuShop//") + row + "/buyBtn/costTxt"), "250");
    EXPECT_FALSE(active("MenuShop//powerUp1/Bar1"));
    click("MenuShop//powerUp2/buyBtn"); // no coins: nothing
    EXPECT_EQ(SaveData::Magnet(), 0);

    // The five level prices add up to 34250, so 34255 coins buy every level and leave 5.
    coins(250 + 1000 + 3000 + 10000 + 20000 + 5);
    // The balance was changed behind the open shop, so the test leaves it and opens it anew before
    // buying.
    menus().ClearToMainMenu();
    openShop();
    for (int i = 0; i < 5; ++i)
        click("MenuShop//powerUp2/buyBtn");
    EXPECT_EQ(SaveData::Magnet(), 5);
    EXPECT_FALSE(active("MenuShop//powerUp2/buyBtn/costTxt"));
    // At level five there is no next price, so the button goes away along with its label.
    EXPECT_FALSE(active("MenuShop//powerUp2/buyBtn"));
    EXPECT_TRUE(active("MenuShop//powerUp2/Bar5"));
    EXPECT_EQ(text("MenuShop//CoinAmount/Amount"), "5") << "the balance follows every purchase";

    click("MenuShop//boostersBtn");
    EXPECT_EQ(text("MenuShop//booster1/amountTxt"), "Owned:0");
    click("MenuShop//booster1/buyBtn"); // 300, too few
    EXPECT_EQ(SaveData::Helmet(), 0);
    // Exactly the price is enough for a booster, unlike a hat: 300 - 300 leaves 0.
    coins(300);
    click("MenuShop//booster1/buyBtn");
    EXPECT_EQ(text("MenuShop//booster1/amountTxt"), "Owned:1");
    EXPECT_EQ(text("MenuShop//CoinAmount/Amount"), "0");

    // A tampered level shows at most five bars and no price past the table.
    SaveData::SetDoubleJump(9);
    SaveData::SetDoubleScore(-4);
    SaveData::SaveAll();
    killAndLaunch();
    EXPECT_EQ(SaveData::Helmet(), 1);
    EXPECT_EQ(SaveData::Magnet(), 5);
    openShop();
    EXPECT_FALSE(active("MenuShop//powerUp2/buyBtn"));
    EXPECT_FALSE(active("MenuShop//powerUp3/buyBtn"));
    EXPECT_TRUE(active("MenuShop//powerUp3/Bar5"));
    EXPECT_EQ(text("MenuShop//powerUp4/buyBtn/costTxt"), "250");
    EXPECT_FALSE(active("MenuShop//powerUp4/Bar1"));
    click("MenuShop//boostersBtn");
    EXPECT_EQ(text("MenuShop//booster1/amountTxt"), "Owned:1");
    pressBack();
    EXPECT_EQ(menus().PeekMenu(), menus().m_MenuMain2.get());
}

} // namespace
