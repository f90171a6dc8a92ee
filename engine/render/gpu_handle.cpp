#include "engine/render/gpu_handle.h"

namespace engine {

namespace {
// Never destroyed: meshes and textures held in static caches are freed during static destruction, in
// no order we control, and must still find the queue there.
std::vector<GpuReleaseQueue::Entry>& pending() {
    static auto* entries = new std::vector<GpuReleaseQueue::Entry>();
    return *entries;
}
} // namespace

void GpuReleaseQueue::push(GpuResourceKind kind, const GpuHandle& handle) {
    if (handle.slot != 0) pending().push_back({kind, handle.owner, handle.slot});
}

void GpuReleaseQueue::drain(std::vector<Entry>& out) {
    out.clear();
    out.swap(pending());
}

} // namespace engine
