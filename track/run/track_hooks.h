// Hooks through which the track reaches the scenery, camera and player pieces that live in other folders
// (clouds, breakable parts, obstacle overrides, the dormant scenery managers, the menu camera, the advert
// banner). Each is empty until its owner sets it at scene build; an empty hook does nothing.
#pragma once

#include "engine/core/math.h"

#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine
class ZXManagedObject;
struct YBObstacleDefinition;

struct TrackHooks {
    // Clouds.SpawnCloud(cellPosition, rotation, slot): a pooled cloud over the cell, or none.
    static inline ZXManagedObject* (*SpawnCloud)(const engine::Vec3& cellPosition,
                                                 const engine::Quat& rotation, int slot) = nullptr;
    // Collects the breakable parts below a cell model and puts each back whole (ResetPosition).
    static inline void (*CollectBreakables)(engine::GameObject* model,
                                            std::vector<engine::Component*>& out) = nullptr;
    // Copies an obstacle definition's animation and sounds onto the model's ObstacleOverride, if it has one.
    static inline void (*ApplyObstacleOverride)(engine::GameObject* model,
                                                const YBObstacleDefinition& definition) = nullptr;
    // The trash dumper manager's step and release.
    static inline void (*TrashDumperOnUpdate)() = nullptr;
    static inline void (*TrashDumperRelease)() = nullptr;
    // CarSceneryObjectManager.Release of a cell's car manager.
    static inline void (*ReleaseCarManager)(engine::Component* manager) = nullptr;
    // The main-menu camera preset, applied at once (instant) or over the preset's time.
    static inline void (*ApplyMainMenuCamera)(bool useRoutine) = nullptr;
    // Height in pixels of the advert banner; none: no banner.
    static inline float (*BannerPixelHeight)() = nullptr;

    static void Clear() {
        SpawnCloud = nullptr;
        CollectBreakables = nullptr;
        ApplyObstacleOverride = nullptr;
        TrashDumperOnUpdate = nullptr;
        TrashDumperRelease = nullptr;
        ReleaseCarManager = nullptr;
        ApplyMainMenuCamera = nullptr;
        BannerPixelHeight = nullptr;
    }
};
