// The death screen's tally and the scratch card's judgement and prizes.
#include "menus/in_run/death_tally.h"
#include "menus/in_run/scratch_card_rules.h"

#include "foundation/save_data.h"

#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include "support/game_statics.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// One frame at 60 per second, so seconds turn into frames by multiplying by 60.
constexpr float DT = 1.0f / 60.0f;

struct TallyRun {
    int framesToScore = 0;
    int framesTotal = 0;
    int64_t score = 0;
    int distance = 0, coins = 0;
};

// Steps a tally unpaused to its end and notes the frame on which each event fired. Counting starts
// at 1, so a frame number equals the number of steps taken; the limit of 2000 stops a tally that
// never ends, which leaves framesTotal at 0.
TallyRun runTally(DeathTally::Run run) {
    DeathTally t;
    t.start(run);
    TallyRun out;
    for (int f = 1; f < 2000 && t.running(); ++f) {
        DeathTally::Events e = t.step(DT, false);
        if (e.scoreDone) out.framesToScore = f;
        if (e.finished) out.framesTotal = f;
    }
    out.score = t.shownScore();
    out.distance = t.shownDistance();
    out.coins = t.shownCoins();
    return out;
}

TEST(DeathTally, CountsUpToTheRunAndHoldsOnANewBest) {
    TallyRun plain = runTally({1000.0f, 250, 40, false});
    EXPECT_EQ(plain.score, 1000);
    EXPECT_EQ(plain.distance, 250);
    EXPECT_EQ(plain.coins, 40);
    // 0.3 s of wait, then about two thirds of a second of score.
    EXPECT_NEAR(plain.framesToScore, 18 + 41, 3);
    TallyRun best = runTally({1000.0f, 250, 40, true});
    // 0.6 s at 60 frames is 36. The two runs differ only in the new-best flag, so the difference
    // in length is the hold alone.
    EXPECT_NEAR(best.framesTotal - plain.framesTotal, 36, 1) << "0.6 s hold before the distance";
    TallyRun none = runTally({0.0f, 0, 0, false});
    EXPECT_GT(none.framesTotal, 0) << "an empty run still finishes";
}

TEST(DeathTally, TheScoreSnapsOnceItPassesTwoBelowTheTarget) {
    DeathTally t;
    t.start({1000.0f, 0, 0, false});
    int64_t last = 0;
    // The loop ends when the distance phase begins, or after 200 frames if the score never
    // finishes.
    for (int f = 0; f < 200 && t.phase() != DeathTally::Phase::Distance; ++f) {
        t.step(DT, false);
        // Remembers the last value shown that was not the target. A final jump from at most 998 to
        // 1000 means 999 was never shown.
        if (t.shownScore() != 1000) last = t.shownScore();
    }
    EXPECT_EQ(t.shownScore(), 1000);
    EXPECT_LE(last, 998);
}

TEST(DeathTally, TheHighscoreHoldWaitsWhilePausedAndStopEndsIt) {
    DeathTally t;
    t.start({10.0f, 5, 0, true});
    while (t.phase() != DeathTally::Phase::HighscoreHold)
        t.step(DT, false);
    // 100 paused frames are far more than the 36 the hold lasts, so a hold that ignored the pause
    // would have ended.
    for (int f = 0; f < 100; ++f)
        t.step(DT, true);
    EXPECT_EQ(t.phase(), DeathTally::Phase::HighscoreHold);
    t.stop();
    EXPECT_FALSE(t.running());
    EXPECT_FALSE(t.step(DT, false).scoreChanged);
}

using scratch::SymbolType;

TEST(ScratchCard, ThreeOfASymbolWinTwoPairsDoNot) {
    constexpr SymbolType A = SymbolType::symbol1, B = SymbolType::symbol2, C = SymbolType::symbol3;
    EXPECT_TRUE(scratch::GetMatches({A, A, A, A, B}));
    EXPECT_TRUE(scratch::GetMatches({B, A, C, A, A}));
    EXPECT_FALSE(scratch::GetMatches({A, A, B, B, C}));
    // Every card of four equally likely symbols: 424 of 1024 win.
    int wins = 0;
    // Reads n as five base-4 digits, lowest first, to visit each card once: n = 27 gives cells 3,
    // 2, 1, 0, 0. For one symbol, 90 cards have exactly three, 15 have four and 1 has five, which
    // makes 106. Two symbols cannot both appear three times in five cells, so the total is 4 * 106
    // = 424.
    for (int n = 0; n < 1024; ++n) {
        std::array<SymbolType, 5> cells{};
        for (int i = 0, v = n; i < 5; ++i, v /= 4)
            cells[i] = static_cast<SymbolType>(v % 4);
        wins += scratch::GetMatches(cells) ? 1 : 0;
    }
    EXPECT_EQ(wins, 424);
    // Only scratched cells count. The first card shows its three A cells; the second shows four
    // cells but only two of them are A, as the third A is still covered.
    EXPECT_TRUE(scratch::VisibleMatch({A, B, A, C, A}, {true, false, true, false, true}));
    EXPECT_FALSE(scratch::VisibleMatch({A, B, A, C, A}, {true, true, true, true, false}));
}

TEST(ScratchCard, PrizesPayTheirKindAndOnlyCurrenciesSendTheEarnEvent) {
    resetGameStatics();
    auto rec = std::make_unique<engine::RecordingAnalytics>();
    // The analytics layer takes ownership of the recorder, so this plain pointer may be used only
    // until the backend is replaced at the end of the test.
    engine::RecordingAnalytics* events = rec.get();
    engine::Analytics::setBackend(std::move(rec));
    using RT = CardRewards::RewardType;
    EXPECT_EQ(scratch::PrizeFor(RT::gems3).amountText, "x3");
    EXPECT_EQ(scratch::PrizeFor(RT::coins5k).index, 0);
    // Prizes are added to what the player already has, so the checks compare against these
    // starting amounts.
    const int gems = SaveData::Gems(), coins = SaveData::Coins(), food2 = SaveData::Food2();
    scratch::PayPrize(RT::gems3);
    scratch::PayPrize(RT::coins500);
    scratch::PayPrize(RT::food2);
    EXPECT_EQ(SaveData::Gems(), gems + 3);
    EXPECT_EQ(SaveData::Coins(), coins + 500);
    EXPECT_EQ(SaveData::Food2(), food2 + 1);
    // Must be an ASSERT, because the lines below index the first two events.
    ASSERT_EQ(events->events().size(), 2u) << "food sends no event";
    EXPECT_EQ(events->events()[0].text("virtual_currency_name"), "gems");
    EXPECT_EQ(events->events()[0].text("value"), "3");
    EXPECT_EQ(events->events()[1].text("value"), "500");
    engine::Analytics::setBackend(nullptr);
    resetGameStatics();
}

// A coin prize reaches the file at once, like a gem prize (it used to wait in the store's memory for a
// later save, and a game killed on the death screen lost it).
TEST(ScratchCard, ACoinPrizeIsInTheFileWhenTheGameIsKilledRightAfter) {
    resetGameStatics();
    TempFolder folder;
    engine::Prefs::openSqlite(folder.file("prefs.db"));
    // Drops the values SaveData holds in memory, so the starting amount is read from the database
    // just opened.
    SaveData::ResetCaches();
    const int coins = SaveData::Coins();
    scratch::PayPrize(CardRewards::RewardType::coins2k);
    // Stands in for the kill: the store is swapped out with no save call after the prize, and the
    // same file is opened again.
    engine::Prefs::useMemory();
    engine::Prefs::openSqlite(folder.file("prefs.db"));
    // Without this the coin count could come from SaveData's memory, and the test would pass with
    // nothing in the file.
    SaveData::ResetCaches();
    EXPECT_EQ(SaveData::Coins(), coins + 2000);
    // Leaves the database before the temporary folder goes out of scope at the end of the test.
    engine::Prefs::useMemory();
    resetGameStatics();
}

} // namespace
