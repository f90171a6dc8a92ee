/*
 * Checks how sound effects share a fixed pool of ten audio sources, and how looping sounds,
 * pausing and the rising coin pitch fit into it. The tests boot the sound board first, then play
 * clips through manager() or GameAudioController and let time pass with run(). The outcome is read
 * with sourcePlaying, which gives the pool index of the source playing a clip, or -1. Clips are
 * silent but have a real length, since a source is freed when its clip runs out.
 */
#include "sound_board_fixture.h"

#include "engine/core/log.h"

#include <algorithm>
#include <vector>

namespace {

// Makes a separate clip for each index, so a test can tell from the clip which source took which
// effect.
std::vector<engine::AudioClipPtr> clips(int count, float seconds) {
    std::vector<engine::AudioClipPtr> out;
    for (int i = 0; i < count; ++i)
        out.push_back(silentClip(seconds, "effect" + std::to_string(i)));
    return out;
}

TEST_F(SoundBoardTest, TenEffectsPlayAtOnceAndTheEleventhIsDropped) {
    boot();
    auto effects = clips(11, 1.0f);
    for (const auto& clip : effects)
        manager().PlaySound(clip);
    EXPECT_EQ(playingPoolSources(), AudioManager::MAX_AUDIO_SOURCES);
    // The pool is filled from the front: a new sound takes the lowest free index, so effect i sits
    // on source i.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sourcePlaying(effects[size_t(i)]), i);
    EXPECT_EQ(sourcePlaying(effects[10]), -1);

    // Sources whose clip ran out are free again.
    run(1.1f);
    EXPECT_EQ(playingPoolSources(), 0);
    manager().PlaySound(effects[10]);
    EXPECT_EQ(sourcePlaying(effects[10]), 0);
}

TEST_F(SoundBoardTest, PausedSourcesAreHeldUntilResumedWhereTheyStood) {
    boot();
    auto effects = clips(4, 2.0f);
    for (const auto& clip : effects)
        manager().PlaySound(clip);
    run(0.5f);
    manager().PauseAll();
    EXPECT_EQ(playingPoolSources(), 0);

    run(0.5f);
    // A paused source is not playing, yet it must not be handed out.
    auto fresh = silentClip(2.0f, "fresh");
    manager().PlaySound(fresh);
    // Sources 0 to 3 are silent but held, so the first free one is 4.
    EXPECT_EQ(sourcePlaying(fresh), 4);
    // A stopped clip gives up its hold and is not brought back.
    manager().StopSound(effects[3]);
    EXPECT_FALSE(manager().IsMarkedPaused(3));

    manager().ResumeAll();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sourcePlaying(effects[size_t(i)]), i);
        // Another half second went by during the pause. A clip that had run on would stand near
        // 1.0 s and a restarted one near 0.
        EXPECT_NEAR(manager().PoolSource(i)->time(), 0.5f, 2 * FRAME);
        EXPECT_FALSE(manager().IsMarkedPaused(i));
    }
    EXPECT_EQ(sourcePlaying(effects[3]), -1);
}

TEST_F(SoundBoardTest, PausingOneClipHoldsOnlyItsSources) {
    boot();
    auto effects = clips(2, 2.0f);
    manager().PlaySound(effects[0]);
    manager().PlaySound(effects[1]);
    manager().PauseSound(effects[0]);
    EXPECT_TRUE(manager().IsMarkedPaused(0));
    EXPECT_EQ(sourcePlaying(effects[1]), 1);
    // ResumeSound of another clip leaves the held one alone.
    manager().ResumeSound(effects[1]);
    // The mark belongs to the source of one clip, so it takes a resume of that same clip, or of
    // everything, to lift it.
    EXPECT_TRUE(manager().IsMarkedPaused(0));
    manager().ResumeSound(effects[0]);
    EXPECT_EQ(sourcePlaying(effects[0]), 0);
    EXPECT_FALSE(manager().IsMarkedPaused(0));
}

TEST_F(SoundBoardTest, LoopingSoundKeepsOneSourceUntilStopped) {
    boot();
    GameAudioController::PlayMagnet();
    GameAudioController::PlayShield();
    GameAudioController::PlayMagnet();
    int holders = 0;
    // Counts sources that hold the clip, playing or not, so a second source taken by the repeated
    // PlayMagnet would show.
    for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
        holders += manager().PoolSource(i)->clip() == board().Magnet;
    EXPECT_EQ(holders, 1);
    const int magnet = sourcePlaying(board().Magnet);
    ASSERT_GE(magnet, 0);
    EXPECT_TRUE(manager().PoolSource(magnet)->loop());

    // Runs past the clip's end; a source that did not loop would have stopped by now.
    run(board().Magnet->length() + 0.5f);
    EXPECT_EQ(sourcePlaying(board().Magnet), magnet);

    GameAudioController::StopMagnet();
    EXPECT_EQ(sourcePlaying(board().Magnet), -1);
    // The loop flag has to go with the sound, or the next effect given this source would repeat
    // without end.
    EXPECT_FALSE(manager().PoolSource(magnet)->loop());
    EXPECT_GE(sourcePlaying(board().Shield), 0);

    board().m_CurrentRideState = GameAudioController::RideState::FLYING;
    // Shield is still playing, so the pause leaves a mark for StopAll to clear.
    manager().PauseAll();
    manager().StopAll();
    EXPECT_EQ(playingPoolSources(), 0);
    for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i) {
        EXPECT_FALSE(manager().IsMarkedPaused(i));
        EXPECT_FALSE(manager().PoolSource(i)->loop());
    }
    EXPECT_EQ(board().m_CurrentRideState, GameAudioController::RideState::NONE);
}

TEST_F(SoundBoardTest, ArcCoinsClimbBySemitonesToTheCapAndStartAgainAfterAPause) {
    boot();
    run(1.0f);
    engine::AudioSource* pitch = manager().PitchSource();
    // Pickups 0.3 s apart: the first at pitch 1, then one semitone each up to nine.
    for (int pickup = 0; pickup < 12; ++pickup) {
        SCOPED_TRACE(pickup);
        GameAudioController::PlayCoin(true);
        // The first pickup gives 1, the second 2^(1/12), about 1.059, and the tenth 2^(9/12),
        // about 1.682. The last two stay at that cap.
        EXPECT_NEAR(pitch->pitch(), std::pow(2.0f, float(std::min(pickup, 9)) / 12.0f), 1e-4f);
        run(0.3f);
    }
    // Together with the 0.3 s at the end of the loop this makes half a second without a coin,
    // enough to start the climb again where 0.3 s was not.
    run(0.2f);
    GameAudioController::PlayCoin(true);
    EXPECT_FLOAT_EQ(pitch->pitch(), 1.0f);
    EXPECT_EQ(manager().pitchCount, AudioManager::InitialPitch);
    // Coins of an arc sound on the pitch source and take nothing from the pool.
    EXPECT_EQ(sourcePlaying(board().MoneyChings.front()), -1);

    // A single coin sounds at normal pitch on the pool and leaves the climb alone.
    run(0.1f);
    GameAudioController::PlayCoin(false);
    const int single = sourcePlaying(board().MoneyChings.front());
    ASSERT_GE(single, 0);
    EXPECT_FLOAT_EQ(manager().PoolSource(single)->pitch(), 1.0f);
    EXPECT_EQ(manager().pitchCount, AudioManager::InitialPitch);
}

TEST_F(SoundBoardTest, MissingClipsAreLoggedExceptTheMenuSounds) {
    boot();
    engine::LogCapture log;
    manager().PlaySound(nullptr);
    manager().PlaySoundLooping(nullptr);
    manager().PlaySoundOneShot(nullptr);
    manager().PlaySoundWithIncreasingPitch(nullptr);
    manager().StopSound(nullptr);
    // Five calls are given null, but exactly three messages with this text are expected.
    EXPECT_EQ(std::count_if(log.messages().begin(), log.messages().end(),
                            [](const engine::LogMessage& m) {
                                return m.text == "AudioManager: PlaySound() - * AudioClip == null *";
                            }),
              3);

    // Compares the total count, so a message of any wording from the menu sounds would fail the
    // test.
    const size_t before = log.messages().size();
    board().MenuForward = nullptr;
    board().MenuBack = nullptr;
    board().ShopUpgrade = nullptr;
    GameAudioController::PlayMenuForward();
    GameAudioController::PlayMenuBack();
    GameAudioController::PlayShopUpgrade();
    EXPECT_EQ(log.messages().size(), before);
    EXPECT_EQ(playingPoolSources(), 0);
}

} // namespace
