/*
 * Plays sounds through the static calls of GameAudioController and checks what they leave behind
 * in the booted scene. Effects are read back from the AudioManager pool: how many sources play,
 * and whether the clip in use belongs to the expected list of the board. Music is read from the
 * single source on the main camera. Each test calls boot() first, since the static instances are
 * checked there before anything uses them.
 */
#include "sound_board_fixture.h"

#include <algorithm>

namespace {

using HitSound = YBObstacleDefinition::HitSound;
using ClipList = GameAudioController::ClipList;

// The clips are held as a pointer to member because the board exists only after boot(), while the
// parameters are built before any scene runs.
struct HitCase {
    HitSound sound;
    ClipList GameAudioController::*clips; // none: nothing plays
};

class ObstacleHitTest : public SoundBoardTest, public testing::WithParamInterface<HitCase> {};

TEST_P(ObstacleHitTest, EachHitKindDrawsFromItsOwnClips) {
    boot();
    const HitCase& c = GetParam();
    // Enough draws to reach every clip of a list.
    for (int draw = 0; draw < 8; ++draw) {
        // Emptying the pool before each draw keeps the count at one and lets the clip be read from
        // source 0.
        manager().StopAll();
        GameAudioController::PlayObstacleHit(c.sound);
        if (!c.clips) {
            EXPECT_EQ(playingPoolSources(), 0);
            continue;
        }
        ASSERT_EQ(playingPoolSources(), 1);
        const ClipList& expected = board().*c.clips;
        const auto played = manager().PoolSource(0)->clip();
        EXPECT_NE(std::find(expected.begin(), expected.end(), played), expected.end());
    }
}

// HitSound(7) covers a value with no clips. Test names use the enum's number, as in "kind7", so
// values listed here must differ.
INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleHitTest,
                         testing::Values(HitCase{HitSound::DEFAULT, &GameAudioController::StandardHits},
                                         HitCase{HitSound::STANDARD, &GameAudioController::StandardHits},
                                         HitCase{HitSound::POND, &GameAudioController::PondHits},
                                         HitCase{HitSound::BIRDS, &GameAudioController::BirdHits},
                                         HitCase{HitSound::WATER, &GameAudioController::WaterHits},
                                         HitCase{HitSound::METAL, &GameAudioController::MetalHits},
                                         HitCase{HitSound::WOOD, &GameAudioController::WoodHits},
                                         HitCase{HitSound(7), nullptr}),
                         [](const auto& info) { return "kind" + std::to_string(int(info.param.sound)); });

TEST_F(SoundBoardTest, LandingSoundOnlyAfterShortFlights) {
    boot();
    // Exactly 1.0 is already too long: the limit is exclusive, so 0.99 plays.
    GameAudioController::PlayLand(1.0f);
    EXPECT_EQ(playingPoolSources(), 0);
    GameAudioController::PlayLand(0.99f);
    ASSERT_EQ(playingPoolSources(), 1);
    const ClipList& lands = board().Lands;
    EXPECT_NE(std::find(lands.begin(), lands.end(), manager().PoolSource(0)->clip()), lands.end());
}

TEST_F(SoundBoardTest, MainMusicKeepsRunningWhenAskedAgain) {
    boot();
    GameAudioController::PlayMainMusic();
    EXPECT_EQ(music().clip(), board().MainMusic);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_TRUE(music().loop());

    run(1.0f);
    GameAudioController::PlayMainMusic();
    EXPECT_TRUE(music().isPlaying());
    // A restart would put the time near 0 instead of 1; two frames, about 0.033 s, allow for
    // stepping.
    EXPECT_NEAR(music().time(), 1.0f, 2 * FRAME);

    GameAudioController::PlayAmbientStreet();
    EXPECT_EQ(music().clip(), board().AmbientNoise);
    EXPECT_NEAR(music().time(), 0.0f, 2 * FRAME);
}

TEST_F(SoundBoardTest, PausingTheMusicSilencesItWithoutStoppingIt) {
    boot();
    GameAudioController::PlayMainMusic();
    GameAudioController::PauseMusic();
    EXPECT_TRUE(music().mute());
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    GameAudioController::ResumeMusic();
    EXPECT_FALSE(music().mute());
}

} // namespace
