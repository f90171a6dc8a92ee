/*
 * Picks random track segments for the run and queues their tiles. The loaded segments in Segments
 * are first sorted by location and speed band into SortedSegments; AddSegments then draws from the
 * lists of the current area and appends the tiles to TempData::TileSpawnList. A segment with a
 * waiting time is locked after its draw by a routine that runs on a host component. The state is
 * static, so whoever replaces Segments must also clear HasSortedLists, or draws go on using the
 * old band lists.
 */
#include "track/level/segment_manager.h"

#include "track/level/track_routine_host.h"

#include "foundation/game_state.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

#include <optional>

namespace {

struct AreaLists {
    SegmentSpawnLoc regular;
    std::optional<SegmentSpawnLoc> transition;
};

// Gives no lists for an area value outside the switch, and AddSegments then queues nothing. The
// tutorial has no transition list, so a transition that falls due there is drawn from its regular
// list.
std::optional<AreaLists> listsForArea(enCellSubTheme area) {
    using L = SegmentSpawnLoc;
    switch (area) {
    case enCellSubTheme::Default:
    case enCellSubTheme::City1:
        return AreaLists{L::City, L::FromCity};
    case enCellSubTheme::Park1:
        return AreaLists{L::Park, L::FromPark};
    case enCellSubTheme::City2:
        return AreaLists{L::City2, L::FromCity2};
    case enCellSubTheme::Park2:
        return AreaLists{L::Park2, L::FromPark2};
    case enCellSubTheme::Tutorial:
        return AreaLists{L::Tutorial, std::nullopt};
    }
    return std::nullopt;
}

// A component with no behaviour of its own: it only carries lock routines.
class SegmentLockHost : public engine::Component {};

// The hidden host, made the first time a lock finds no TrackRoutineHost.
engine::Ref<engine::Component> s_lockHost;

// A free coroutine that takes the shared_ptr by value: the copy lives in the coroutine frame, so
// the segment still exists when the wait ends. A member coroutine would keep only a bare this.
engine::Routine lockFor(std::shared_ptr<YBSegmentManager::YBSegment> segment, float seconds) {
    segment->CanUseSegment = false;
    co_await engine::waitSeconds(seconds);
    segment->CanUseSegment = true;
}

// BandList returns a reference, so its empty answer needs an object that outlives the call.
const YBSegmentManager::SegmentList EMPTY_LIST;

} // namespace

engine::Routine YBSegmentManager::YBSegment::LockSegmentForTime(float seconds) {
    return lockFor(shared_from_this(), seconds);
}

void YBSegmentManager::Tick() {
    // Menus, pauses and an unfinished tutorial do not count towards the next transition.
    if (TempData::GameState == GameState::Playing && SaveData::CompletedTutorial() && !TempData::IsPaused)
        timeSinceTransition += engine::Time::deltaTime();
}

void YBSegmentManager::ResetData() {
    // Restarts only the transition clock; the loaded segments and their band lists stay.
    timeSinceTransition = 0;
}

void YBSegmentManager::SortSegments() {
    // Rebuilt from scratch, so a location sorted before is replaced rather than refused.
    SortedSegments.clear();
    for (int l = 0; l < SEGMENT_SPAWN_LOC_COUNT; ++l) {
        auto location = static_cast<SegmentSpawnLoc>(l);
        if (location == SegmentSpawnLoc::Anywhere) continue;
        // Makes the entry even for a location without segments.
        BandLists& bands = SortedSegments[location];
        auto it = Segments.find(location);
        if (it == Segments.end()) continue;
        for (int i = 0; i < BAND_COUNT; ++i) {
            float s = spawnSpeeds[static_cast<size_t>(i)];
            // A segment goes into each band whose speed lies within its limits, both ends
            // included; a maximum of 0 means no upper limit. Limits 0.5 and 0.6 put it in bands 1,
            // 2 and 3.
            for (const SegmentPtr& seg : it->second)
                if (seg->MinSpawnDistance <= s && (seg->MaxSpawnDistance == 0 || seg->MaxSpawnDistance >= s))
                    bands[static_cast<size_t>(i)].push_back(seg);
        }
    }
    HasSortedLists = true;
}

int YBSegmentManager::BandForSpeed(float runSpeed) {
    // A speed of 0.52 gives band 2: 0.45 and 0.5 fall short and 0.55 is the first to reach it.
    for (int i = 0; i < BAND_COUNT; ++i)
        if (spawnSpeeds[static_cast<size_t>(i)] >= runSpeed) return i;
    return 0;
}

const YBSegmentManager::SegmentList& YBSegmentManager::BandList(SegmentSpawnLoc location, int band) {
    auto it = SortedSegments.find(location);
    if (it == SortedSegments.end() || band < 0 || band >= BAND_COUNT) return EMPTY_LIST;
    const SegmentList& list = it->second[static_cast<size_t>(band)];
    // Band 0's list may be empty too, so callers still have to check. The reference points into
    // SortedSegments and holds until that table is cleared or sorted again.
    return list.empty() ? it->second[0] : list;
}

YBSegmentManager::SegmentPtr YBSegmentManager::DrawFrom(SegmentSpawnLoc location, int band,
                                                        bool drawAgainWhileLocked) {
    const SegmentList& list = BandList(location, band);
    if (list.empty()) return nullptr;
    if (!drawAgainWhileLocked) {
        const SegmentPtr& s =
            list[static_cast<size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
        // One try only: a locked segment gives null, and AddSegments falls back to the regular
        // list.
        return s->CanUseSegment ? s : nullptr;
    }
    // Drawing again until an unlocked one comes up is the same as one draw among the unlocked ones, and
    // ends even when every segment is locked.
    int unlocked = 0;
    for (const SegmentPtr& s : list)
        unlocked += s->CanUseSegment ? 1 : 0;
    if (unlocked == 0) return nullptr;
    int pick = engine::Random::range(0, unlocked);
    for (const SegmentPtr& s : list)
        if (s->CanUseSegment && pick-- == 0) return s;
    return nullptr;
}

void YBSegmentManager::AddSegments(int numberOfSegments) {
    if (!HasSortedLists) SortSegments();
    int band = BandForSpeed(TempData::PlayerRunSpeed);
    auto lists = listsForArea(TempData::CurrentSubTheme);
    for (int n = numberOfSegments; n > 0; --n) {
        if (!lists) return;
        SegmentPtr segment;
        if (timeSinceTransition >= TimeBetweenTransitions) {
            // The clock restarts before the draw, so a missing or locked transition also waits
            // another 30 seconds, and one call can take at most one transition.
            timeSinceTransition = 0;
            if (lists->transition) segment = DrawFrom(*lists->transition, band, false);
        }
        if (!segment) segment = DrawFrom(lists->regular, band, true);
        // With no regular segment to draw the call ends early, so fewer segments than asked for
        // may be queued.
        if (!segment) return;
        for (const auto& tile : segment->Definitions)
            TempData::TileSpawnList.push_back(tile);
        if (segment->TimeUntilNextAllowed > 0) {
            // Without a host no lock is started and the segment stays open to the next draw.
            if (engine::Component* host = RoutineHost())
                host->startRoutine(segment->LockSegmentForTime(segment->TimeUntilNextAllowed));
        }
    }
}

// Empties both tables but leaves the transition clock and the hidden lock host as they are, unlike
// ResetToLaunch.
void YBSegmentManager::EditorReset() {
    SortedSegments.clear();
    Segments.clear();
    // Left set, the next draw would use band lists of segments that are gone.
    HasSortedLists = false;
}

engine::Component* YBSegmentManager::RoutineHost() {
    if (TrackRoutineHost* track = engine::Slot<TrackRoutineHost>::get())
        if (engine::Component* host = track->RoutineComponent()) return host;
    if (engine::Component* host = s_lockHost.get()) return host;
    // With neither an active nor a persistent scene no host object is made, and the caller has to
    // cope with null.
    if (!engine::SceneManager::activeScene() && !engine::SceneManager::persistentScene()) return nullptr;
    engine::GameObject* object = engine::GameObject::create("YBSegmentManager locks");
    engine::dontDestroyOnLoad(object);
    engine::Component* host = object->addComponent<SegmentLockHost>();
    s_lockHost = host;
    return host;
}

void YBSegmentManager::ResetToLaunch() {
    timeSinceTransition = 0;
    HasSortedLists = false;
    Segments.clear();
    SortedSegments.clear();
    // Forgets the hidden host, so the next lock that finds no track host makes a new one.
    s_lockHost.reset();
}
