/*
 * Computes world placement from local position, rotation and scale, and edits the parent and child
 * links. Setters store local values, converting world input through the parent first, and then
 * mark the subtree dirty. Getters of world values bring the cache up to date, parents first, so
 * reading one transform may refresh its whole chain of ancestors.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

uint64_t Transform::s_globalVersion = 1;

void Transform::markDirty() {
    ++s_globalVersion;
    // Children are already dirty when this one is: their world placement waits on ours.
    if (m_dirty) {
        // Still counted, so a second change before anyone reads the placement also shows in
        // version().
        ++m_version;
        return;
    }
    m_dirty = true;
    m_inverseDirty = true;
    ++m_version;
    for (Transform* c : m_children)
        c->markDirty();
}

void Transform::updateWorld() const {
    if (!m_dirty) return;
    // The rightmost factor applies first: scale, then rotation, then translation. With position
    // (5,0,0), scale 2 and no rotation, the local point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    if (m_parent) {
        m_world = m_parent->localToWorldMatrix() * local;
        // Rotation is carried as its own quaternion product because the matrix has scale mixed
        // into it.
        m_worldRotation = m_parent->rotation() * m_localRotation;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    // Only the world flag is cleared here; the inverse stays marked until worldToLocalMatrix()
    // needs it.
    m_dirty = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    updateWorld();
    return m_world;
}

Mat4 Transform::worldToLocalMatrix() const {
    updateWorld();
    if (m_inverseDirty) {
        m_worldInverse = glm::inverse(m_world);
        m_inverseDirty = false;
    }
    return m_worldInverse;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Each turn of the loop consumes one path part and steps down to the first child of that name. For
// "a/b" it finds a, then looks for b among a's children. A missing part ends the walk with null,
// and an empty path also gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->m_children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child.
Transform* Transform::findRecursive(std::string_view name) const {
    for (Transform* c : m_children) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = c->findRecursive(name)) return t;
    }
    return nullptr;
}

// A root has no parent list to search, so its index comes from the scene's list of roots, or is 0
// without a scene.
int Transform::siblingIndex() const {
    if (!m_parent) {
        if (Scene* s = gameObject()->scene()) {
            auto& roots = s->roots();
            auto it = std::find(roots.begin(), roots.end(), gameObject());
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    auto it = std::find(m_parent->m_children.begin(), m_parent->m_children.end(), this);
    return static_cast<int>(it - m_parent->m_children.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    // The index counts places after the removal. In [A, B, C], moving A to 1 gives [B, A, C], and
    // an index of 10 is clamped to 2, the end. Roots are left where they are.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

// Only unlinks the two sides. Adding to the scene's roots and marking dirty are left to the
// caller.
void Transform::detachFromParent() {
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    m_parent = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == m_parent) return;
    if (parent && parent->isChildOf(this)) return; // would make a cycle
    // World values must be read before the links change, since they are derived through the old
    // parent. Reading them also leaves this transform up to date, so the later markDirty() reaches
    // the children.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    // Noted before detachFromParent(), which clears m_parent and would make every transform look
    // like a root.
    bool wasRoot = m_parent == nullptr;
    detachFromParent();
    if (wasRoot && oldScene) oldScene->removeRoot(go);
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        Scene* newScene = parent->gameObject()->scene();
        if (newScene && oldScene && newScene != oldScene) {
            // Move the whole subtree into the parent's scene.
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                // Objects are handed over one by one from scene to scene, while the links between
                // their transforms stay as they are.
                newScene->addObject(oldScene->takeObject(t->gameObject()));
                for (Transform* c : t->m_children)
                    stack.push_back(c);
            }
        }
    } else if (oldScene) {
        oldScene->addRoot(go);
    }
    if (keepWorld) {
        if (parent) {
            Quat pr = parent->rotation();
            Vec3 ps = parent->lossyScale();
            // Solves parent rotation * local = world for the local part. Scale is divided per
            // axis: world 6 under parent 2 gives local 3, and a parent axis of 0 gives 0 instead
            // of a division by zero.
            m_localRotation = glm::inverse(pr) * wr;
            m_localPosition = parent->inverseTransformPoint(wp);
            m_localScale =
                Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            m_localPosition = wp;
            m_localRotation = wr;
            m_localScale = ws;
        }
    }
    markDirty();
    // Activity depends on the ancestors too, so it is worked out again under the new parent; a
    // root counts as having an active one.
    go->refreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void Transform::setLocalPosition(const Vec3& p) {
    m_localPosition = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    // Normalised so that repeated small rotations don't drift away from unit length.
    m_localRotation = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    m_localScale = s;
    markDirty();
}

Vec3 Transform::position() const {
    updateWorld();
    return Vec3(m_world[3]);
}

Quat Transform::rotation() const {
    updateWorld();
    return m_worldRotation;
}

// Multiplies the scales up the chain axis by axis and ignores rotations, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent)
        s *= t->m_localScale;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    m_localPosition = m_parent ? m_parent->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::translate(const Vec3& delta, Space space) {
    // In Self space the delta is turned by the world rotation but not scaled, so its length stays
    // in world units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& euler, Space space) {
    Quat q = quatFromEuler(euler);
    // The side of the product picks the axes: on the right the turn is about the object's own
    // axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = quatAngleAxis(degrees, axis);
    // Turns the offset from the pivot, then adds the pivot back. A half turn about Y around
    // (2,0,0) takes (3,0,0) to (1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(quatLookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f));
}
Vec3 Transform::transformDirection(const Vec3& d) const {
    // Rotation only: neither scale nor position applies, so a direction keeps its length.
    return rotation() * d;
}
Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
    return glm::inverse(rotation()) * d;
}

} // namespace engine
