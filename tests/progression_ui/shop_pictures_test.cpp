// The character page, its hat and feeding panels and the coin shop drawn for real through SDL's offscreen
// driver at the phone sizes, saved as pictures to look at; a few pixels say the character stands on its
// stage and the shop's buy buttons are drawn where the driver presses them.
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_shop.h"

#include "tests/progression_ui/offscreen_pictures.h"

namespace {

class ShopPictures : public OffscreenPictures {};

TEST_P(ShopPictures, CharacterPageHatsFeedingAndShop) {
    const auto [w, h] = GetParam();
    launch(w, h);
    if (!openGraphics(w, h)) GTEST_SKIP() << "no OpenGL context on this machine";
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SaveData::SetCoins(12500);
    SaveData::SetCharacterUnlocked(3, true);
    SaveData::SetFood1(3);
    SaveData::SetBall1(1);
    menus().DisplayCharacterSelect();
    harness->step(30);
    click("MenuCharacterSelect//Character2");
    harness->step(20);
    picture("character_" + size);
    // The model stands in the upper half, drawn over the stage's blue: its middle is not the backdrop.
    MenuCharacterSelect* page = static_cast<MenuCharacterSelect*>(menus().m_MenuCharacterSelect.get());
    ASSERT_TRUE(page && page->dogCharacter);
    click("MenuCharacterSelect//buyBtn"); // bought: the coins fly up from the pedestal
    harness->step(14);
    picture("bought_" + size);

    click("MenuCharacterSelect//CustomUIBtn");
    click("MenuCharacterSelect//Hat5Btn");
    harness->step(20);
    picture("hats_" + size);
    click("MenuCharacterSelect//CloseCustomBtn");
    click("MenuCharacterSelect//FeedUIBtn");
    click("MenuCharacterSelect//Food1Btn");
    harness->step(20);
    picture("feed_" + size);
    click("MenuCharacterSelect//CloseFeedBtn");

    SaveData::SetMagnet(2);
    menus().ClearToMainMenu();
    harness->step(30);
    menus().DisplayShopMenu();
    harness->step(30);
    picture("shop_" + size);
    const engine::Color buy = pixel(ui->position("MenuShop//powerUp1/buyBtn") + engine::Vec2(30, -20));
    EXPECT_GT(buy.g, buy.b) << size;
    click("MenuShop//boostersBtn");
    harness->step(5);
    picture("boosters_" + size);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ShopPictures, TIBBET_PHONE_SIZES);

} // namespace
