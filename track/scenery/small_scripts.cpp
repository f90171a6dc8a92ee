/*
 * Small independent per-frame scripts: most cache a reference in Start and have Update do nothing
 * while that reference is null. Motion is timed by the frame delta, so it does not depend on the
 * frame rate.
 */
#include "track/scenery/small_scripts.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

void BillboardPlane::Start() {
    m_Transform = transform();
    // The main camera is looked up once; if there is none yet, the plane never turns unless
    // CameraTransform is set elsewhere.
    if (engine::Camera* cam = engine::Camera::main()) CameraTransform = cam->transform();
}

void BillboardPlane::Update() {
    engine::Transform* cam = CameraTransform.get();
    engine::Transform* self = m_Transform.get();
    if (!cam || !self) return;
    self->lookAt(cam->position());
    // Must follow lookAt, which sets the facing afresh each frame; that keeps this quarter turn
    // from adding up.
    self->rotate(rotated ? engine::Vec3(90, 0, 0) : engine::Vec3(0, 0, 90));
}

void MeshFloat::Start() {
    m_MeshTransform = transform();
    m_Position = transform()->position();
}

void MeshFloat::Update() {
    m_ActiveTime += engine::Time::deltaTime();
    engine::Transform* mesh = m_MeshTransform.get();
    // The mesh stays where it was placed for its first two seconds.
    if (!mesh || m_ActiveTime <= 2.0f) return;
    engine::Transform* parent = mesh->parent();
    engine::Vec3 anchor = parent ? parent->position() : m_Position;
    // The height is absolute, yOffset plus or minus 0.02, and ignores the parent's y. A full bob
    // takes 2π/5, about 1.26 seconds.
    mesh->setPosition({anchor.x, yOffset + std::sin(m_ActiveTime * Speed) * Height, anchor.z});
}

void ScrollTexture::Start() {
    meshRenderer = getComponent<engine::MeshRenderer>();
}

void ScrollTexture::Update() {
    // The remainder keeps the offset small over long runs: 0.5 plus 0.016 s at speed 50 is 1.3,
    // stored as 0.3.
    offset = std::fmod(offset + engine::Time::deltaTime() * scrollSpeed, 1.0f);
    if (engine::MeshRenderer* r = meshRenderer.get())
        if (engine::Material* m = r->material()) m->setTextureOffset("_MainTex", {0, offset});
}

void MeshFilterTest::Update() {
    m_Timer += engine::Time::deltaTime();
    if (m_Timer < 1.0f) return;
    m_Timer = 0;
    if (m_MeshArray.empty()) return;
    // Stepping before showing means three meshes appear in the order 1, 2, 0.
    m_MeshArrayIndex = (m_MeshArrayIndex + 1) % static_cast<int>(m_MeshArray.size());
    if (engine::GameObject* base = m_baseObject.get())
        if (auto* filter = base->getComponent<engine::MeshFilter>())
            filter->setMesh(m_MeshArray[static_cast<size_t>(m_MeshArrayIndex)]);
}

void BarkOnFrame::Update() {
    if (engine::Animation* a = anim.get())
        if (const engine::AnimationState* s = a->state("Take 001"))
            engine::Log::infof("{}", s->normalizedTime());
}

void TriggerCollisions::OnTriggerEnter(engine::Collider* /*other*/) {
    engine::Log::info("HIT SOMETHING");
}
