/*
 * Runs one obstacle from placement to return. The constructor puts the mesh on its first node,
 * turned to fit the cell's direction, and hides it; OnUpdate shows it when the player is near and
 * moves it along its nodes; Release gives the mesh back to the pool. The animated position is an
 * offset from the cell, already turned into world axes, and is added to CellPosition whenever the
 * transform is written. The movement methods change only the stored position and rotation, and
 * OnUpdate applies them.
 */
#include "track/run/obstacle.h"

#include "player/sound/audio_manager.h"

#include "track/run/cell.h"
#include "track/scenery/obstacle_override.h"

#include "foundation/pooling_manager.h"
#include "foundation/temp_data.h"
#include "foundation/zx_managed_object.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

#include <cmath>

using engine::Vec3;

namespace {
constexpr float SHOW_DISTANCE = 200.0f;

// A zero vector has no direction, and dividing by its length would put NaN into the position.
// Returning zero makes the step zero too, which the movement code then treats as having arrived.
Vec3 unitOrZero(const Vec3& v) {
    float len = glm::length(v);
    return len > 0 ? v / len : Vec3(0);
}

// The squared length, enough to compare a step with the remaining distance without taking a square
// root.
float dot(const Vec3& v) {
    return glm::dot(v, v);
}
} // namespace

YBObstacle::YBObstacle(ZXManagedObject* mesh, const YBObstacleDefinition* objDef, stCell* cell)
    : ObstacleDefinition(objDef), ObjectMesh(mesh), m_ParentCell(cell) {
    // The obstacle is placed on node 0 below, so node 1 is its first target.
    m_CurrentMovementNode = 1;
    m_CurrentRotationNode = 1;
    engine::GameObject* obj = mesh ? mesh->object() : nullptr;
    if (!obj || !objDef || !cell) return;
    m_CachedTransform = obj->transform();

    m_AnimationPosition = PositionForNode(0);
    obj->transform()->setPosition(cell->CellPosition + m_AnimationPosition);
    m_AnimationRotation = objDef->RotationNodes.empty() ? RotReOrient(Vec3(0)) : RotationForNode(0);
    obj->transform()->setRotation(engine::quatFromEuler(m_AnimationRotation));

    // Release returns meshes to a pool, so this one may have served another obstacle. The
    // definition is applied and the smashed state restored for the new use.
    if (auto* o = obj->getComponent<ObstacleOverride>()) o->ApplyDefinition(*objDef);
    if (auto* smash = obj->getComponent<SmashObstacle>()) smash->Restore();

    m_AudioSource = obj->getComponentInChildren<engine::AudioSource>(true);
    if (engine::AudioSource* a = m_AudioSource.get()) {
        // The source is switched either way, because a reused mesh may carry the setting of its
        // last obstacle.
        if (objDef->idleSoundToPlay != ObstacleIdleSound::DEFAULT) {
            a->setEnabled(true);
            a->setLoop(true);
            a->play();
        } else {
            a->setEnabled(false);
        }
    }
    m_ObjectCollider = obj->getComponentInChildren<engine::BoxCollider>(true);

    // Stays hidden until OnUpdate finds the player within SHOW_DISTANCE.
    obj->setActive(false);
    canMove = true;
    // Sets the starting volume from the current setting, so an obstacle made while effects are
    // muted is silent from the start.
    if (AudioManager::SFXMuted)
        Mute();
    else
        UnMute();
}

// Nodes are written for a cell facing north. A node 10 ahead, (0, 0, 10), becomes (10, 0, 0) in an
// east cell, (-10, 0, 0) in a west cell and (0, 0, -10) in a south cell. Height is unchanged.
Vec3 YBObstacle::ReOrient(const Vec3& v) const {
    switch (m_ParentCell ? m_ParentCell->CellDirection : enCellDir::North) {
    case enCellDir::East:
        return Vec3(v.z, v.y, -v.x);
    case enCellDir::West:
        return Vec3(-v.z, v.y, v.x);
    case enCellDir::South:
        return Vec3(-v.x, v.y, -v.z);
    default:
        return v;
    }
}

// Only the turn about the vertical axis changes: a node of 30 in a west cell becomes 300. The sum
// is not wrapped, so values above 360 can occur.
Vec3 YBObstacle::RotReOrient(const Vec3& v) const {
    switch (m_ParentCell ? m_ParentCell->CellDirection : enCellDir::North) {
    case enCellDir::East:
        return v + Vec3(0, 90, 0);
    case enCellDir::West:
        return v + Vec3(0, 270, 0);
    case enCellDir::South:
        return v + Vec3(0, 180, 0);
    default:
        return v;
    }
}

// An index out of range gives the cell's own position. An obstacle with no position nodes
// therefore stands at CellPosition. The definition must be set, as it is read without a check.
Vec3 YBObstacle::PositionForNode(int index) const {
    const auto& nodes = ObstacleDefinition->PositionNodes;
    if (index < 0 || index >= static_cast<int>(nodes.size())) return ReOrient(Vec3(0));
    return ReOrient(nodes[static_cast<size_t>(index)]);
}

Vec3 YBObstacle::RotationForNode(int index) const {
    const auto& nodes = ObstacleDefinition->RotationNodes;
    if (index < 0 || index >= static_cast<int>(nodes.size())) return RotReOrient(Vec3(0));
    return RotReOrient(nodes[static_cast<size_t>(index)]);
}

// z is written only when the result is true.
bool YBObstacle::WorldZ(float& z) const {
    engine::Transform* t = m_CachedTransform.get();
    if (!t) return false;
    z = t->position().z;
    return true;
}

void YBObstacle::reportWrapMode() {
    if (m_reportedWrapMode) return;
    m_reportedWrapMode = true;
    ZXManagedObject* m = ObjectMesh.get();
    engine::Log::error("Wrap mode not set correctly for obstacle (" + (m ? m->name() : std::string()) + ")");
}

void YBObstacle::OnUpdate() {
    ZXManagedObject* mesh = ObjectMesh.get();
    if (!mesh || !ObstacleDefinition || !m_ParentCell) {
        if (!m_reportedNoMesh) {
            m_reportedNoMesh = true;
            engine::Log::error("Obstacle was created without any mesh data!");
        }
        return;
    }
    engine::Transform* t = m_CachedTransform.get();
    if (!t) return;
    const YBObstacleDefinition& def = *ObstacleDefinition;
    // Measures along z alone and reads the transform on each call, so the rotation check further
    // down sees the position after this frame's movement.
    auto dz = [&] { return std::fabs(TempData::PlayerPosition.z - t->position().z); };

    // Only ever switches the mesh on; passing the obstacle does not hide it again here.
    if (dz() < SHOW_DISTANCE && !mesh->object()->activeSelf()) mesh->object()->setActive(true);

    // At least two nodes are needed, since the first is the starting place and movement needs a
    // target.
    if (def.MovementActivationDistance > dz() && canMove && def.PositionNodes.size() > 1) {
        switch (def.NodeWrapMode) {
        case PathWrapMode::PingPong:
            UpdatePingPong();
            break;
        case PathWrapMode::Loop:
            UpdateLoop();
            break;
        case PathWrapMode::Once:
            UpdateOnce();
            break;
        default:
            reportWrapMode();
            break;
        }
        t->setPosition(m_ParentCell->CellPosition + m_AnimationPosition);
    }
    if (def.RotationActivationDistance > dz() && canMove) {
        if (def.RotationNodes.size() >= 2) {
            if (def.NodeWrapMode == PathWrapMode::Once)
                UpdateRotationOnce();
            else
                reportWrapMode();
        }
        // Written even with fewer than two rotation nodes. The rotation worked out by UpdateLoop
        // and UpdatePingPong also reaches the transform only here, and so only within
        // RotationActivationDistance.
        t->setRotation(engine::quatFromEuler(m_AnimationRotation));
    }
}

// Moves through the nodes once and stops on the last, when the index equals the count. The step is
// scaled by the player's run speed, unlike in the loop and ping-pong modes.
void YBObstacle::UpdateOnce() {
    const int count = static_cast<int>(ObstacleDefinition->PositionNodes.size());
    if (m_CurrentMovementNode >= count) return;
    Vec3 target = PositionForNode(m_CurrentMovementNode);
    Vec3 d = target - m_AnimationPosition;
    Vec3 step = unitOrZero(d) * ObstacleDefinition->MovementSpeed * engine::Time::deltaTime() *
                TempData::PlayerRunSpeed;
    // A step that would reach or pass the node lands on it exactly, and the excess is dropped.
    // With speed 2, run speed 10 and a frame of 0.02 the step is 0.4: a node 1 away is approached
    // at 0.4 and 0.8, then reached on the third frame.
    if (dot(step) >= dot(d)) {
        m_AnimationPosition = target;
        ++m_CurrentMovementNode;
    } else {
        m_AnimationPosition += step;
    }
}

void YBObstacle::UpdateLoop() {
    const auto& def = *ObstacleDefinition;
    const int count = static_cast<int>(def.PositionNodes.size());
    const int rotCount = static_cast<int>(def.RotationNodes.size());
    if (m_CurrentMovementNode < 0 || m_CurrentMovementNode >= count) m_CurrentMovementNode = 0;
    Vec3 target = PositionForNode(m_CurrentMovementNode);
    Vec3 d = target - m_AnimationPosition;
    Vec3 step = unitOrZero(d) * def.MovementSpeed * engine::Time::deltaTime();
    if (dot(step) >= dot(d)) {
        m_AnimationPosition = target;
        // Rotation shares the movement index. With fewer rotation nodes than position nodes, the
        // rotation holds still on the later ones.
        if (rotCount > 0 && m_CurrentMovementNode < rotCount)
            m_AnimationRotation = RotationForNode(m_CurrentMovementNode);
        ++m_CurrentMovementNode;
        // After the last node the target is node 0 again, so the obstacle travels back to its
        // start instead of jumping there.
        if (m_CurrentMovementNode >= count) m_CurrentMovementNode = 0;
    } else {
        m_AnimationPosition += step;
        // Each frame covers a share of the remaining turn: a speed of 5 and a frame of 0.02 cover
        // a tenth. The turn slows as it nears the target and is completed by the exact assignment
        // on arrival.
        if (rotCount > 0 && m_CurrentMovementNode < rotCount)
            m_AnimationRotation = glm::mix(m_AnimationRotation, RotationForNode(m_CurrentMovementNode),
                                           engine::Time::deltaTime() * def.RotationSpeed);
    }
}

void YBObstacle::UpdatePingPong() {
    const auto& def = *ObstacleDefinition;
    const int count = static_cast<int>(def.PositionNodes.size());
    const int rotCount = static_cast<int>(def.RotationNodes.size());
    if (m_CurrentMovementNode < 0 || m_CurrentMovementNode >= count) m_CurrentMovementNode = 0;
    Vec3 target = PositionForNode(m_CurrentMovementNode);
    Vec3 d = target - m_AnimationPosition;
    Vec3 step = unitOrZero(d) * def.MovementSpeed * engine::Time::deltaTime();
    if (dot(step) >= dot(d)) {
        m_AnimationPosition = target;
        if (rotCount > 0 && m_CurrentMovementNode < rotCount)
            m_AnimationRotation = RotationForNode(m_CurrentMovementNode);
        // m_PingPong set means travelling backwards. With three nodes, leaving node 2 gives 3,
        // which becomes 1 with the direction flipped; leaving node 0 gives -1, which also becomes
        // 1. The path is 0, 1, 2, 1, 0, with no end visited twice in a row.
        m_CurrentMovementNode += m_PingPong ? -1 : 1;
        if (m_CurrentMovementNode >= count) {
            m_CurrentMovementNode -= 2;
            m_PingPong = !m_PingPong;
        } else if (m_CurrentMovementNode < 0) {
            m_CurrentMovementNode += 2;
            m_PingPong = !m_PingPong;
        }
        if (m_CurrentMovementNode < 0 || m_CurrentMovementNode >= count) m_CurrentMovementNode = 0;
    } else {
        m_AnimationPosition += step;
        if (rotCount > 0 && m_CurrentMovementNode < rotCount)
            m_AnimationRotation = glm::mix(m_AnimationRotation, RotationForNode(m_CurrentMovementNode),
                                           engine::Time::deltaTime() * def.RotationSpeed);
    }
}

// Has its own index, so turning and moving can finish at different times. The angles change as
// plain numbers, not by the shortest way round: from 350 to 10 the obstacle turns back through
// 340.
void YBObstacle::UpdateRotationOnce() {
    const int count = static_cast<int>(ObstacleDefinition->RotationNodes.size());
    if (m_CurrentRotationNode >= count) return;
    Vec3 target = RotationForNode(m_CurrentRotationNode);
    Vec3 d = target - m_AnimationRotation;
    Vec3 step = unitOrZero(d) * ObstacleDefinition->RotationSpeed * engine::Time::deltaTime() *
                TempData::PlayerRunSpeed;
    if (dot(step) >= dot(d)) {
        m_AnimationRotation = target;
        ++m_CurrentRotationNode;
    } else {
        m_AnimationRotation += step;
    }
}

// Tests a single point against the box's bounds. Only a collider on layer 0 counts, so moving it
// to another layer takes the obstacle out of this test.
engine::Transform* YBObstacle::CheckIfCollides(const Vec3& pos) const {
    engine::BoxCollider* box = m_ObjectCollider.get();
    if (!box) return nullptr;
    if (box->gameObject()->layer() != 0) return nullptr;
    if (!box->bounds().contains(pos)) return nullptr;
    return box->transform();
}

void YBObstacle::StopIdleSounds() {
    if (engine::AudioSource* a = m_AudioSource.get()) a->setEnabled(false);
}
// Changes only the volume; the sound keeps running and is heard again from wherever it has got to
// after UnMute.
void YBObstacle::Mute() {
    if (engine::AudioSource* a = m_AudioSource.get()) a->setVolume(0);
}
void YBObstacle::UnMute() {
    if (engine::AudioSource* a = m_AudioSource.get()) a->setVolume(1);
}
void YBObstacle::Pause() {
    if (engine::AudioSource* a = m_AudioSource.get()) a->pause();
}
void YBObstacle::UnPause() {
    if (engine::AudioSource* a = m_AudioSource.get()) a->play();
}

// The mesh is recycled before its reference is dropped. Clearing the mesh, definition and cell
// makes a later OnUpdate stop at its first check, and a second Release recycles nothing.
void YBObstacle::Release() {
    if (ZXManagedObject* m = ObjectMesh.get()) PoolingManager::Recycle(m);
    ObjectMesh.reset();
    ObstacleDefinition = nullptr;
    m_CachedTransform.reset();
    m_ParentCell = nullptr;
}
