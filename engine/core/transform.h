// Transform: placement of a GameObject and its place in the hierarchy.
//
// Every GameObject has exactly one, created with it. World placement is cached and recomputed lazily
// after a change of this transform or of any parent; version() changes whenever the world placement may
// have changed, so systems such as physics can see moves without a sync step.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <string_view>
#include <vector>

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    static constexpr const char* TYPE_NAME = "Transform";

    Transform* parent() const { return m_parent; }
    // keepWorld: keep the world placement (the default), else keep the local values.
    void setParent(Transform* parent, bool keepWorld = true);
    Transform* root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    // Room for `count` children, for an object made at load that takes them in play.
    void reserveChildren(size_t count) { m_children.reserve(count); }
    Transform* find(std::string_view name) const;          // direct child by name, or "a/b/c" path
    Transform* findRecursive(std::string_view name) const; // depth-first, any depth
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform* other) const; // true for itself too

    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return eulerFromQuat(m_localRotation); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    void setLocalScale(const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * VEC3_FORWARD; }
    Vec3 right() const { return rotation() * VEC3_RIGHT; }
    Vec3 up() const { return rotation() * VEC3_UP; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& worldUp = VEC3_UP);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;

    uint32_t version() const { return m_version; }
    // Changes whenever any transform anywhere changed.
    static uint64_t globalVersion() { return s_globalVersion; }

private:
    friend class GameObject;
    friend class Engine;
    void markDirty();
    void updateWorld() const;
    void detachFromParent();

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0, 0, 0};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1, 1, 1};

    mutable Mat4 m_world{1.0f};
    mutable Quat m_worldRotation{1, 0, 0, 0};
    mutable bool m_dirty = true;
    // The inverse of the world matrix, made when first asked after a change: placing children in world
    // space asks for it once per child.
    mutable Mat4 m_worldInverse{1.0f};
    mutable bool m_inverseDirty = true;
    uint32_t m_version = 1;
    static uint64_t s_globalVersion;
};

} // namespace engine
