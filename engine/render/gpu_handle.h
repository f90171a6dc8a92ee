// The link between a CPU-side resource (mesh, texture) and the GPU objects a backend made for it.
//
// Resources may die at any moment (a template unloaded, a pooled object destroyed), also when no GL context
// is current. So a resource only files its slot for release here; the backend frees the GPU objects at the
// start of its next frame.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct GpuHandle {
    uint32_t slot = 0;            // 0: nothing uploaded yet
    uint32_t owner = 0;           // the backend that made it; another backend uploads afresh
    uint64_t uploadedVersion = 0; // the resource version the GPU copy matches
};

enum class GpuResourceKind { Mesh, Texture };

class GpuReleaseQueue {
public:
    struct Entry {
        GpuResourceKind kind;
        uint32_t owner;
        uint32_t slot;
    };
    static void push(GpuResourceKind kind, const GpuHandle& handle);
    // Moves the pending entries into `out` (cleared first).
    static void drain(std::vector<Entry>& out);
};

} // namespace engine
