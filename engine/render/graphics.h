// What the engine loop holds of the screen: the window (none when headless) and the renderer over the
// OpenGL backend, or over the null backend when headless or when no context could be made.
//
//   Graphics gfx;
//   gfx.init(WindowSettings::fromArgs(args), App::isHeadless());
//   each frame: gfx.beginFrame(); renderScene(gfx.renderer()); [UI, GUI]; gfx.endFrame(); gfx.present();
//   at exit:    gfx.renderer().saveScreenshot(path);  gfx.shutdown();
#pragma once

#include "engine/render/renderer.h"
#include "engine/render/window.h"

#include <memory>

namespace engine {

class Graphics {
public:
    Graphics() = default;
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Headless (or a window or context that cannot be made, logged) gives the null renderer, so the game
    // still runs. Returns whether frames are drawn for real. Sets the App screen size and makes the
    // renderer current.
    bool init(const WindowSettings& settings, bool headless);
    void shutdown();

    Renderer& renderer() { return *m_renderer; }
    Window* window() { return m_window.get(); }
    bool isNull() const { return !m_renderer || m_renderer->isNull(); }

    // Takes the window's current drawable size (the App screen size follows it).
    void beginFrame();
    void endFrame();
    void present();

private:
    std::unique_ptr<Window> m_window;
    std::unique_ptr<Renderer> m_renderer;
    int m_width = 640;
    int m_height = 1136;
};

} // namespace engine
