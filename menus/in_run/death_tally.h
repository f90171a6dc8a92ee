// The death screen's count-up of score, distance and coins, stepped once a frame, apart from its labels.
//
// Phases: a 0.3 s wait (then the balances are shown), the score (in about two thirds of a second, held
// 0.6 s on a new best), the distance, and the coins every second frame. The screen writes a label only
// when the value behind it changed.
#pragma once

#include <cstdint>

class DeathTally {
public:
    enum class Phase { Idle, Wait, Score, HighscoreHold, Distance, Coins, Done };

    struct Run {
        float score = 0;
        int distance = 0;
        int coins = 0;
        bool highscore = false;
    };

    // What happened in a step, for the sound and the labels.
    struct Events {
        bool balancesShown = false; // the totals before the run appear; the tally sound restarts
        bool scoreChanged = false;
        bool scoreDone = false; // the tally sound stops
        bool distanceStarted = false;
        bool distanceChanged = false;
        bool coinsStarted = false;
        bool coinsChanged = false;
        bool finished = false; // the coins are complete: the sound stops, the run's tally is seen
    };

    static constexpr float START_WAIT = 0.3f;
    static constexpr float HIGHSCORE_HOLD = 0.6f;
    static constexpr float TIME_MOD = 1.5f;

    void start(const Run& run);
    void stop() { m_phase = Phase::Idle; }
    bool running() const { return m_phase != Phase::Idle && m_phase != Phase::Done; }
    Phase phase() const { return m_phase; }

    // paused: the game state is Pause (only the highscore hold waits for it).
    Events step(float frameTime, bool paused);

    int64_t shownScore() const { return m_score; }
    int shownDistance() const { return m_distance; }
    int shownCoins() const { return m_coins; }

private:
    Run m_run;
    Phase m_phase = Phase::Idle;
    float m_timer = 0;
    int64_t m_score = 0;
    int m_distance = 0;
    int m_coins = 0;
    bool m_oddFrame = false;
};
