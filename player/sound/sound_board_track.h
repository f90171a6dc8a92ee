// What the sound board asks of the track: silencing every obstacle (the mute of the sound effects). The run
// controller installs its implementation when it wakes and removes it when it is destroyed; until then
// there are no obstacles to mute.
#pragma once

#include "engine/core/slot.h"

class SoundBoardTrack {
public:
    virtual ~SoundBoardTrack() = default;
    static SoundBoardTrack& seam() { return engine::Slot<SoundBoardTrack>::orDefault(); }

    // csTibbetRun.MuteObstacles(mute): every obstacle's sound volume 0 (mute) or 1.
    virtual void MuteObstacles(bool /*mute*/) {}
};
