// One camera's draws for a frame: collected unsorted, then issued in order. Opaque draws are grouped by
// material and mesh so that each group is a single instanced call; transparent ones go back to front, and
// neighbours that share a material and a mesh still share a call.
#pragma once

#include "engine/render/render_backend.h"

#include <vector>

namespace engine {

class DrawList {
public:
    void clear();
    void reserve(size_t items);
    void add(const Mesh* mesh, const Material* material, const Mat4& model);
    size_t size() const { return m_items.size(); }
    void submit(const CameraView& view, RenderBackend& backend, FrameStats& stats);

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Mat4 model;
        float depth;
        int queue;
        bool transparent;
    };
    void flush(size_t from, size_t to, RenderBackend& backend, FrameStats& stats);

    std::vector<Item> m_items;
    std::vector<uint32_t> m_order;
    std::vector<Mat4> m_models;
};

} // namespace engine
