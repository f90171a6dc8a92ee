// What the run state reports to the missions (coins, distance and points of a run) and reads of them (the
// rank, which multiplies the score). The missions install their implementation when the progression
// module starts (registerProgressionStatics); until then reports go nowhere and the rank is 1.
#pragma once

#include "engine/core/slot.h"

class RunReports {
public:
    virtual ~RunReports() = default;
    static RunReports& seam() { return engine::Slot<RunReports>::orDefault(); }

    // Coins added to the run; withMagnet while the magnet is on.
    virtual void CoinsCollected(float /*amount*/, bool /*withMagnet*/) {}
    // Distance added to the run, and whether the run has had no power-up / no coin yet.
    virtual void DistanceRun(float /*distance*/, bool /*withoutPowerups*/, bool /*withoutCoins*/) {}
    // Points added to the run; multiplied while the score multiplier is on.
    virtual void PointsGained(float /*points*/, bool /*multiplied*/) {}
    virtual int CurrentRank() const { return 1; }
};
