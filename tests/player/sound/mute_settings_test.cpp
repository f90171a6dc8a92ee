/*
 * Checks how the mute switches for music and effects act on the volume of the sources, on the
 * flags MusicMuted and SFXMuted, and on the stored preferences. A stored switch can be on, off or
 * absent, and absent does not mean the same as off, so many cases turn on that difference. Tests
 * seed or change the preferences, drive the manager or GameAudioController and then read volumes
 * of 0 or 1. The last tests also put a track in place to see whether the obstacles are told.
 */
#include "sound_board_fixture.h"

#include "foundation/save_data.h"
#include "foundation/zx_utility.h"

#include "engine/prefs/prefs.h"

#include <filesystem>
#include <optional>

namespace {

// Brings a switch into one of its three states, with nullopt removing the key. SetBoolSecure takes
// the plain name, but the key is kept in scrambled form, so deleting has to scramble it first.
void store(const char* key, std::optional<bool> value) {
    if (value)
        SaveData::SetBoolSecure(key, *value);
    else
        engine::Prefs::deleteKey(ZXUtility::ScrambleStringFlip(key));
}

class MuteSettingsTest : public SoundBoardTest {
protected:
    bool effectsSilent() {
        bool silent = manager().OneShotSource()->volume() == 0 && manager().PitchSource()->volume() == 0;
        for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
            silent = silent && manager().PoolSource(i)->volume() == 0;
        return silent;
    }
    // Not the opposite of effectsSilent: if some sources are at 0 and others at 1, both give
    // false. A test must therefore ask for the one it expects.
    bool effectsFull() {
        bool full = manager().OneShotSource()->volume() == 1 && manager().PitchSource()->volume() == 1;
        for (int i = 0; i < AudioManager::MAX_AUDIO_SOURCES; ++i)
            full = full && manager().PoolSource(i)->volume() == 1;
        return full;
    }
};

// The name becomes part of both the test's name and its database file, so it must be unique and
// made of letters or digits.
struct StoredCase {
    const char* name;
    bool muteMusic;
    bool muteSound;
};

class MuteRestartTest : public MuteSettingsTest, public testing::WithParamInterface<StoredCase> {
protected:
    void SetUp() override {
        MuteSettingsTest::SetUp();
        file = (std::filesystem::path(testing::TempDir()) /
                (std::string("sound_prefs_") + GetParam().name + ".db"))
                   .string();
        // Clears what an interrupted earlier run may have left, which would otherwise be read as
        // stored switches.
        removeFiles();
    }
    void TearDown() override {
        // Preferences go back to memory before the files are removed, so the database is no longer
        // in use when it is deleted.
        engine::Prefs::useMemory();
        MuteSettingsTest::TearDown();
        removeFiles();
    }
    void removeFiles() {
        // SQLite may keep a write-ahead log and a shared memory file beside the database. Removing
        // a file that does not exist is not an error here.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file + suffix);
    }
    std::string file;
};

TEST_P(MuteRestartTest, MuteSwitchesAreStoredUnderTheirKeysAndComeBackAfterARestart) {
    const StoredCase& c = GetParam();
    // Opened before boot, so that the switches are written to this file and not to the preferences
    // in memory.
    ASSERT_TRUE(engine::Prefs::openSqlite(file));
    boot();
    manager().MuteMusic(c.muteMusic, false);
    manager().MuteSFX(c.muteSound, false);
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check instead of passing by luck.
    EXPECT_EQ(SaveData::GetBoolSecure("MusicMuted", !c.muteMusic), c.muteMusic);
    EXPECT_EQ(SaveData::GetBoolSecure("SoundMuted", !c.muteSound), c.muteSound);
    // Closed before the restart, so the values that come back have been through the file.
    engine::Prefs::close();

    restart(file);
    EXPECT_EQ(AudioManager::MusicMuted, c.muteMusic);
    EXPECT_EQ(AudioManager::SFXMuted, c.muteSound);
    EXPECT_FLOAT_EQ(music().volume(), c.muteMusic ? 0.0f : 1.0f);
    EXPECT_TRUE(c.muteSound ? effectsSilent() : effectsFull());
}

INSTANTIATE_TEST_SUITE_P(Switches, MuteRestartTest,
                         testing::Values(StoredCase{"music", true, false}, StoredCase{"sound", false, true},
                                         StoredCase{"both", true, true}, StoredCase{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResumeCase {
    const char* name;
    bool storedMusicMuted;
    bool storedSoundMuted;
    bool heard;
};

class ResumeMusicTest : public MuteSettingsTest, public testing::WithParamInterface<ResumeCase> {};

// A screen with music follows the music's own switch, whatever the effects switch says.
TEST_P(ResumeMusicTest, ResumeFollowsTheMusicSwitch) {
    const ResumeCase& c = GetParam();
    boot();
    GameAudioController::PlayMainMusic();
    // Stored while the board is already running and without telling the manager, so the result
    // shows that resuming goes by the stored value.
    store("MusicMuted", c.storedMusicMuted);
    store("SoundMuted", c.storedSoundMuted);
    GameAudioController::PauseMusic();
    GameAudioController::ResumeMusic();
    EXPECT_EQ(music().mute(), !c.heard);
}

INSTANTIATE_TEST_SUITE_P(Stored, ResumeMusicTest,
                         testing::Values(ResumeCase{"effectsMuted", false, true, true},
                                         ResumeCase{"musicMuted", true, false, false},
                                         ResumeCase{"bothMuted", true, true, false},
                                         ResumeCase{"neither", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MuteSettingsTest, UnstoredMusicMuteHoldsAgainstACheckedUnmute) {
    boot();
    store("MusicMuted", std::nullopt);
    manager().MuteMusic(true, true);
    // With true as its second argument MuteMusic mutes without writing the switch, so the key is
    // still absent.
    EXPECT_FALSE(engine::Prefs::hasKey(ZXUtility::ScrambleStringFlip("MusicMuted")));
    ASSERT_FALSE(AudioManager::SFXMuted);

    manager().UnMuteMusic(true);
    // The checked unmute asks for a stored "not muted". An absent key does not count as one, so
    // the music stays off.
    EXPECT_TRUE(AudioManager::MusicMuted);
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);

    manager().UnMuteMusic(false);
    EXPECT_FALSE(AudioManager::MusicMuted);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    // The unchecked unmute also writes the switch. The default of true shows that the false really
    // comes from storage.
    EXPECT_FALSE(SaveData::GetBoolSecure("MusicMuted", true));
}

struct UnMuteCase {
    const char* name;
    std::optional<bool> storedMusic;
    std::optional<bool> storedSound;
};

class UnMuteGameTest : public MuteSettingsTest, public testing::WithParamInterface<UnMuteCase> {};

// Muting the game stores nothing; unmuting brings back only what is stored as not muted.
TEST_P(UnMuteGameTest, SoundComesBackOnlyWhereStoredAsOn) {
    const UnMuteCase& c = GetParam();
    boot();
    store("MusicMuted", c.storedMusic);
    store("SoundMuted", c.storedSound);
    GameAudioController::MuteGame();
    EXPECT_FLOAT_EQ(music().volume(), 0.0f);
    EXPECT_TRUE(effectsSilent());
    // Muting the game neither adds the key nor removes it.
    EXPECT_EQ(engine::Prefs::hasKey(ZXUtility::ScrambleStringFlip("SoundMuted")), c.storedSound.has_value());

    GameAudioController::UnMuteGame(false);
    // Comparing an optional with false holds only if it contains false. An empty one gives false
    // here, so in the case "nothing" both music and effects stay muted. Writing !c.storedMusic
    // would instead ask whether it is empty.
    const bool musicBack = c.storedMusic == false;
    const bool soundBack = c.storedSound == false;
    EXPECT_FLOAT_EQ(music().volume(), musicBack ? 1.0f : 0.0f);
    EXPECT_EQ(AudioManager::MusicMuted, !musicBack);
    EXPECT_TRUE(soundBack ? effectsFull() : effectsSilent());
    EXPECT_EQ(AudioManager::SFXMuted, !soundBack);
}

INSTANTIATE_TEST_SUITE_P(Stored, UnMuteGameTest,
                         testing::Values(UnMuteCase{"nothing", std::nullopt, std::nullopt},
                                         UnMuteCase{"bothOn", false, false},
                                         UnMuteCase{"musicOff", true, false},
                                         UnMuteCase{"soundOff", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the track's obstacles: one looping idle source whose volume the hook sets.
engine::AudioSource* obstacleIdle = nullptr;
class TestTrack : public SoundBoardTrack {
public:
    void MuteObstacles(bool mute) override {
        // The hook may be called before a test has added its obstacle, hence the null check.
        if (obstacleIdle) obstacleIdle->setVolume(mute ? 0.0f : 1.0f);
    }
};

class ObstacleMuteTest : public MuteSettingsTest {
protected:
    void SetUp() override {
        MuteSettingsTest::SetUp();
        // Puts testTrack in the slot for as long as this object lives. It is declared after
        // testTrack, so it would also be destroyed before it.
        track = std::make_unique<engine::SlotInstall<SoundBoardTrack>>(&testTrack);
    }
    void TearDown() override {
        track.reset();
        // The pointer is global and outlives the engine's objects; left set, it would dangle into
        // the next test.
        obstacleIdle = nullptr;
        MuteSettingsTest::TearDown();
    }
    TestTrack testTrack;
    std::unique_ptr<engine::SlotInstall<SoundBoardTrack>> track;
    void addObstacle() {
        obstacleIdle = engine::GameObject::create("Bus")->addComponent<engine::AudioSource>();
        obstacleIdle->setLoop(true);
    }
};

TEST_F(ObstacleMuteTest, MutingEffectsMutesTheObstaclesAndUnmutingLeavesThemToTheOptions) {
    boot();
    addObstacle();
    manager().MuteSFX(true, true);
    EXPECT_FLOAT_EQ(obstacleIdle->volume(), 0.0f);
    EXPECT_TRUE(effectsSilent());

    manager().MuteSFX(false, false);
    EXPECT_TRUE(effectsFull());
    // Effects are back at full volume, but the obstacle keeps the 0 set by the mute: this call
    // does not undo it.
    EXPECT_FLOAT_EQ(obstacleIdle->volume(), 0.0f);
}

TEST_F(ObstacleMuteTest, StoredEffectsMuteSilencesTheObstaclesWhenTheSceneStarts) {
    SaveData::SetBoolSecure("SoundMuted", true);
    ASSERT_TRUE(harness->boot("sound board"));
    // Added between boot and the first step, because the hook can only silence a source that
    // already exists when it is called.
    addObstacle();
    harness->step();
    EXPECT_TRUE(AudioManager::SFXMuted);
    EXPECT_FLOAT_EQ(obstacleIdle->volume(), 0.0f);
    EXPECT_TRUE(effectsSilent());
}

} // namespace
