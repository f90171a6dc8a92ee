#include "engine/render/gpu_handle.h"

namespace engine {

namespace {
std::vector<GpuReleaseQueue::Entry>& pending() {
    static std::vector<GpuReleaseQueue::Entry> entries;
    return entries;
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
