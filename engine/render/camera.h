// Camera: draws the layers in its culling mask from its transform's pose. Cameras draw in order of depth
// (lowest first, creation order among equals); a camera that clears depth only draws over the ones before
// it, as the menu stage camera does with layer 9 over the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_backend.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* TYPE_NAME = "Camera";
    static constexpr uint32_t EVERYTHING = 0xffffffffu;

    // The first enabled camera on an active object tagged "MainCamera", else none.
    static Camera* main();

    float fieldOfView = 60;
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    uint32_t cullingMask = EVERYTHING;
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    ViewportRect rect;

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // The pose and projection now, on a screen of the App's screen size.
    CameraView view() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 worldToScreenPoint(const Vec3& world) const { return view().worldToScreenPoint(world); }
    Vec3 screenToWorldPoint(const Vec3& screen) const { return view().screenToWorldPoint(screen); }
    CameraRay screenPointToRay(const Vec2& screen) const { return view().screenPointToRay(screen); }
    CameraRay screenPointToRay(const Vec3& screen) const { return screenPointToRay(Vec2(screen)); }

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

} // namespace engine
