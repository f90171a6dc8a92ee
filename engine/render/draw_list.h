// One camera's draws for a frame: collected unsorted, then issued in order. Opaque draws are grouped by
// mesh and by the look of their material (everything but its main colour, which each copy carries), so
// that each group is a single instanced call; transparent ones go back to front, and neighbours that share
// a mesh and a look still share a call. Sized primitives count as their unit mesh (see Mesh::drawnAs).
#pragma once

#include "engine/render/render_backend.h"

#include <array>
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
    // What a material sets for a draw besides its colour: materials with equal looks share calls.
    using Look = std::array<uint64_t, 7>;
    struct Item {
        const Mesh* mesh;
        const Mesh* drawn; // the mesh or a coarser stand-in for its size on screen
        const Material* material;
        Mat4 model;
        Color color;
        uint32_t look; // index into m_looks
        float depth;
        int queue;
        bool transparent;
    };
    void flush(size_t from, size_t to, RenderBackend& backend, FrameStats& stats);
    uint32_t lookOf(const Material& m);

    std::vector<Item> m_items;
    std::vector<uint32_t> m_order;
    std::vector<DrawInstance> m_instances;
    // This frame's distinct looks, so that sorting and grouping compare small numbers. Equal numbers mean
    // equal looks; the order of the numbers means nothing.
    std::vector<Look> m_looks;
    const Material* m_lastMaterial = nullptr;
    uint32_t m_lastLook = 0;
};

} // namespace engine
