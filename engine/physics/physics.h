// Physics: scene queries against the colliders that take part (ray casts, overlaps) and trigger contacts.
//
// Every query sees each collider where its transform stands at the moment of the call: an object moved,
// shown or hidden earlier in the frame is found where it is now. Layer masks have bit n set for layer n
// (0..31), read from the collider's object at the time of the query. Triggers are included unless the
// call, or the global setting, says otherwise. Queries that return several results fill a vector the
// caller owns and reuses, so a warm caller allocates nothing. Trigger contacts are found between each
// trigger collider and every collider of another object that it touches, whatever their layers. Main
// thread only.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;
class Transform;
struct PlacedShape;
struct Ray;
struct RayHitInfo;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Transform> transform; // the collider's object's transform
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

enum class QueryTriggers { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr int32_t ALL_LAYERS = -1;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    static constexpr int32_t DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray (direction need not be unit length; a zero direction hits nothing).
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITE_DISTANCE,
                        int32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every hit along the ray, nearest first, one per collider; returns their number.
    static size_t raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int32_t layerMask,
                             std::vector<RaycastHit>& hits,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Colliders touching the sphere or the box (faces count). The pointers are good until the end of the
    // frame; keep Ref<Collider> beyond it.
    static size_t overlapSphere(const Vec3& center, float radius, int32_t layerMask,
                                std::vector<Collider*>& out,
                                QueryTriggers triggers = QueryTriggers::UseGlobal);
    static size_t overlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             int32_t layerMask, std::vector<Collider*>& out,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool checkSphere(const Vec3& center, float radius, int32_t layerMask = ALL_LAYERS,
                            QueryTriggers triggers = QueryTriggers::UseGlobal);
    static bool checkBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                         int32_t layerMask = ALL_LAYERS, QueryTriggers triggers = QueryTriggers::UseGlobal);

    // Whether QueryTriggers::UseGlobal includes trigger colliders; true at start.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // Finds the trigger contacts of this step and sends enter, stay and exit (the physics system calls
    // this after each fixed step).
    static void updateTriggers();
    // Forgets the trigger contacts without sending exits (at shut-down; contacts of destroyed colliders
    // end by themselves).
    static void clearTriggerContacts();

    static size_t colliderCount(); // colliders taking part
    // Room for `colliders` taking part at once, made now so that switching them on later allocates nothing.
    static void reserve(size_t colliders);

private:
    static bool castAt(const PlacedShape& shape, const Ray& ray, float limit, RayHitInfo& info);
};

} // namespace engine
