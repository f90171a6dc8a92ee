// Colliders: the shapes of scene objects that the physics queries see.
//
// A collider takes part while it is enabled and its object is active in the hierarchy; it is placed by its
// object's transform as that stands at the moment of each query, so nothing needs to be synced after a
// move. Shape parameters are in the object's local space: BoxCollider (centre, size), SphereCollider
// (centre, radius), CapsuleCollider (centre, radius, height along one local axis) and MeshCollider (the
// front faces of a triangle mesh). A trigger collider reports the colliders it overlaps through the
// components' OnTriggerEnter / OnTriggerStay / OnTriggerExit; queries may include or skip triggers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/shapes.h"
#include "engine/physics/triangle_mesh.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

struct RaycastHit;
class PhysicsWorld;

enum class ColliderType { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    ColliderType type() const { return m_type; }
    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger);

    // World axis-aligned box around the shape; empty (containing nothing) while the collider does not
    // take part.
    Bounds bounds() const;
    // This collider alone, as the scene queries see it (no hit while it does not take part).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(ColliderType type) : m_type(type) {}
    // Subclasses call this when a shape parameter changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class Physics;

    // Recomputes the world shape from the transform's current placement.
    virtual void placeShape(const Transform& t) = 0;
    virtual Bounds shapeBounds() const = 0;
    virtual bool raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const = 0;

    ColliderType m_type;
    bool m_isTrigger = false;
    // Kept by the world while registered.
    bool m_registered = false;
    bool m_shapeDirty = true;
    uint32_t m_slot = 0;
    int32_t m_proxy = -1;
    Bounds m_bounds;
};

class BoxCollider final : public Collider {
public:
    static constexpr const char* TYPE_NAME = "BoxCollider";
    BoxCollider() : Collider(ColliderType::Box) {}

    const Vec3& center() const { return m_center; }
    const Vec3& size() const { return m_size; }
    void setCenter(const Vec3& c);
    void setSize(const Vec3& s);
    const OrientedBox& worldBox() const { return m_world; }

private:
    void placeShape(const Transform& t) override;
    Bounds shapeBounds() const override { return geom::bounds(m_world); }
    bool raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const override {
        return geom::raycast(ray, m_world, maxDistance, hit);
    }
    Vec3 m_center{0};
    Vec3 m_size{1};
    OrientedBox m_world;
};

class SphereCollider final : public Collider {
public:
    static constexpr const char* TYPE_NAME = "SphereCollider";
    SphereCollider() : Collider(ColliderType::Sphere) {}

    const Vec3& center() const { return m_center; }
    float radius() const { return m_radius; }
    void setCenter(const Vec3& c);
    void setRadius(float r);
    const Sphere& worldSphere() const { return m_world; }

private:
    void placeShape(const Transform& t) override;
    Bounds shapeBounds() const override { return geom::bounds(m_world); }
    bool raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const override {
        return geom::raycast(ray, m_world, maxDistance, hit);
    }
    Vec3 m_center{0};
    float m_radius = 0.5f;
    Sphere m_world;
};

class CapsuleCollider final : public Collider {
public:
    static constexpr const char* TYPE_NAME = "CapsuleCollider";
    enum Axis { X = 0, Y = 1, Z = 2 };
    CapsuleCollider() : Collider(ColliderType::Capsule) {}

    const Vec3& center() const { return m_center; }
    float radius() const { return m_radius; }
    float height() const { return m_height; } // end to end, caps included
    Axis direction() const { return m_direction; }
    void setCenter(const Vec3& c);
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(Axis axis);
    const Capsule& worldCapsule() const { return m_world; }

private:
    void placeShape(const Transform& t) override;
    Bounds shapeBounds() const override { return geom::bounds(m_world); }
    bool raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const override {
        return geom::raycast(ray, m_world, maxDistance, hit);
    }
    Vec3 m_center{0};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    Axis m_direction = Y;
    Capsule m_world;
};

class MeshCollider final : public Collider {
public:
    static constexpr const char* TYPE_NAME = "MeshCollider";
    MeshCollider() : Collider(ColliderType::Mesh) {}

    // Several colliders may share one mesh.
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    void setMesh(std::span<const Vec3> positions, std::span<const uint32_t> indices);
    const TriangleMesh* mesh() const { return m_mesh.get(); }
    const Mat4& localToWorld() const { return m_toWorld; }
    const Mat4& worldToLocal() const { return m_toLocal; }

private:
    void placeShape(const Transform& t) override;
    Bounds shapeBounds() const override;
    bool raycastShape(const Ray& ray, float maxDistance, RayHitInfo& hit) const override;
    std::shared_ptr<const TriangleMesh> m_mesh;
    Mat4 m_toWorld{1.0f};
    Mat4 m_toLocal{1.0f};
};

// Exact tests on placed colliders (faces and touching count); two mesh colliders never count as
// overlapping, as a mesh is a surface with no inside.
bool collidersOverlap(const Collider& a, const Collider& b);
bool colliderOverlaps(const Collider& c, const Sphere& s);
bool colliderOverlaps(const Collider& c, const OrientedBox& box);

} // namespace engine
