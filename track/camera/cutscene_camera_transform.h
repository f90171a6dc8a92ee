// CutsceneCameraTransform: the fixed camera poses of the menus, and the moves of the main camera onto a
// pose (at once, after the frame has been drawn, or with an ease-out glide) that the run controller makes.
#pragma once

#include "engine/core/math.h"
#include "engine/core/slot.h"

namespace engine {
class Component;
class Transform;
} // namespace engine

class CutsceneCameraTransform {
public:
    engine::Vec3 CamPosition{0, 0, 0};
    engine::Vec3 CamRotation{0, 0, 0}; // Euler degrees
    float CamFOV = 34.71f;             // kept with the pose; no move applies it

    CutsceneCameraTransform() = default;
    CutsceneCameraTransform(const engine::Vec3& position, const engine::Vec3& rotation, float fov)
        : CamPosition(position), CamRotation(rotation), CamFOV(fov) {}

    static const CutsceneCameraTransform YBR2_MAINMENU;
    static const CutsceneCameraTransform MAIN_MENU_FIRST_PLAY;
    static const CutsceneCameraTransform YBR2_STORE;
    static const CutsceneCameraTransform YBR2_MORECOINS;
    static const CutsceneCameraTransform YBR2_OPTIONS;
    static const CutsceneCameraTransform YBR2_COSTUMES;
    static const CutsceneCameraTransform YBR2_MISSIONS;
    static const CutsceneCameraTransform YBR2_ACHIEVEMENTS;
};

// The game scene's main camera, which the main-menu pose is put on: the scene builder installs it with the
// camera, which takes it away with it.
struct MainCameraSource {
    virtual ~MainCameraSource() = default;
    virtual engine::Transform* MainCameraTransform() = 0;
};

// The run controller's camera moves, on a given camera transform.
struct CutsceneCameraMoves {
    static constexpr float DEFAULT_TIME = 0.5f;
    // Position and rotation tweens to the pose over time seconds, easing out.
    static void ApplyCameraTransform(engine::Transform* camera, const CutsceneCameraTransform& trans,
                                     float time = DEFAULT_TIME);
    // At once, or (useRoutine) once the current frame has been drawn, by a routine on host.
    static void ApplyInstantCameraTransform(engine::Component* host, engine::Transform* camera,
                                            const CutsceneCameraTransform& trans, bool useRoutine);

    // The game scene's main camera (MainCameraSource); null while there is none.
    static engine::Transform* MainCamera();
    // The run controller, which hosts the after-the-frame moves (TrackRoutineHost); null while there is
    // none.
    static engine::Component* RoutineHost();
    // The main-menu pose on the main camera, at once or after the frame (a routine on the run controller);
    // nothing while the scene has no run controller.
    static void ApplyMainMenuCamera(bool useRoutine);
};
