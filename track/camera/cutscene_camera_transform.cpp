/*
 * Holds fixed camera poses and puts a camera transform onto one of them, by tween, at once or at
 * the end of the frame. The camera and the component that runs the delayed move are looked up
 * through engine slots at each call, so nothing here owns or remembers them. ApplyMainMenuCamera
 * joins the two lookups to the instant move.
 */
#include "track/camera/cutscene_camera_transform.h"

#include "track/level/track_routine_host.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_system.h"

using engine::Vec3;

const CutsceneCameraTransform CutsceneCameraTransform::YBR2_MAINMENU{Vec3(2.02f, 0.86f, -6.03f),
                                                                     Vec3(10, 277, 0), 45};
const CutsceneCameraTransform CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY{Vec3(2, 0.86f, -6.2f),
                                                                            Vec3(10, 280, 0), 45};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_STORE{Vec3(0.23f, 0.58f, -1.5f), Vec3(17, 134, 0),
                                                                  34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_MORECOINS{Vec3(0, 0, 0), Vec3(0, 0, 0), 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_OPTIONS{Vec3(0.1f, 0.71f, 0.33f),
                                                                    Vec3(14, 180, 0), 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_COSTUMES{Vec3(0.2563308f, 0.4140425f, -1.957166f),
                                                                     Vec3(15, 245, 0), 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_MISSIONS{Vec3(-0.25f, 0.416f, -1.48f),
                                                                     Vec3(28, -58, -1.481f), 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::YBR2_ACHIEVEMENTS{Vec3(-0.72f, 0.55f, -1.2f),
                                                                         Vec3(27, 243, -1.2f), 34.71f};

void CutsceneCameraMoves::ApplyCameraTransform(engine::Transform* camera,
                                               const CutsceneCameraTransform& trans, float time) {
    if (!camera) return;
    engine::TweenParams p;
    p.duration = time;
    p.ease = engine::Ease::EaseOut;
    // Both tweens get the same duration and easing, so position and rotation arrive together. The
    // call returns at once and the tween system does the moving.
    engine::TweenSystem::instance().moveTo(camera, trans.CamPosition, p);
    engine::TweenSystem::instance().rotateTo(camera, trans.CamRotation, p);
}

namespace {

// The camera is held by Ref and the pose by value because the routine resumes after its caller has
// returned. A plain pointer or reference could by then be dangling; a camera that is gone gives
// null and the move is skipped.
engine::Routine LateCameraMove(engine::Ref<engine::Transform> camera, CutsceneCameraTransform trans) {
    co_await engine::endOfFrame();
    if (engine::Transform* t = camera.get())
        t->setPositionAndRotation(trans.CamPosition, engine::quatFromEuler(trans.CamRotation));
}

} // namespace

void CutsceneCameraMoves::ApplyInstantCameraTransform(engine::Component* host, engine::Transform* camera,
                                                      const CutsceneCameraTransform& trans, bool useRoutine) {
    if (!camera) return;
    // Without a host there is nothing to run the routine, so the move is made immediately even
    // when useRoutine is set.
    if (useRoutine && host) {
        host->startRoutine(LateCameraMove(engine::Ref<engine::Transform>(camera), trans));
        return;
    }
    camera->setPositionAndRotation(trans.CamPosition, engine::quatFromEuler(trans.CamRotation));
}

engine::Transform* CutsceneCameraMoves::MainCamera() {
    MainCameraSource* source = engine::Slot<MainCameraSource>::get();
    return source ? source->MainCameraTransform() : nullptr;
}

engine::Component* CutsceneCameraMoves::RoutineHost() {
    TrackRoutineHost* host = engine::Slot<TrackRoutineHost>::get();
    return host ? host->RoutineComponent() : nullptr;
}

void CutsceneCameraMoves::ApplyMainMenuCamera(bool useRoutine) {
    engine::Component* host = RoutineHost();
    engine::Transform* camera = MainCamera();
    // The host is required even with useRoutine false, so a scene that has a camera but no run
    // controller keeps its camera where it is.
    if (!camera || !host) return;
    ApplyInstantCameraTransform(host, camera, CutsceneCameraTransform::YBR2_MAINMENU, useRoutine);
}
