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

void DrawList::submit(const CameraView& view, RenderBackend& backend, FrameStats& stats) {
    const Vec3 fwd = view.forward();
    m_order.resize(m_items.size());
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        Item& it = m_items[i];
        m_order[i] = i;
        if (it.transparent) {
            Vec3 centre = Vec3(it.model * Vec4(it.mesh->bounds().center(), 1.0f));
            it.depth = glm::dot(centre - view.position, fwd);
        }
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
