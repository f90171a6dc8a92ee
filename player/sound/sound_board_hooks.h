// Hooks through which the sound board reaches pieces that live in other folders. Empty until their owner
// sets them at scene build; an empty hook does nothing.
#pragma once

struct SoundBoardHooks {
    // csTibbetRun.MuteObstacles(mute): every obstacle's sound volume 0 (mute) or 1.
    static inline void (*MuteObstacles)(bool mute) = nullptr;

    static void Clear() { MuteObstacles = nullptr; }
};
