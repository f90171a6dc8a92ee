// YBSegmentManager: the segment picker. Static for the whole process: the segment loader fills Segments,
// the run controller calls Tick every frame and AddSegments when the tile queue runs short; a draw picks
// a random unlocked segment of the run's area and speed band (every 30 s of play one of the area's
// transition segments instead) and queues its tiles on TempData::TileSpawnList.
#pragma once

#include "track/level/level_definitions.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class YBSegmentManager {
public:
    class YBSegment : public std::enable_shared_from_this<YBSegment> {
    public:
        std::string Name;
        std::vector<std::shared_ptr<ZXTile>> Definitions;
        bool CanUseSegment = true;
        float TimeUntilNextAllowed = 0;
        float MinSpawnDistance = 0;
        float MaxSpawnDistance = 10;

        // Locks the segment at once and unlocks it after that many seconds of scaled game time. The
        // routine holds the segment alive, so a reload of the segment file while it waits is harmless.
        engine::Routine LockSegmentForTime(float seconds);
    };
    using SegmentPtr = std::shared_ptr<YBSegment>;
    using SegmentList = std::vector<SegmentPtr>;
    static constexpr int BAND_COUNT = 8;
    using BandLists = std::array<SegmentList, BAND_COUNT>;

    static constexpr float TimeBetweenTransitions = 30.0f;
    static constexpr std::array<float, BAND_COUNT> spawnSpeeds{0.45f, 0.5f, 0.55f, 0.6f,
                                                               0.65f, 0.7f, 0.75f, 0.8f};

    static inline float timeSinceTransition = 0;
    static inline bool HasSortedLists = false;
    static inline std::map<SegmentSpawnLoc, SegmentList> Segments;
    static inline std::map<SegmentSpawnLoc, BandLists> SortedSegments;

    static void Tick();
    static void ResetData();
    static void SortSegments();
    static void AddSegments(int numberOfSegments);
    static void EditorReset();

    // The band whose speed first reaches the run speed; band 0 above the last band (a boosted run).
    static int BandForSpeed(float runSpeed);
    // A location's list of one band, or band 0's list when that one is empty; empty when the location
    // was never sorted.
    static const SegmentList& BandList(SegmentSpawnLoc location, int band);

    // Back to the state at process start (tests).
    static void ResetToLaunch();

private:
    static SegmentPtr DrawFrom(SegmentSpawnLoc location, int band, bool drawAgainWhileLocked);
    // Where lock routines run: the installed TrackRoutineHost (the run controller); without one the picker
    // makes a hidden host that survives scene loads, so a lock is never cut short.
    static engine::Component* RoutineHost();
};
