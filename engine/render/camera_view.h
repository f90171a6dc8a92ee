// What a camera sees, as plain maths: pose, projection and pixel rectangle, the matrices the backend uses
// (converted to OpenGL's frame here and nowhere else), and the conversions between screen points and the
// world. Screen points are in pixels with the origin at the bottom left; a screen point's z is the distance
// in world units in front of the camera along its forward axis.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct CameraRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in normalised viewport units (0..1 of the screen), origin bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct CameraView {
    Vec3 position{0};
    Quat rotation = quatIdentity();
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees
    float orthographicSize = 5; // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    ViewportRect viewport;
    int screenWidth = 640; // the whole target in pixels
    int screenHeight = 1136;

    // The camera's pixel rectangle.
    float pixelX() const { return viewport.x * static_cast<float>(screenWidth); }
    float pixelY() const { return viewport.y * static_cast<float>(screenHeight); }
    float pixelWidth() const { return viewport.width * static_cast<float>(screenWidth); }
    float pixelHeight() const { return viewport.height * static_cast<float>(screenHeight); }
    float aspect() const;

    Vec3 forward() const { return rotation * VEC3_FORWARD; }

    // World to OpenGL eye space (right-handed, looking down -z).
    Mat4 viewMatrix() const;
    // OpenGL clip space, depth -1..1.
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the point.
    CameraRay screenPointToRay(const Vec2& screen) const;
    // Distance along forward; negative behind the camera.
    float depthOf(const Vec3& world) const { return glm::dot(world - position, forward()); }
};

} // namespace engine
