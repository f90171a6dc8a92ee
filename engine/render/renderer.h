// The renderer: one per run, over the OpenGL backend or the null one. A frame is beginFrame, one
// renderCamera per camera (lowest depth first), endFrame; the window presents it afterwards.
//
// Lines: drawLine queues a world-space segment; queued segments are drawn, alpha blended, right after the
// next camera has drawn its scene, with that camera's matrices. Post-render hooks run after each camera has
// drawn its scene, so lines they queue go with that camera. Headless, the null backend records them.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/render_backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer {
public:
    using PostRenderHook = std::function<void(const CameraView& view, const void* camera)>;

    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer the scene pass and drawLine use; set by whoever made it, cleared on destruction.
    static Renderer* current();
    static void setCurrent(Renderer* renderer);

    RenderBackend& backend() { return *m_backend; }
    bool isNull() const { return m_backend->isNull(); }
    // The scene's lighting, fog and sky (shared with RenderSettings).
    RenderEnvironment& environment();

    void beginFrame(int width, int height);
    // `camera` identifies the camera to post-render hooks (a Camera component, or anything).
    void renderCamera(const CameraView& view, ClearFlags clear, const Color& clearColor, DrawList& draws,
                      const void* camera = nullptr);
    void endFrame();
    int frameWidth() const { return m_width; }
    int frameHeight() const { return m_height; }

    // Counters of the last finished frame.
    const FrameStats& stats() const { return m_lastStats; }

    void drawLine(const Vec3& from, const Vec3& to, const Color& color);
    int addPostRenderHook(PostRenderHook hook);
    void removePostRenderHook(int id);

    // Screen-space quads (the UI): pixels with the origin at the bottom left, drawn in the order given over
    // everything drawn before the flush, alpha blended, untouched by light and fog. Quads in a row that
    // share a texture (none: plain colour) share a draw call. endFrame flushes what is left.
    void drawScreenQuad(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max,
                        const Vec2& uvMin, const Vec2& uvMax, const Color& color);
    void flushScreenQuads();

    // Writes the last finished frame as PNG; false (and a log line) when there is none or it cannot be
    // written. The null backend has no pixels.
    bool saveScreenshot(const std::string& path);
    // Saves the frame being drawn now, once it is finished (with everything drawn after the 3D scene).
    void requestScreenshot(std::string path) { m_screenshotPath = std::move(path); }

private:
    std::unique_ptr<RenderBackend> m_backend;
    FrameStats m_stats;
    FrameStats m_lastStats;
    std::vector<LineVertex> m_lines;
    struct Hook {
        int id;
        PostRenderHook fn;
    };
    std::vector<Hook> m_hooks;
    std::vector<Hook> m_addedHooks; // added while hooks were running
    int m_nextHookId = 1;
    bool m_inHooks = false;
    struct QuadRun {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    std::vector<QuadRun> m_quadRuns; // pooled: only the first m_quadRunCount are queued
    size_t m_quadRunCount = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    std::string m_screenshotPath;
};

// The lighting, fog and sky of the scene being shown; scene builders set them, a scene unload resets them.
class RenderSettings {
public:
    static RenderEnvironment& environment();
    static void reset();
};

// Queues a line on the current renderer; nothing when there is none.
void drawLine(const Vec3& from, const Vec3& to, const Color& color);

} // namespace engine
