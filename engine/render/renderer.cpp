/*
 * Passes a frame's cameras, queued lines and screen quads on to the backend and counts the draws
 * as they go. beginFrame zeroes the counters, renderCamera submits one camera's draws, runs the
 * hooks and then empties the line queue, and endFrame flushes the remaining quads before it
 * finishes the backend's frame. Quads gather in pooled runs until a flush, while the lighting
 * environment is a single static shared by every renderer.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"

#include <filesystem>

namespace engine {

namespace {
Renderer* s_current = nullptr;
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : m_backend(std::move(backend)) {
    // From here on m_backend is not null, so the other methods use it unchecked.
    if (!m_backend) m_backend = std::make_unique<NullBackend>();
    m_lines.reserve(1024);
}

Renderer::~Renderer() {
    // Another renderer may have become current since; destroying this one must not unset it.
    if (s_current == this) s_current = nullptr;
}

RenderEnvironment& RenderSettings::environment() {
    static RenderEnvironment env;
    return env;
}

void RenderSettings::reset() {
    environment() = RenderEnvironment{};
}

RenderEnvironment& Renderer::environment() {
    return RenderSettings::environment();
}

Renderer* Renderer::current() {
    return s_current;
}
void Renderer::setCurrent(Renderer* renderer) {
    s_current = renderer;
}

void Renderer::beginFrame(int width, int height) {
    m_width = width;
    m_height = height;
    // Only the running counters restart; m_lastStats still holds the finished frame for stats().
    m_stats = {};
    m_backend->beginFrame(width, height);
}

void Renderer::renderCamera(const CameraView& view, ClearFlags clear, const Color& clearColor,
                            DrawList& draws, const void* camera) {
    m_backend->beginCamera(view, clear, clearColor, RenderSettings::environment());
    m_stats.cameras += 1;
    draws.submit(view, *m_backend, m_stats);
    // Hooks may add or remove hooks: ones added now wait for the next camera, removed ones are only
    // marked until the walk is over.
    m_inHooks = true;
    // A hook removed by an earlier one in the same walk already has id 0 and is skipped.
    for (size_t i = 0, n = m_hooks.size(); i < n; ++i)
        if (m_hooks[i].id != 0) m_hooks[i].fn(view, camera);
    m_inHooks = false;
    std::erase_if(m_hooks, [](const Hook& h) { return h.id == 0; });
    // A hook both added and removed during the walk has id 0 here and never joins the list.
    for (Hook& h : m_addedHooks)
        if (h.id != 0) m_hooks.push_back(std::move(h));
    m_addedHooks.clear();
    // This comes after the hooks so that their lines are included. Clearing the queue keeps the
    // next camera from drawing them again.
    if (!m_lines.empty()) {
        m_backend->drawLines(m_lines.data(), m_lines.size());
        m_stats.drawCalls += 1;
        m_stats.lineSegments += static_cast<int>(m_lines.size() / 2);
        m_lines.clear();
    }
}

void Renderer::drawScreenQuad(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max,
                              const Vec2& uvMin, const Vec2& uvMax, const Color& color) {
    // Only the latest run can be extended: textures A, A, B, A make three runs, since joining the
    // last A to the first would draw it beneath B.
    if (m_quadRunCount == 0 || m_quadRuns[m_quadRunCount - 1].texture != texture) {
        // The pool grows only when every pooled run is in use; otherwise an earlier mesh and
        // material are taken again.
        if (m_quadRunCount == m_quadRuns.size()) {
            QuadRun run;
            run.mesh = std::make_shared<Mesh>("Screen quads");
            run.material = std::make_shared<Material>("Screen", ShadingModel::Unlit);
            run.material->setBlend(BlendMode::Alpha);
            run.material->setDepthWrite(false);
            run.material->setDoubleSided(true);
            run.material->setFogged(false);
            m_quadRuns.push_back(std::move(run));
        }
        QuadRun& run = m_quadRuns[m_quadRunCount++];
        run.texture = texture;
        run.material->setMainTexture(texture);
        // A reused mesh still holds the quads of its previous use.
        run.mesh->editVertices().clear();
        run.mesh->editIndices().clear();
    }
    Mesh& mesh = *m_quadRuns[m_quadRunCount - 1].mesh;
    auto& v = mesh.editVertices();
    auto& idx = mesh.editIndices();
    // Indices count from the run's first vertex: the second quad has base 4 and adds 4, 6, 5, 5,
    // 6, 7.
    const uint32_t base = static_cast<uint32_t>(v.size());
    const Vec3 n{0, 0, -1};
    v.push_back({{min.x, min.y, 0}, n, {uvMin.x, uvMin.y}, color});
    v.push_back({{max.x, min.y, 0}, n, {uvMax.x, uvMin.y}, color});
    v.push_back({{min.x, max.y, 0}, n, {uvMin.x, uvMax.y}, color});
    v.push_back({{max.x, max.y, 0}, n, {uvMax.x, uvMax.y}, color});
    idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
}

void Renderer::flushScreenQuads() {
    if (m_quadRunCount == 0) return;
    // A camera whose world units are pixels, looking along +z at the quads.
    CameraView view;
    view.orthographic = true;
    view.screenWidth = m_width > 0 ? m_width : 1;
    view.screenHeight = m_height > 0 ? m_height : 1;
    // Half the height, with the camera at the centre: 1280 by 720 gives size 360 and position
    // (640, 360), so y spans 0 to 720. The quads at z 0 are 1 unit away, between the clip planes.
    view.orthographicSize = static_cast<float>(view.screenHeight) * 0.5f;
    view.position = {static_cast<float>(view.screenWidth) * 0.5f, view.orthographicSize, -1};
    view.nearClip = 0.5f;
    view.farClip = 2;
    // DepthOnly keeps the colours already drawn, so the quads land over the scene.
    m_backend->beginCamera(view, ClearFlags::DepthOnly, Color::clear(), RenderSettings::environment());
    for (size_t i = 0; i < m_quadRunCount; ++i) {
        QuadRun& run = m_quadRuns[i];
        run.mesh->markChanged();
        // The instance colour stands in for the material's, so the material's own is passed; each
        // quad's colour is in its vertices.
        const DrawInstance one{Mat4(1.0f), run.material->color()};
        m_backend->drawInstances(*run.mesh, *run.material, &one, 1);
        m_stats.drawCalls += 1;
        m_stats.triangles += run.mesh->triangleCount();
        run.texture.reset(); // hold no texture past the frame
        run.material->setMainTexture(nullptr);
    }
    m_quadRunCount = 0;
}

void Renderer::endFrame() {
    // Must precede the backend's endFrame and the copy of the counters, or the quads would miss
    // both.
    flushScreenQuads();
    m_backend->endFrame();
    m_lastStats = m_stats;
    // Taken after endFrame because readPixels returns the last finished frame. The path is cleared
    // even when saving fails, so a request is tried once.
    if (!m_screenshotPath.empty()) {
        saveScreenshot(m_screenshotPath);
        m_screenshotPath.clear();
    }
}

void Renderer::drawLine(const Vec3& from, const Vec3& to, const Color& color) {
    m_lines.push_back({from, color});
    m_lines.push_back({to, color});
}

int Renderer::addPostRenderHook(PostRenderHook hook) {
    // Never grow the list under a running hook: that would move the very function being called.
    (m_inHooks ? m_addedHooks : m_hooks).push_back({m_nextHookId, std::move(hook)});
    // Ids start at 1, which leaves 0 free to mark removed hooks.
    return m_nextHookId++;
}

void Renderer::removePostRenderHook(int id) {
    if (id == 0) return;
    for (Hook& h : m_hooks)
        if (h.id == id) h.id = 0;
    for (Hook& h : m_addedHooks)
        if (h.id == id) h.id = 0;
    // Erasing during a walk would shift the entries under renderCamera's index, so there the mark
    // alone remains until the walk ends.
    if (!m_inHooks) std::erase_if(m_hooks, [](const Hook& h) { return h.id == 0; });
}

bool Renderer::saveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (!m_backend->readPixels(m_pixels, w, h)) {
        Log::warningf("Screenshot '{}': no rendered frame to save", path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // With the error code a failed creation does not throw; the result is then whatever writePng
    // returns.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return writePng(path, w, h, m_pixels);
}

void drawLine(const Vec3& from, const Vec3& to, const Color& color) {
    if (Renderer* r = Renderer::current()) r->drawLine(from, to, color);
}

} // namespace engine
