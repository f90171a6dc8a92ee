/*
 * Collects draws, then for a given view culls them, picks their detail, sorts them and hands runs
 * of alike items to the backend as instanced calls. Items stay in place while sorting moves
 * indices in m_order, and submit rebuilds that order from scratch, so one list can be submitted
 * for several views. Materials are reduced to small look numbers as they are added. Meshes and
 * materials are held as plain pointers and must live until the last submit.
 */
#include "engine/render/draw_list.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

// The remembered material has to go too: its look number points into the table just emptied.
void DrawList::clear() {
    m_items.clear();
    m_looks.clear();
    m_lastMaterial = nullptr;
}

void DrawList::reserve(size_t items) {
    m_items.reserve(items);
    m_order.reserve(items);
    m_instances.reserve(items);
    m_looks.reserve(64);
}

namespace {

// Keeps the exact bits of both floats. Values that are equal but differ in bits, such as 0 and -0,
// only cost an extra look.
uint64_t pack(float a, float b) {
    return (static_cast<uint64_t>(std::bit_cast<uint32_t>(a)) << 32) | std::bit_cast<uint32_t>(b);
}

uint64_t address(const std::shared_ptr<Texture>& t) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t.get()));
}

} // namespace

uint32_t DrawList::lookOf(const Material& m) {
    // Renderers of one template come in a row: most items share the previous item's material.
    if (&m == m_lastMaterial) return m_lastLook;
    const Vec2 mo = m.mainTextureOffset(), ms = m.mainTextureScale();
    const Vec2 lo = m.getTextureOffset("_LightMap"), ls = m.getTextureScale("_LightMap");
    // Shading takes bits 0 to 3, blend 4 to 7, then one bit each for depth write, two sides and
    // fog. The Look moves them up by 32 to leave the low half for alpha.
    const uint64_t flags = static_cast<uint64_t>(m.shading()) | static_cast<uint64_t>(m.blend()) << 4 |
                           static_cast<uint64_t>(m.depthWrite()) << 8 |
                           static_cast<uint64_t>(m.doubleSided()) << 9 |
                           static_cast<uint64_t>(m.fogged()) << 10;
    const Look look{address(m.mainTexture()),
                    address(m.lightMap()),
                    pack(ms.x, ms.y),
                    pack(mo.x, mo.y),
                    pack(ls.x, ls.y),
                    pack(lo.x, lo.y),
                    flags << 32 | std::bit_cast<uint32_t>(m.alpha())};
    // A linear search, cheap while a frame has few distinct looks; an unknown look is appended, so
    // numbers already given out stay valid.
    uint32_t index = 0;
    while (index < m_looks.size() && m_looks[index] != look)
        ++index;
    if (index == m_looks.size()) m_looks.push_back(look);
    m_lastMaterial = &m;
    m_lastLook = index;
    return index;
}

// Colour, look and queue are read now, so later changes to the material's colour do not reach this
// item.
void DrawList::add(const Mesh* mesh, const Material* material, const Mat4& model) {
    if (!mesh || !material || mesh->triangleCount() == 0) return;
    Vec3 scale;
    Mat4 drawnModel = model;
    if (const Mesh* unit = mesh->drawnAs(scale)) {
        mesh = unit;
        // The size goes in first, before the model's own transform, so that primitives of
        // different sizes can share the unit mesh.
        drawnModel = model * glm::scale(Mat4(1.0f), scale);
    }
    const Material& m = *material;
    m_items.push_back(
        {mesh, mesh, material, drawnModel, m.color(), lookOf(m), 0, m.renderQueue(), m.isTransparent()});
}

namespace {

// The six planes of a view, facing inwards, taken from the rows of the view-projection matrix:
// clip space keeps -w <= x <= w, so w + x and w - x are both at least 0 inside. Dividing by the
// normal's length turns plane values into world distances, which can be compared with a radius.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i) {
            Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
            Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
            planes[i * 2] = w + row;
            planes[i * 2 + 1] = w - row;
        }
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    // May keep a sphere that is just past a corner of the view, but does not reject one that
    // touches it.
    bool outside(const Vec3& centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

} // namespace

void DrawList::submit(const CameraView& view, RenderBackend& backend, FrameStats& stats) {
    const Vec3 fwd = view.forward();
    const Frustum frustum(view.viewProjection());
    // Pixels on screen per world unit at a distance of one (everywhere, in an orthographic view).
    const float pixelsPerUnit = std::abs(view.projectionMatrix()[1][1]) * 0.5f * view.pixelHeight();
    m_order.clear();
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        Item& it = m_items[i];
        const MeshBounds& b = it.mesh->bounds();
        Vec3 centre = Vec3(it.model * Vec4(b.center(), 1.0f));
        const Vec3 axes(glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])),
                        glm::length(Vec3(it.model[2])));
        // The largest axis scale is used, so the sphere still covers a mesh that is stretched
        // unevenly.
        const float radius = glm::length(b.size()) * 0.5f * std::max({axes.x, axes.y, axes.z});
        if (frustum.outside(centre, radius)) {
            stats.culled += 1;
            continue;
        }
        // Opaque groups draw their nearest first, so hidden pixels fail the depth test before shading.
        it.depth = glm::dot(centre - view.position, fwd);
        const float distance = view.orthographic ? 1.0f : it.depth;
        // Half-extents, not the bounding sphere: a sphere's own radius, not that of its box.
        const float across = it.mesh->roundRadius(b.size() * 0.5f * axes);
        // At 60 degrees and 1136 pixels, pixelsPerUnit is about 984, so a radius of 1 at distance
        // 10 asks for detail for 98 pixels. In perspective, a mesh whose sphere reaches the
        // camera's plane keeps full detail, as the division would mean nothing there.
        it.drawn = distance > radius
                       ? it.mesh->detailFor(across * pixelsPerUnit / distance,
                                            it.material->mainTexture() || it.material->lightMap())
                       : it.mesh;
        m_order.push_back(i);
    }
    // Transparent items ignore look and mesh, because blending needs strict back to front order.
    std::sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) {
        const Item& x = m_items[a];
        const Item& y = m_items[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.transparent != y.transparent) return !x.transparent;
        if (x.transparent) {
            if (x.depth != y.depth) return x.depth > y.depth;
        } else {
            if (x.look != y.look) return x.look < y.look;
            if (x.drawn != y.drawn) return x.drawn < y.drawn;
            if (x.depth != y.depth) return x.depth < y.depth;
        }
        return a < b; // creation order breaks ties, so frames repeat exactly
    });
    size_t start = 0;
    // Runs one past the end so that the last group is flushed too: meshes A A B B B give flush(0,
    // 2) and flush(2, 5).
    for (size_t i = 1; i <= m_order.size(); ++i) {
        if (i == m_order.size() || m_items[m_order[i]].drawn != m_items[m_order[start]].drawn ||
            m_items[m_order[i]].look != m_items[m_order[start]].look) {
            flush(start, i, backend, stats);
            start = i;
        }
    }
}

// The first item's mesh and material speak for the whole range, which holds because the caller
// splits it wherever either the drawn mesh or the look changes.
void DrawList::flush(size_t from, size_t to, RenderBackend& backend, FrameStats& stats) {
    if (from >= to) return;
    m_instances.clear();
    for (size_t i = from; i < to; ++i) {
        const Item& it = m_items[m_order[i]];
        m_instances.push_back({it.model, it.color});
    }
    const Item& first = m_items[m_order[from]];
    backend.drawInstances(*first.drawn, *first.material, m_instances.data(), m_instances.size());
    stats.drawCalls += 1;
    stats.instances += static_cast<int>(m_instances.size());
    stats.triangles += first.drawn->triangleCount() * m_instances.size();
}

} // namespace engine
