/*
 * Records the path of a moving object as ribbons of points and builds textured strips from them.
 * emit starts a ribbon after ending the current one, so at most one is active; each LateUpdate
 * extends and trims that one and fades the ended ones. buildGeometry then meshes those still
 * visible. In each ribbon, points and sides run in parallel from the tail at index 0 to the head
 * at count - 1.
 */
#include "engine/render/ribbon_trail.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_registry.h"

#include <algorithm>

namespace engine {

namespace {
std::shared_ptr<Material> makeDefaultMaterial() {
    auto m = std::make_shared<Material>("Default-Trail", ShadingModel::Unlit);
    m->setBlend(BlendMode::Alpha);
    m->setDepthWrite(false);
    m->setDoubleSided(true);
    return m;
}
} // namespace

Vec3 RibbonTrail::sample(const Ribbon& r) const {
    return transform()->position() + transform()->right() * r.xOffset;
}

void RibbonTrail::emit(float length, float xOffset) {
    // Ends every ribbon first, so the first one is a valid starting pick below. With fades 0.6,
    // 0.2 and 0.4 the second is taken over.
    end();
    // Take a free ribbon, else the one that has faded furthest.
    Ribbon* pick = &m_ribbons[0];
    for (Ribbon& r : m_ribbons) {
        if (!r.active && r.fade < pick->fade) pick = &r;
    }
    pick->active = true;
    pick->fade = 1;
    pick->length = std::max(length, 0.0f);
    pick->xOffset = xOffset;
    // A single point draws nothing; the ribbon shows once advance has added a second.
    pick->count = 1;
    pick->points[0] = sample(*pick);
    pick->sides[0] = transform()->right();
}

// Points and fade are left alone, so an ended ribbon stays visible while advance fades it.
void RibbonTrail::end() {
    for (Ribbon& r : m_ribbons)
        r.active = false;
}

bool RibbonTrail::isActive() const {
    return std::any_of(m_ribbons.begin(), m_ribbons.end(), [](const Ribbon& r) { return r.active; });
}

int RibbonTrail::visibleRibbons() const {
    return static_cast<int>(std::count_if(m_ribbons.begin(), m_ribbons.end(),
                                          [](const Ribbon& r) { return r.fade > 0 && r.count > 1; }));
}

// Ordered from tail to head; empty when no ribbon is active.
std::vector<Vec3> RibbonTrail::activePoints() const {
    for (const Ribbon& r : m_ribbons)
        if (r.active) return {r.points.begin(), r.points.begin() + r.count};
    return {};
}

// Points at 0, 1, 2 and 3 with length 1.5: the last segment brings the total to 1, the next would
// make 2, so 0.5 of it is kept. The point at 1 moves to 1.5, the one at 0 is dropped, and 1.5, 2,
// 3 remain. A path shorter than the length is left as it is.
void RibbonTrail::trim(Ribbon& r) {
    // Walk from the head back; cut the tail where the path exceeds the length.
    float total = 0;
    for (int i = r.count - 1; i > 0; --i) {
        float seg = glm::length(r.points[i] - r.points[i - 1]);
        if (total + seg >= r.length) {
            float keep = r.length - total;
            // Coincident points would divide by zero.
            if (seg > 1e-6f) r.points[i - 1] = r.points[i] + (r.points[i - 1] - r.points[i]) * (keep / seg);
            int drop = i - 1;
            if (drop > 0) {
                // The ranges overlap, which std::copy allows because the destination starts before
                // the source. Sides shift by the same amount to stay paired with their points.
                std::copy(r.points.begin() + drop, r.points.begin() + r.count, r.points.begin());
                std::copy(r.sides.begin() + drop, r.sides.begin() + r.count, r.sides.begin());
                r.count -= drop;
            }
            return;
        }
        total += seg;
    }
}

void RibbonTrail::advance(float dt) {
    for (Ribbon& r : m_ribbons) {
        if (r.active) {
            Vec3 head = sample(r);
            // Small moves add no point, so a standing object does not fill the ribbon. The count
            // test comes first because an empty ribbon has no last point to read.
            if (r.count == 0 || glm::length(head - r.points[r.count - 1]) >= minVertexDistance) {
                // A full ribbon gives up its oldest point to make room for the new head.
                if (r.count == MAX_POINTS) {
                    std::copy(r.points.begin() + 1, r.points.end(), r.points.begin());
                    std::copy(r.sides.begin() + 1, r.sides.end(), r.sides.begin());
                    --r.count;
                }
                r.points[r.count] = head;
                r.sides[r.count] = transform()->right();
                ++r.count;
            }
            trim(r);
        } else if (r.fade > 0) {
            // With fadeTime 0.5 and dt 0.1 a step takes off 0.2. A fadeTime of zero or less ends
            // the ribbon at once, and the clamp lets the test below match exactly 0.
            r.fade = fadeTime > 0 ? std::max(r.fade - dt / fadeTime, 0.0f) : 0.0f;
            if (r.fade == 0) r.count = 0;
        }
    }
}

void RibbonTrail::LateUpdate() {
    advance(Time::deltaTime());
}

const std::shared_ptr<Material>& RibbonTrail::material() const {
    // One material shared by every trail without its own; being static, it can be returned by
    // reference.
    static const std::shared_ptr<Material> fallback = makeDefaultMaterial();
    return m_material ? m_material : fallback;
}

const Mesh* RibbonTrail::buildGeometry(const CameraView& view) {
    if (visibleRibbons() == 0) return nullptr;
    if (!m_mesh) m_mesh = std::make_shared<Mesh>("Trail");
    auto& verts = m_mesh->editVertices();
    auto& idx = m_mesh->editIndices();
    verts.clear();
    idx.clear();
    const float half = width * 0.5f;
    for (const Ribbon& r : m_ribbons) {
        if (r.fade <= 0 || r.count < 2) continue;
        uint32_t base = static_cast<uint32_t>(verts.size());
        for (int i = 0; i < r.count; ++i) {
            Vec3 p = r.points[i];
            // The head has no next point and uses the segment before it; the skip above guarantees
            // there is one.
            Vec3 dir = i + 1 < r.count ? r.points[i + 1] - p : p - r.points[i - 1];
            Vec3 side = r.sides[i];
            if (alignment == Alignment::View) {
                // The cross product is perpendicular to both path and view, turning the strip's
                // width to the camera. Looking straight along the path makes it vanish, and the
                // recorded side is used instead.
                Vec3 s = glm::cross(dir, view.position - p);
                float len = glm::length(s);
                side = len > 1e-6f ? s / len : side;
            }
            // Head opaque, tail clear.
            float along = static_cast<float>(i) / static_cast<float>(r.count - 1);
            Color c = color;
            // With five points and fade 0.5, the middle one gets 0.5 * 0.5 = 0.25 of the colour's
            // alpha.
            c.a *= along * r.fade;
            float v = along;
            verts.push_back({p - side * half, VEC3_UP, {0, v}, c});
            verts.push_back({p + side * half, VEC3_UP, {1, v}, c});
        }
        for (int i = 0; i + 1 < r.count; ++i) {
            // Each point made two vertices, so in the first ribbon segment 1 starts at 2 and adds
            // 2, 4, 3, 3, 4, 5.
            uint32_t a = base + static_cast<uint32_t>(i) * 2;
            idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    m_mesh->markChanged();
    return m_mesh.get();
}

void RibbonTrail::OnEnable() {
    LiveList<RibbonTrail>::add(this);
}
void RibbonTrail::OnDisable() {
    LiveList<RibbonTrail>::remove(this);
}
RibbonTrail::~RibbonTrail() {
    // Keeps a dead pointer out of the list; if OnDisable already removed it, this does nothing.
    LiveList<RibbonTrail>::remove(this);
}

} // namespace engine
