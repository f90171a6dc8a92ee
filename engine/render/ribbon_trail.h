// RibbonTrail: a ribbon drawn behind a moving object, such as the wake behind the runner.
//
// emit(length, xOffset) starts a new ribbon that follows a point `xOffset` to the side of the object (along
// its local x) and keeps at most `length` world units of path; it fades from the head to the tail. end()
// lets go of it: it stops growing and fades out over `fadeTime` seconds while a new one may start.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class RibbonTrail : public Component {
public:
    static constexpr const char* TYPE_NAME = "RibbonTrail";
    static constexpr int MAX_POINTS = 256;

    enum class Alignment {
        Flat, // lies in the plane of the object's local x and z (on the ground under a runner)
        View, // turns to face the camera
    };

    float width = 0.3f;
    float fadeTime = 0.5f;
    float minVertexDistance = 0.1f;
    Color color{1, 1, 1, 0.8f};
    Alignment alignment = Alignment::Flat;

    void emit(float length, float xOffset);
    void end();
    bool isActive() const;
    // Ribbons being drawn, the one emitting and those fading out.
    int visibleRibbons() const;
    // The points of the emitting ribbon, head last; empty when none is emitting.
    std::vector<Vec3> activePoints() const;

    const std::shared_ptr<Material>& material() const;
    void setMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    const Mesh* buildGeometry(const CameraView& view);

    // Follows the object (after its Update has moved it) and fades ended ribbons.
    void LateUpdate() override;
    void advance(float dt);
    void OnEnable() override;
    void OnDisable() override;
    ~RibbonTrail() override;

private:
    struct Ribbon {
        std::array<Vec3, MAX_POINTS> points;
        std::array<Vec3, MAX_POINTS> sides; // the object's right axis at each point
        int count = 0;
        float length = 0;
        float xOffset = 0;
        float fade = 0; // 1 while emitting, falling to 0 after the end
        bool active = false;
    };
    static constexpr int RIBBONS = 3;
    Vec3 sample(const Ribbon& r) const;
    void trim(Ribbon& r);

    std::array<Ribbon, RIBBONS> m_ribbons;
    std::shared_ptr<Material> m_material;
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace engine
