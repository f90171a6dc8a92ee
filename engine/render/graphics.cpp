/*
 * Brings up the window, the backend and the renderer in that order, and falls back to a
 * NullBackend when headless or when the window or OpenGL fails. Each beginFrame settles the size
 * first, so that App and the renderer agree on it before anything is drawn. init must run before
 * beginFrame and endFrame, which use the renderer unchecked.
 */
#include "engine/render/graphics.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/gl_backend.h"

namespace engine {

Graphics::~Graphics() {
    shutdown();
}

bool Graphics::init(const WindowSettings& settings, bool headless) {
    // A second init starts afresh, with the old renderer gone before the old window.
    shutdown();
    m_width = settings.width;
    m_height = settings.height;
    std::unique_ptr<RenderBackend> backend;
    if (!headless) {
        m_window = std::make_unique<Window>();
        if (m_window->open(settings)) {
            auto gl = GlBackend::create();
            if (gl) gl->setPresentsToWindow(!settings.offscreen);
            backend = std::move(gl);
            if (backend) {
                m_width = m_window->drawableWidth();
                m_height = m_window->drawableHeight();
            }
        }
        if (!backend) {
            Log::warning("Graphics: no usable OpenGL; running without drawing");
            // Without a window, beginFrame takes its size from App and present does nothing.
            m_window.reset();
        }
    }
    if (!backend) backend = std::make_unique<NullBackend>();
    m_renderer = std::make_unique<Renderer>(std::move(backend));
    Renderer::setCurrent(m_renderer.get());
    App::setScreenSize(m_width, m_height);
    return !m_renderer->isNull();
}

void Graphics::shutdown() {
    // The backend's GL objects must go while the window's context still exists.
    if (m_renderer && Renderer::current() == m_renderer.get()) Renderer::setCurrent(nullptr);
    m_renderer.reset();
    m_window.reset();
}

void Graphics::beginFrame() {
    if (m_window) {
        m_width = m_window->drawableWidth();
        m_height = m_window->drawableHeight();
        if (m_width != App::screenWidth() || m_height != App::screenHeight())
            App::setScreenSize(m_width, m_height);
    } else {
        // App's screen size leads here; a width or height of 0 or less keeps the last one.
        m_width = App::screenWidth() > 0 ? App::screenWidth() : m_width;
        m_height = App::screenHeight() > 0 ? App::screenHeight() : m_height;
    }
    m_renderer->beginFrame(m_width, m_height);
}

void Graphics::endFrame() {
    m_renderer->endFrame();
}

void Graphics::present() {
    if (!m_window) return;
    // Game code sets the rate through Time; the window's own setting holds until it does.
    if (Time::targetFrameRate() > 0) m_window->setTargetFrameRate(Time::targetFrameRate());
    m_window->present();
}

} // namespace engine
