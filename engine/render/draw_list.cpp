#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

void DrawList::clear() {
    m_items.clear();
}

void DrawList::reserve(size_t items) {
    m_items.reserve(items);
    m_order.reserve(items);
    m_models.reserve(items);
}

void DrawList::add(const Mesh* mesh, const Material* material, const Mat4& model) {
    if (!mesh || !material || mesh->triangleCount() == 0) return;
    m_items.push_back({mesh, material, model, 0, material->renderQueue(), material->isTransparent()});
}

namespace {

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
    m_order.clear();
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        Item& it = m_items[i];
        const MeshBounds& b = it.mesh->bounds();
        Vec3 centre = Vec3(it.model * Vec4(b.center(), 1.0f));
        float scale = std::max(
            {glm::length(Vec3(it.model[0])), glm::length(Vec3(it.model[1])), glm::length(Vec3(it.model[2]))});
        if (frustum.outside(centre, glm::length(b.size()) * 0.5f * scale)) {
            stats.culled += 1;
            continue;
        }
        // Opaque groups draw their nearest first, so hidden pixels fail the depth test before shading.
        it.depth = glm::dot(centre - view.position, fwd);
        m_order.push_back(i);
    }
    std::sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) {
        const Item& x = m_items[a];
        const Item& y = m_items[b];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.transparent != y.transparent) return !x.transparent;
        if (x.transparent) {
            if (x.depth != y.depth) return x.depth > y.depth;
        } else {
            if (x.material != y.material) return x.material < y.material;
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            if (x.depth != y.depth) return x.depth < y.depth;
        }
        return a < b; // creation order breaks ties, so frames repeat exactly
    });
    size_t start = 0;
    for (size_t i = 1; i <= m_order.size(); ++i) {
        if (i == m_order.size() || m_items[m_order[i]].mesh != m_items[m_order[start]].mesh ||
            m_items[m_order[i]].material != m_items[m_order[start]].material) {
            flush(start, i, backend, stats);
            start = i;
        }
    }
}

void DrawList::flush(size_t from, size_t to, RenderBackend& backend, FrameStats& stats) {
    if (from >= to) return;
    m_models.clear();
    for (size_t i = from; i < to; ++i)
        m_models.push_back(m_items[m_order[i]].model);
    const Item& first = m_items[m_order[from]];
    backend.drawInstances(*first.mesh, *first.material, m_models.data(), m_models.size());
    stats.drawCalls += 1;
    stats.instances += static_cast<int>(m_models.size());
    stats.triangles += first.mesh->triangleCount() * m_models.size();
}

} // namespace engine
