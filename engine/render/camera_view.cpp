/*
 * Turns a camera's pose and lens settings into OpenGL matrices and converts points between world
 * and screen. Going to the screen uses the matrices; coming back works from the field of view and
 * the pose, with no matrix to invert. Rays are built on that way back, so the two must agree on
 * aspect and pixel rectangle.
 */
#include "engine/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

float CameraView::aspect() const {
    float h = pixelHeight();
    // A rectangle without height gives 1 instead of a division by zero; 640 by 1136 gives about
    // 0.56.
    return h > 0 ? pixelWidth() / h : 1.0f;
}

Mat4 CameraView::viewMatrix() const {
    // Into the camera's own left-handed axes, then mirror z so forward becomes OpenGL's -z.
    Mat4 toCamera = glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(Mat4(1.0f), -position);
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * toCamera;
}

Mat4 CameraView::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        float h = orthographicSize, w = h * a;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClip, farClip);
}

Vec3 CameraView::worldToScreenPoint(const Vec3& world) const {
    Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    float w = clip.w;
    // A perspective w is 0 in the camera's own plane, so a tiny value stands in for the divisor.
    if (std::abs(w) < 1e-20f) w = 1e-20f;
    Vec2 ndc(clip.x / w, clip.y / w);
    return {pixelX() + (ndc.x * 0.5f + 0.5f) * pixelWidth(), pixelY() + (ndc.y * 0.5f + 0.5f) * pixelHeight(),
            depthOf(world)};
}

Vec3 CameraView::screenToWorldPoint(const Vec3& screen) const {
    float ndcX = (screen.x - pixelX()) / std::max(pixelWidth(), 1e-6f) * 2.0f - 1.0f;
    float ndcY = (screen.y - pixelY()) / std::max(pixelHeight(), 1e-6f) * 2.0f - 1.0f;
    // Camera-local, left-handed: x right, y up, z forward.
    Vec3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, screen.z};
    } else {
        float halfH = std::tan(glm::radians(fieldOfView) * 0.5f);
        // The view widens with distance: at 60 degrees and z 10, the top edge is 5.77 units up.
        local = {ndcX * halfH * aspect() * screen.z, ndcY * halfH * screen.z, screen.z};
    }
    return position + rotation * local;
}

CameraRay CameraView::screenPointToRay(const Vec2& screen) const {
    CameraRay ray;
    ray.origin = screenToWorldPoint({screen.x, screen.y, nearClip});
    if (orthographic) {
        ray.direction = forward();
    } else {
        // Needs a near plane above 0, or origin and position coincide and there is no direction.
        ray.direction = glm::normalize(ray.origin - position);
    }
    return ray;
}

} // namespace engine
