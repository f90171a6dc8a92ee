/*
 * Enabled cameras keep themselves in a live list that main() searches, and view() snapshots one
 * camera's transform, lens settings and screen size for other code to use.
 */
#include "engine/render/camera.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/render/render_registry.h"

namespace engine {

Camera* Camera::main() {
    // With several matches the first in list order wins; callers must handle null when none
    // matches.
    for (Camera* c : LiveList<Camera>::items())
        if (c->isActiveAndEnabled() && c->compareTag("MainCamera")) return c;
    return nullptr;
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform()->position();
    v.rotation = transform()->rotation();
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.viewport = rect;
    // Each dimension falls back separately, so a reported 0 x 900 becomes 640 x 900.
    v.screenWidth = App::screenWidth() > 0 ? App::screenWidth() : 640;
    v.screenHeight = App::screenHeight() > 0 ? App::screenHeight() : 1136;
    return v;
}

int Camera::pixelWidth() const {
    return static_cast<int>(view().pixelWidth());
}
int Camera::pixelHeight() const {
    return static_cast<int>(view().pixelHeight());
}

void Camera::OnEnable() {
    LiveList<Camera>::add(this);
}
void Camera::OnDisable() {
    LiveList<Camera>::remove(this);
}
// Covers destruction without a prior OnDisable, which would leave main() a dangling pointer.
Camera::~Camera() {
    LiveList<Camera>::remove(this);
}

} // namespace engine
