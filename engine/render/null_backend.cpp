/*
 * Records cameras, draws and lines in lists instead of rendering them; beginFrame empties the
 * lists, so one frame's records last until the next begins.
 */
#include "engine/render/render_backend.h"

namespace engine {

void NullBackend::beginFrame(int, int) {
    m_draws.clear();
    m_cameras.clear();
    m_lines.clear();
}

void NullBackend::beginCamera(const CameraView& view, ClearFlags clear, const Color&,
                              const RenderEnvironment&) {
    m_cameras.push_back({view, clear});
}

void NullBackend::drawInstances(const Mesh& mesh, const Material& material, const DrawInstance* instances,
                                size_t count) {
    // With no instances there is no instances[0] to read, so the material's colour and the origin
    // stand in.
    if (count == 0) {
        m_draws.push_back({&mesh, &material, 0, Vec3(0), material.color()});
        return;
    }
    m_draws.push_back({&mesh, &material, count, Vec3(instances[0].model[3]), instances[0].color});
}

void NullBackend::drawLines(const LineVertex* vertices, size_t count) {
    m_lines.insert(m_lines.end(), vertices, vertices + count);
}

} // namespace engine
