/*
 * Places pedestrians on cells, walks them, flies and shrinks them once Smashed is set, and parks
 * them for reuse. Each Chav holds its own position and smash state, while the manager's OnUpdate
 * drives it: it first steps the active ones, then moves the finished ones from Chavs to
 * InactiveChavs. Placing tries a parked chav before it asks the pool for a new model. Shadows are
 * separate pooled objects, fetched at each start and recycled at each end.
 */
#include "track/scenery/chav_manager.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace {
// A new shadow waits here until the first update puts it under its chav.
const engine::Vec3 OFFSCREEN{-10000, -10000, -10000};
}

void Chav::Awake() {
    m_Renderer = getComponentInChildren<engine::MeshRenderer>(true);
}

void Chav::SetPosition(const engine::Vec3& p) {
    m_Position = p;
    transform()->setPosition(p);
}

void Chav::OnStart(const engine::Vec3& position, enCellDir dir, int slot) {
    float lane = static_cast<float>(engine::Random::range(-1, 2)) * LANE_WIDTH;
    // Slots stand 7.998 apart: slot 0 is at -19.995 from the cell's position and slot 4 at 11.997.
    float along = static_cast<float>(slot) * 7.998f - 19.995f;
    if (dir == enCellDir::North || dir == enCellDir::South) {
        SetPosition(position + engine::Vec3(lane, 0, along));
        transform()->setEulerAngles({0, dir == enCellDir::North ? 0.0f : 180.0f, 0});
    } else {
        SetPosition(position + engine::Vec3(along, 0, lane));
        transform()->setEulerAngles({0, dir == enCellDir::East ? 90.0f : 270.0f, 0});
    }
    // A reused chav still carries the small scale and spent smash values of its last flight, so
    // all of them are set back here.
    m_CurrentScale = engine::VEC3_ONE;
    transform()->setLocalScale(m_CurrentScale);
    RandomSmashDirection = engine::Random::range(-0.5f, 0.5f);
    Smashed = false;
    Direction = dir;
    SmashYSpeed = InitialSmashYSpeed;
    if (auto* a = getComponent<engine::Animation>(); a && a->state("run")) a->play("run");
    if (ShadowTemplate) {
        m_ShadowObject = PoolingManager::Create(ShadowTemplate, OFFSCREEN);
        m_ShadowTransform = m_ShadowObject ? m_ShadowObject->transform() : nullptr;
    }
    ChavActive = true;
    m_SmashTime = 0;
    m_SmashScale = 1;
}

void Chav::UpdateWalkingPosition(float dt) {
    engine::Vec3 p = m_Position;
    // Direction is that of the cell, and the walk goes against it: on a north cell z falls.
    if (Direction == enCellDir::North) p.z -= Speed * dt;
    if (Direction == enCellDir::East) p.x -= Speed * dt;
    if (Direction == enCellDir::West) p.x += Speed * dt;
    if (Direction == enCellDir::South) p.z += Speed * dt;
    SetPosition(p);
}

void Chav::UpdateSmashedPosition(float dt) {
    // The rise starts at 2 and loses 2 a second, so it would stop after one second; the chav has
    // shrunk away shortly before that.
    SmashYSpeed -= SmashYGravity * dt;
    float along = (TempData::PlayerRunSpeed + SmashSpeed) * dt;
    float side = RandomSmashDirection * dt;
    engine::Vec3 p = m_Position;
    p.y += SmashYSpeed * dt;
    // The flight goes along the cell's direction, opposite to the walk, with a sideways drift
    // drawn once in OnStart.
    if (Direction == enCellDir::North) p += engine::Vec3(side, 0, along);
    if (Direction == enCellDir::East) p += engine::Vec3(along, 0, side);
    if (Direction == enCellDir::West) p += engine::Vec3(-along, 0, side);
    if (Direction == enCellDir::South) p += engine::Vec3(side, 0, -along);
    SetPosition(p);
}

void Chav::UpdateSmashedSize(float dt) {
    m_SmashTime += dt;
    // After 0.25 s the scale is 0.75; from one second on it is held at 0 instead of turning
    // negative.
    m_SmashScale = std::max(0.0f, 1.0f - m_SmashTime);
    m_CurrentScale = engine::VEC3_ONE * m_SmashScale;
    transform()->setLocalScale(m_CurrentScale);
}

void Chav::SetInactiveAfterSmash() {
    // With the scale falling by 1 a second, this limit is reached about 0.9 s after the smash.
    if (m_SmashScale > 0.1f) return;
    ChavActive = false;
    // The shadow is moved away while its transform is still referenced, then recycled. Clearing
    // both references afterwards keeps this chav from moving a shadow that the pool may have given
    // to another.
    SetShadowOffscreen();
    if (ZXManagedObject* shadow = m_ShadowObject.get()) PoolingManager::Recycle(shadow);
    m_ShadowObject = nullptr;
    m_ShadowTransform = nullptr;
}

void Chav::SetShadowOffscreen() {
    if (engine::Transform* s = m_ShadowTransform.get()) s->setPosition(OFFSCREEN);
}

void Chav::SetShadowAtChavPosition() {
    // The height is fixed just above zero, so the shadow stays on the ground while the chav flies.
    if (engine::Transform* s = m_ShadowTransform.get()) s->setPosition({m_Position.x, 0.001f, m_Position.z});
}

void Chav::SetObjectActive() {
    if (engine::MeshRenderer* r = m_Renderer.get()) r->setEnabled(true);
}

void Chav::SetObjectInactive() {
    if (engine::MeshRenderer* r = m_Renderer.get()) r->setEnabled(false);
}

// --- manager ------------------------------------------------------------------------------------------

void ChavManager::AddChav(const SceneryCell& cell) {
    int slot = engine::Random::range(0, SLOTS_PER_CELL);
    // A random slot counts as about to spawn and a given slot as spawned; when nothing could be
    // placed, neither counter moves.
    if (place(cell, slot)) ++TempData::ChavsAboutToSpawn;
}

void ChavManager::AddChav(const SceneryCell& cell, int slot) {
    if (place(cell, slot)) ++TempData::ChavsSpawned;
}

Chav* ChavManager::place(const SceneryCell& cell, int slot) {
    Chav* chav = nullptr;
    // A parked reference can have lost its chav; such entries are dropped until a live one turns
    // up or the list is empty.
    while (!InactiveChavs.empty() && !chav) {
        chav = InactiveChavs.front().get();
        InactiveChavs.erase(InactiveChavs.begin());
    }
    if (chav) {
        // Parking switched the renderer off, so reuse has to switch it on again.
        chav->SetObjectActive();
    } else {
        if (ChavTemplates.empty()) return nullptr;
        chav = InstantiateNewChav(engine::Random::range(0, static_cast<int>(ChavTemplates.size())));
        if (!chav) return nullptr;
    }
    Chavs.emplace_back(chav);
    chav->OnStart(cell.CellPosition, cell.CellDirection, slot);
    return chav;
}

Chav* ChavManager::InstantiateNewChav(int templateIndex) {
    if (templateIndex < 0 || templateIndex >= static_cast<int>(ChavTemplates.size())) return nullptr;
    ZXManagedObject* pooled = PoolingManager::Create(ChavTemplates[static_cast<size_t>(templateIndex)]);
    if (!pooled || !pooled->object()) return nullptr;
    engine::GameObject* go = pooled->object();
    Chav* chav = go->getComponent<Chav>();
    // The pooled model may already carry a Chav, so one is added only when it is missing.
    if (!chav) chav = go->addComponent<Chav>();
    chav->index = templateIndex;
    chav->ShadowTemplate = ShadowTemplate;
    go->transform()->setParent(transform());
    return chav;
}

void ChavManager::OnUpdate() {
    dt = engine::Time::deltaTime();
    for (size_t i = 0; i < Chavs.size(); ++i) {
        Chav* c = Chavs[i].get();
        if (!c || !c->ChavActive) continue;
        if (c->Smashed) {
            c->UpdateSmashedPosition(dt);
            c->UpdateSmashedSize(dt);
            c->SetShadowAtChavPosition();
            // This comes last because it may end the chav and let go of the shadow that the line
            // above still moves.
            c->SetInactiveAfterSmash();
        } else {
            c->UpdateWalkingPosition(dt);
            c->SetShadowAtChavPosition();
        }
        c->OnUpdate(dt);
    }
    // Going backwards matters because UpdateChav erases at i: in a forward loop the entry that
    // slides into the gap would be skipped.
    for (int i = static_cast<int>(Chavs.size()) - 1; i >= 0; --i)
        UpdateChav(i);
}

void ChavManager::UpdateChav(int i) {
    if (i < 0 || i >= static_cast<int>(Chavs.size())) return;
    Chav* c = Chavs[static_cast<size_t>(i)].get();
    if (c && c->ChavActive) return;
    Chavs.erase(Chavs.begin() + i);
    // A lost reference is erased above but not parked, as there is nothing to reuse.
    if (!c) return;
    c->SetObjectInactive();
    InactiveChavs.emplace_back(c);
}

// The chavs are parked for reuse, not destroyed; only their shadows go back to the pool. The loop
// leaves Chavs untouched and clears it once at the end.
void ChavManager::DestroyAll() {
    for (auto& ref : Chavs) {
        if (Chav* c = ref.get()) {
            c->ChavActive = false;
            c->SetShadowOffscreen();
            if (ZXManagedObject* shadow = c->m_ShadowObject.get()) PoolingManager::Recycle(shadow);
            c->m_ShadowObject = nullptr;
            c->m_ShadowTransform = nullptr;
            c->SetObjectInactive();
            InactiveChavs.push_back(ref);
        }
    }
    Chavs.clear();
}
