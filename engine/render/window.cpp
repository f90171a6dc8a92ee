/*
 * Opens an SDL window with an OpenGL context, swaps its buffers and paces frames to a target rate.
 * fromArgs turns command-line options into the settings that open takes; open then sets up video,
 * window and context in that order, and close undoes them in reverse, also after a failed open.
 * present measures time from m_lastPresent, which open starts and each paced frame moves on.
 */
#include "engine/render/window.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <charconv>

namespace engine {

WindowSettings WindowSettings::fromArgs(const std::vector<std::string>& args) {
    WindowSettings s;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--windowed") {
            s.fullscreen = false;
        } else if (a == "--fullscreen") {
            s.fullscreen = true;
        } else if (a == "--offscreen") {
            s.offscreen = true;
        } else if (a == "--size") {
            if (i + 1 >= args.size()) {
                Log::warning("--size needs a value such as 640x1136; keeping the default size");
                continue;
            }
            // The value is consumed even if it proves bad, so the loop does not read it as an
            // option of its own.
            const std::string& v = args[++i];
            size_t x = v.find('x');
            int w = 0, h = 0;
            bool ok = x != std::string::npos;
            if (ok) {
                // Both numbers must use up all their characters: "640x1136" gives 640 and 1136,
                // while "640x" and "640x1136px" are refused. Each side may be 1 to 16384.
                auto r1 = std::from_chars(v.data(), v.data() + x, w);
                auto r2 = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                ok = r1.ec == std::errc() && r1.ptr == v.data() + x && r2.ec == std::errc() &&
                     r2.ptr == v.data() + v.size() && w > 0 && h > 0 && w <= 16384 && h <= 16384;
            }
            if (ok) {
                s.width = w;
                s.height = h;
            } else {
                Log::warningf("--size '{}' is not WIDTHxHEIGHT; keeping {}x{}", v, s.width, s.height);
            }
        }
    }
    return s;
}

Window::~Window() {
    close();
}

bool Window::open(const WindowSettings& settings) {
    // Opening again first releases the earlier window, so open can be called repeatedly.
    close();
    m_settings = settings;
    // SDL picks its video driver during initialisation, so the hint has to come first.
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::errorf("Window: SDL video did not start: {}", SDL_GetError());
        return false;
    }
    // Set at once, so that close() gives back this initialisation on the failure paths below too.
    m_videoInitialised = true;
    // Hold the GL library for the rest of the process: SDL would unload it with the last window, and Mesa
    // leaks a little each time its driver is unloaded and loaded again.
    static bool s_glLibraryHeld = false;
    if (!s_glLibraryHeld && SDL_GL_LoadLibrary(nullptr) == 0) {
        s_glLibraryHeld = true;
        // SDL counts initialisations. This second one is never given back by close(), so the count
        // stays above zero and video, with its GL library, stays up between windows.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                settings.width, settings.height, flags);
    if (!m_window) {
        // The error text is read before close(), whose own SDL calls could replace it.
        Log::errorf("Window: cannot create a {}x{} window: {}", settings.width, settings.height,
                    SDL_GetError());
        close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        Log::errorf("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        close();
        return false;
    }
    // The swap interval and the glGetString calls below act on the current context.
    SDL_GL_MakeCurrent(m_window, m_context);
    setVsync(settings.vsync);
    Log::infof("Window: {}x{}, OpenGL {} ({})", drawableWidth(), drawableHeight(),
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    m_lastPresent = SDL_GetPerformanceCounter();
    return true;
}

// The context goes before its window, and the window before the video subsystem. Clearing each
// member makes a second call do nothing.
void Window::close() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInitialised = false;
}

// The next frame is timed from the planned moment, not the actual one, so small overshoots do not
// add up. With a 16-tick frame and m_lastPresent at 100, a present at 117 stores 116; one at 140
// is more than two frames late and stores 140.
void Window::present() {
    if (!m_window) return;
    SDL_GL_SwapWindow(m_window);
    if (m_settings.offscreen || m_settings.targetFrameRate <= 0) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame = freq / static_cast<Uint64>(m_settings.targetFrameRate);
    Uint64 now = SDL_GetPerformanceCounter();
    if (now - m_lastPresent < frame) {
        Uint64 remaining = frame - (now - m_lastPresent);
        // SDL_Delay can oversleep, so it stops about a millisecond short and the loop below spins
        // out the rest: with 10.4 ms left, ms is 10, the sleep is 9 and the spin about 1.4.
        Uint32 ms = static_cast<Uint32>(remaining * 1000 / freq);
        if (ms > 1) SDL_Delay(ms - 1);
        while (SDL_GetPerformanceCounter() - m_lastPresent < frame) {
        }
        now = SDL_GetPerformanceCounter();
    }
    // Late frames do not try to catch up.
    m_lastPresent = now - m_lastPresent > 2 * frame ? now : m_lastPresent + frame;
}

// On high-DPI screens the pixel size can exceed the window size in the settings, which serves only
// as the answer while no window exists.
int Window::drawableWidth() const {
    int w = m_settings.width, h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = m_settings.height;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
    return h;
}

void Window::setFullscreen(bool fullscreen) {
    m_settings.fullscreen = fullscreen;
    if (m_window && SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warningf("Window: cannot switch fullscreen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
}

void Window::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_settings.width = width;
    m_settings.height = height;
    if (m_window) SDL_SetWindowSize(m_window, width, height);
}

// Without a context only the setting is stored. Failing to turn vsync off is not logged.
void Window::setVsync(bool vsync) {
    m_settings.vsync = vsync;
    if (m_context && SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
        Log::info("Window: vsync is not available; the frame-rate target paces frames");
}

} // namespace engine
