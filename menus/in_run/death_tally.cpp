/*
 * Turns a finished run's numbers into three counters that climb frame by frame. start() copies the
 * run and zeroes the counters, then step() does the work of the current phase and returns flags
 * that tell the caller which label to rewrite or which sound to switch. A step moves at most one
 * phase on, so the caller must keep stepping until running() is false.
 */
#include "menus/in_run/death_tally.h"

#include <algorithm>
#include <cmath>

void DeathTally::start(const Run& run) {
    m_run = run;
    m_phase = Phase::Wait;
    m_timer = 0;
    m_score = 0;
    m_distance = 0;
    m_coins = 0;
    m_oddFrame = false;
}

namespace {

// At least 1, so a short frame or a small run still moves the counter and the count ends. 50
// metres at dt 0.016 give 1.2, cut to 1; 10 metres give 0.24, raised to 1.
int64_t growth(double v) {
    return static_cast<int64_t>(std::max(1.0, v));
}

} // namespace

DeathTally::Events DeathTally::step(float dt, bool paused) {
    Events e;
    switch (m_phase) {
    case Phase::Idle:
    case Phase::Done:
        return e;
    case Phase::Wait:
        m_timer += dt;
        if (m_timer < START_WAIT) return e;
        e.balancesShown = true;
        m_phase = Phase::Score;
        return e;
    case Phase::Score: {
        // The fraction is cut because the counter is whole: a score of 99.7 counts to 99.
        const int64_t target = static_cast<int64_t>(std::trunc(static_cast<double>(m_run.score)));
        if (m_score < target) {
            m_score += growth(static_cast<double>(m_run.score) * dt * TIME_MOD);
            // Caps an overshoot and also skips a last step of 1: with target 100, a count of 99
            // becomes 100 at once.
            if (m_score > target - 2) m_score = target;
            e.scoreChanged = true;
            return e;
        }
        e.scoreDone = true;
        // Wait and HighscoreHold share this timer, so the hold must start from zero.
        m_timer = 0;
        m_phase = m_run.highscore ? Phase::HighscoreHold : Phase::Distance;
        if (m_phase == Phase::Distance) e.distanceStarted = true;
        return e;
    }
    case Phase::HighscoreHold:
        if (!paused) m_timer += dt;
        if (m_timer >= HIGHSCORE_HOLD) {
            m_phase = Phase::Distance;
            e.distanceStarted = true;
        }
        return e;
    case Phase::Distance:
        if (m_distance < m_run.distance) {
            // Summed in 64 bits and capped before the cast, so the step can't overflow an int.
            const int64_t next = m_distance + growth(static_cast<double>(dt) * TIME_MOD * m_run.distance);
            m_distance = static_cast<int>(std::min<int64_t>(next, m_run.distance));
            e.distanceChanged = true;
            return e;
        }
        m_phase = Phase::Coins;
        e.coinsStarted = true;
        m_oddFrame = false;
        return e;
    case Phase::Coins:
        m_oddFrame = !m_oddFrame;
        if (!m_oddFrame) return e;
        if (m_coins < m_run.coins) {
            const int64_t next = m_coins + growth(static_cast<double>(dt) * TIME_MOD * m_run.coins);
            m_coins = static_cast<int>(std::min<int64_t>(next, m_run.coins));
            e.coinsChanged = true;
            // The step that adds the last coins falls through, so coinsChanged and finished arrive
            // together.
            if (m_coins < m_run.coins) return e;
        }
        m_phase = Phase::Done;
        e.finished = true;
        return e;
    }
    return e;
}
