// The developer shortcuts over the whole game: with --developer the invincibility key flips the run
// controller's switch, the death key kills the runner in a run (and does nothing at the main menu) and the
// banner stays hidden; without it the same keys change nothing.
#include "tests/app/whole_game.h"

#include "track/run/run_controller.h"

#include "player/game_player.h"

#include "menus/menu_services.h"

#include "foundation/developer_tools.h"
#include "foundation/game_state.h"
#include "foundation/temp_data.h"

#include "engine/core/slot.h"

namespace {

using engine::Key;

TEST(DeveloperShortcuts, ReachTheRunControllerThePlayerAndTheBanner) {
    WholeGame game(640, 1136, false, {}, true);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.toMainMenu());
    csTibbetRun* run = csTibbetRun::Instance;
    GamePlayer* player = GamePlayer::m_GamePlayer;
    ASSERT_TRUE(run && player);
    EXPECT_TRUE(engine::Slot<DeveloperToolTargets>::get());
    EXPECT_FALSE(engine::Slot<MenuPlatform>::orDefault().BannerShowing())
        << "the tools keep the banner hidden";

    game.press(Key::I);
    EXPECT_TRUE(run->IsInvincible);
    EXPECT_TRUE(TempData::IsInvincible);
    game.press(Key::I);
    EXPECT_FALSE(run->IsInvincible);
    EXPECT_FALSE(TempData::IsInvincible);

    game.press(Key::K);
    game.seconds(2);
    EXPECT_NE(player->currentPlayerState, PlayerState::Dead) << "no death at the main menu";
    EXPECT_FALSE(game.ui().active("MenuResurrection//SkipButton"));

    ASSERT_TRUE(game.click("MenuMain2//playBtn"));
    ASSERT_TRUE(game.until([] { return TempData::GameState == GameState::Playing; }, 10));
    game.seconds(0.5);
    ASSERT_NE(player->currentPlayerState, PlayerState::Dead);
    game.press(Key::K);
    EXPECT_EQ(player->currentPlayerState, PlayerState::Dead);
    EXPECT_TRUE(game.untilActive("MenuResurrection//SkipButton", 10));
}

TEST(DeveloperShortcuts, AreNotThereWithoutTheFlag) {
    WholeGame game(640, 1136, false);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.toMainMenu());
    csTibbetRun* run = csTibbetRun::Instance;
    ASSERT_TRUE(run);
    EXPECT_FALSE(engine::Slot<DeveloperToolTargets>::get());
    game.press(Key::I);
    EXPECT_FALSE(run->IsInvincible);
}

} // namespace
