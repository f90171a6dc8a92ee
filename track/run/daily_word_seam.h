// What the track and the runner ask of the daily word: place a letter on a cell, take it away when the cell
// is released, award it when picked up. The daily word installs its implementation when it wakes; until
// then no letter is placed and a pickup does nothing.
#pragma once

#include "engine/core/math.h"
#include "engine/core/slot.h"

class stCell;
class ZXManagedObject;

class DailyWordSeam {
public:
    virtual ~DailyWordSeam() = default;
    static DailyWordSeam& seam() { return engine::Slot<DailyWordSeam>::orDefault(); }

    // Whether letters are placed at all this run.
    virtual bool SpawningLetters() const { return false; }
    // Places at most one letter on the whole track.
    virtual void SpawnLetter(stCell& /*cell*/, const engine::Vec3& /*position*/) {}
    // A released cell takes its letter with it.
    virtual void KillLetter() {}
    // A released cell takes its own letter with it, never another: a record left behind by an earlier
    // letter (its pooled model since placed again on another cell) leaves the live letter alone. The cell
    // hands the model to the daily word rather than releasing it itself.
    virtual void KillLetter(const stCell& /*cell*/, const ZXManagedObject* /*model*/) {}
    // The runner picked the letter up.
    virtual void AwardLetter() {}
    virtual void SaveDailyTask() {}
};
