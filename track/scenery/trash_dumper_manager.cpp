/*
 * Drives a pooled truck along a path of nodes and throws trash from it on curves. The static calls
 * forward to the current instance and do nothing without one. CreateDumper builds the path, but
 * the truck waits until the player's cell is its start cell; after that each OnUpdate moves the
 * truck, may start a spawn and advances the thrown items. Reaching the last node recycles
 * everything and resets the state for the next CreateDumper.
 */
#include "track/scenery/trash_dumper_manager.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"

void YBTrashDumperManager::Awake() {
    m_instanceSlot.take(this);
}

void YBTrashDumperManager::OnDestroy() {
    m_instanceSlot.release();
}

void YBTrashDumperManager::OnUpdate() {
    if (m_Instance) m_Instance->OnInternalUpdate();
}

void YBTrashDumperManager::CreateDumper(const std::shared_ptr<SceneryCell>& cell) {
    if (m_Instance) m_Instance->CreateInternalDumper(cell);
}

void YBTrashDumperManager::Release() {
    if (m_Instance) m_Instance->_Release();
}

// Turns an offset written for a North cell to the start cell's direction: {0, 0, 39.99} becomes
// {39.99, 0, 0} for East and {0, 0, -39.99} for South. East and West set y to 0, so pass offsets
// with no height. No start cell counts as North.
engine::Vec3 YBTrashDumperManager::ReOrient(const engine::Vec3& v) const {
    enCellDir d = m_StartCell ? m_StartCell->CellDirection : enCellDir::North;
    if (d == enCellDir::South) return {-v.x, v.y, -v.z};
    if (d == enCellDir::West) return {-v.z, 0, v.x};
    if (d == enCellDir::East) return {v.z, 0, -v.x};
    return v;
}

engine::Vec3 YBTrashDumperManager::RotReOrient(const engine::Vec3& r) const {
    enCellDir d = m_StartCell ? m_StartCell->CellDirection : enCellDir::North;
    engine::Vec3 out = r;
    if (d == enCellDir::South) out.y += 180;
    if (d == enCellDir::West) out.y += 270;
    if (d == enCellDir::East) out.y += 90;
    return out;
}

// Repeatedly mixes neighbouring points until one is left. For heights 0, 1, 0 at t 0.5 the first
// pass gives 0.5 and 0.5, the second 0.5. The scratch vector is kept per thread to avoid
// allocating on each call.
engine::Vec3 YBTrashDumperManager::TrashObstacle::GetBezierPointForT(float t) const {
    thread_local std::vector<engine::Vec3> pts;
    pts.assign(BezierControlPoints.begin(), BezierControlPoints.end());
    if (pts.empty()) return engine::VEC3_ZERO;
    for (size_t n = pts.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i)
            pts[i] = glm::mix(pts[i], pts[i + 1], t);
    return pts[0];
}

void YBTrashDumperManager::CreateInternalDumper(const std::shared_ptr<SceneryCell>& cell) {
    if (!cell) return;
    m_HasHitPlayerCell = false;
    ZXManagedObject* truck =
        DumperTemplate ? PoolingManager::Create(DumperTemplate, cell->CellPosition) : nullptr;
    m_DumperObject = truck;
    if (truck && truck->transform()) {
        m_AnimationPosition = truck->transform()->position();
        m_AnimationRotation = truck->transform()->eulerAngles();
    } else {
        m_AnimationPosition = cell->CellPosition;
        m_AnimationRotation = engine::VEC3_ZERO;
    }
    // Has to be set before the nodes are built, because ReOrient and RotReOrient take the
    // direction from it.
    m_StartCell = cell;

    PositionNodes[0] = cell->CellPosition;
    for (int i = 1; i <= 4; ++i)
        PositionNodes[static_cast<size_t>(i)] =
            PositionNodes[static_cast<size_t>(i - 1)] + ReOrient({0, 0, 39.99f});
    // Node 4 is pulled back so that the turn starts before the end of the fourth cell. Relative to
    // a North cell, z runs 0, 39.99, 79.98, 119.97, 154.247, then 159.96 for nodes 5 and 6, with x
    // at 3.999 and 43.989 on those two.
    PositionNodes[4] -= ReOrient({0, 0, 5.7128572f});
    PositionNodes[5] = PositionNodes[4] + ReOrient({3.999f, 0, 5.7128572f});
    PositionNodes[6] = PositionNodes[5] + ReOrient({39.99f, 0, 0});
    for (int i = 0; i <= 4; ++i)
        RotationNodes[static_cast<size_t>(i)] =
            RotReOrient({0, 0, static_cast<float>(engine::Random::range(-5, 5))});
    RotationNodes[5] = RotReOrient({0, 60, 0});
    RotationNodes[6] = RotReOrient({0, 120, 0});
    m_HasNodes = true;
    // Node 0 is the starting point, so the first target is node 1.
    m_CurrentNode = 1;
    m_ObstacleObjects.emplace();
}

void YBTrashDumperManager::OnInternalUpdate() {
    if (!m_DumperObject) return;
    if (!m_HasHitPlayerCell) {
        if (!m_StartCell || engine::Slot<PlayerCellSource>::orDefault().PlayerCell() != m_StartCell) return;
        // Latched, so the truck keeps driving after the player leaves the start cell.
        m_HasHitPlayerCell = true;
    }
    OnUpdateDumper();
    // Checked after the truck's step because arriving at the last node calls _Release, which
    // destroys this list.
    if (!m_ObstacleObjects) return;
    float dt = engine::Time::deltaTime();
    for (TrashObstacle& item : *m_ObstacleObjects)
        StepTrash(item, dt);
}

void YBTrashDumperManager::OnUpdateDumper() {
    if (m_CurrentNode >= NODE_COUNT) return;
    float dt = engine::Time::deltaTime();
    engine::Vec3 node = PositionForNode(m_CurrentNode);
    engine::Vec3 way = node - m_AnimationPosition;
    float left = glm::length(way);
    float stepLength = TempData::PlayerRunSpeed * Speed * dt;
    // Snaps to the node instead of overshooting, and also keeps a zero distance from reaching the
    // division below. At run speed 10, Speed 2 and a 0.02 s frame, the step is 0.4.
    if (left <= 0 || stepLength >= left) {
        m_AnimationPosition = node;
        m_AnimationRotation = RotationForNode(m_CurrentNode);
        ++m_CurrentNode;
    } else {
        m_AnimationPosition += way / left * stepLength;
        // Eases by a fraction of the remaining turn: run speed 1 and 0.02 s give 0.3, while run
        // speed 10 gives 3, clamped to 1, which takes the node's rotation at once.
        m_AnimationRotation = glm::mix(m_AnimationRotation, RotationForNode(m_CurrentNode),
                                       engine::clamp01(TempData::PlayerRunSpeed * 15 * dt));
    }
    if (ZXManagedObject* truck = m_DumperObject.get())
        if (engine::Transform* t = truck->transform())
            t->setPositionAndRotation(m_AnimationPosition, engine::quatFromEuler(m_AnimationRotation));
    if (m_CanSpawnObstacle) startRoutine(SpawnTrash());
    // Comes last because it clears the position, the node index and the truck used above.
    if (m_CurrentNode >= NODE_COUNT) _Release();
}

engine::Routine YBTrashDumperManager::SpawnTrash() {
    // Holds back further throws until the wait at the end has passed, which spaces them by a
    // random 0.25 to 1 second.
    m_CanSpawnObstacle = false;
    if (!TrashItemTemplates.empty() && m_ObstacleObjects) {
        TrashObstacle item;
        item.ObstacleMesh = PoolingManager::CreateRandom(TrashItemTemplates);
        engine::Vec3 p = m_AnimationPosition;
        float raise = engine::Random::range(0.2f, 0.8f);
        int k = engine::Random::range(-1, 2);
        float u = engine::Random::range(0.25f, 1.0f);
        // The item starts at the truck, is drawn upwards by the middle point and lands behind at
        // the starting height. For a North cell with k 1 and u 0.5, the end is p plus {-0.24, 0,
        // -0.5}.
        item.BezierControlPoints = {p, p + engine::Vec3(0, raise, 0),
                                    p - ReOrient({static_cast<float>(k) * 0.24f, 0, u})};
        item.Speed = engine::Random::range(2.0f, 3.0f);
        int angle = engine::Random::range(0, 360);
        float scale = engine::Random::range(0.75f, 1.5f);
        if (ZXManagedObject* mesh = item.ObstacleMesh.get())
            if (engine::Transform* t = mesh->transform()) {
                t->setRotation(engine::quatFromEuler({-90, static_cast<float>(angle), 0}));
                t->setLocalScale(engine::Vec3(-5, 5, 5) * scale);
            }
        item.DustParticles = DustParticles;
        m_ObstacleObjects->push_back(std::move(item));
    }
    co_await engine::waitSeconds(engine::Random::range(0.25f, 1.0f));
    m_CanSpawnObstacle = true;
}

void YBTrashDumperManager::StepTrash(TrashObstacle& item, float dt) {
    // A time above 1 marks a landed item, which stays in the list and where it fell until
    // _Release.
    if (item.time > 1) return;
    ZXManagedObject* mesh = item.ObstacleMesh.get();
    // Evaluated before time advances, so the curve is never sampled beyond 1; the dust below uses
    // this same last point, once per item.
    engine::Vec3 at = item.GetBezierPointForT(item.time);
    if (mesh && mesh->transform()) mesh->transform()->setPosition(at);
    item.time += item.Speed * dt;
    if (item.time <= 1) return;
    if (engine::ParticleSystem* dust = item.DustParticles.get()) {
        dust->transform()->setPosition(at);
        dust->gameObject()->setActive(false);
        dust->gameObject()->setActive(true);
        dust->emit(20);
    }
}

void YBTrashDumperManager::_Release() {
    if (ZXManagedObject* truck = m_DumperObject.get()) PoolingManager::Recycle(truck);
    // The meshes must be recycled before the reset, since the list holds the references used to
    // find them. A repeated call finds neither truck nor list and only resets fields.
    if (m_ObstacleObjects)
        for (TrashObstacle& item : *m_ObstacleObjects)
            if (ZXManagedObject* mesh = item.ObstacleMesh.get()) PoolingManager::Recycle(mesh);
    m_ObstacleObjects.reset();
    m_AnimationPosition = engine::VEC3_ZERO;
    m_AnimationRotation = engine::VEC3_ZERO;
    m_DumperObject = nullptr;
    m_StartCell.reset();
    m_HasNodes = false;
    PositionNodes = {};
    RotationNodes = {};
    m_HasHitPlayerCell = false;
    m_CanSpawnObstacle = true;
    m_CurrentNode = 1;
}
