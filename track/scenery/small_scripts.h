// The small visual, test and marker scripts that scenery carries: a plane that faces the camera, a mesh
// that floats on water, a scrolling texture, a camera sort switch, a mesh cycler, two debug loggers and
// four markers without behaviour.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshRenderer;
class Animation;
} // namespace engine

class BillboardPlane : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BillboardPlane";
    engine::Ref<engine::Transform> CameraTransform;
    bool rotated = true;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> m_Transform;
};

class MeshFloat : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MeshFloat";
    static constexpr float Height = 0.02f;
    static constexpr float Speed = 5;
    float yOffset = 0;
    float m_ActiveTime = 0;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> m_MeshTransform;
    engine::Vec3 m_Position{0, 0, 0};
};

class ScrollTexture : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ScrollTexture";
    float scrollSpeed = 50;
    float offset = 0;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
};

// Our renderer sorts transparent objects by distance along the view direction for every camera, which is
// what the orthographic sort asks for; the script is kept so scenes that carry it still load.
class CameraOrthoTransparencySort : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CameraOrthoTransparencySort";
};

class MeshFilterTest : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MeshFilterTest";
    engine::Ref<engine::GameObject> m_baseObject;
    std::vector<std::shared_ptr<engine::Mesh>> m_MeshArray;
    int m_MeshArrayIndex = 0;
    float m_Timer = 0;
    void Update() override;
};

class BarkOnFrame : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BarkOnFrame";
    std::vector<int> framesToBarkOn;
    engine::Ref<engine::Animation> anim;
    void Bark() {}
    void Update() override;
};

class TriggerCollisions : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TriggerCollisions";
    void OnTriggerEnter(engine::Collider* other) override;
};

class CutsceneAnimationObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CutsceneAnimationObject";
};
class TrackManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TrackManager";
};
class MoveCam : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MoveCam";
};
class CameraAttachment : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CameraAttachment";
};
