// The OpenGL 3.3 core backend. Needs a current context (see Window); every call runs on the thread that
// owns it. Frames are drawn into an offscreen framebuffer that is copied to the window at the end, so the
// last frame can be read back for a screenshot at any time.
#pragma once

#include "engine/render/render_backend.h"

#include <memory>

namespace engine {

class GlBackend : public RenderBackend {
public:
    // None, with a log line, when the context lacks what we need or a shader fails to build.
    static std::unique_ptr<GlBackend> create();
    ~GlBackend() override;

    // Whether endFrame copies the frame to the window. An offscreen window is never seen, so its runs
    // leave the frame in the backend's own buffer, where readPixels finds it, and skip the full-screen copy.
    void setPresentsToWindow(bool on);

    bool isNull() const override { return false; }
    void beginFrame(int width, int height) override;
    void beginCamera(const CameraView& view, ClearFlags clear, const Color& clearColor,
                     const RenderEnvironment& env) override;
    void drawInstances(const Mesh& mesh, const Material& material, const DrawInstance* instances,
                       size_t count) override;
    void drawLines(const LineVertex* vertices, size_t count) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    struct State;

private:
    GlBackend();
    std::unique_ptr<State> m_s;
};

} // namespace engine
