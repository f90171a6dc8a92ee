// The game window: SDL2 with an OpenGL 3.3 core context loaded through libepoxy. Portrait 640x1136 and
// resizable unless told otherwise; `--offscreen` uses SDL's offscreen video driver (Mesa), which needs no
// display and still renders real frames.
#pragma once

#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    int width = 640;
    int height = 1136;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool offscreen = false;
    int targetFrameRate = 60; // 0 or less: as fast as presenting allows
    std::string title = "Tibbet Run";

    // Reads --windowed, --fullscreen, --size WxH and --offscreen; other arguments are left alone. A bad
    // --size is logged and the default size kept.
    static WindowSettings fromArgs(const std::vector<std::string>& args);
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with a log line saying why, when no window or no 3.3 context can be made.
    bool open(const WindowSettings& settings);
    void close();
    bool isOpen() const { return m_window != nullptr; }
    bool isOffscreen() const { return m_settings.offscreen; }

    // Shows the finished frame, then waits out the rest of the frame when a target frame rate is set and
    // the window is on screen (offscreen runs go as fast as they can).
    void present();

    // The size in pixels that frames are drawn at.
    int drawableWidth() const;
    int drawableHeight() const;

    void setFullscreen(bool fullscreen);
    void setSize(int width, int height);
    void setVsync(bool vsync);
    void setTargetFrameRate(int fps) { m_settings.targetFrameRate = fps; }
    int targetFrameRate() const { return m_settings.targetFrameRate; }
    const WindowSettings& settings() const { return m_settings; }
    SDL_Window* sdlWindow() const { return m_window; }
    void* glContext() const { return m_context; } // an SDL_GLContext, for the immediate-mode GUI

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    WindowSettings m_settings;
    unsigned long long m_lastPresent = 0;
    bool m_videoInitialised = false;
};

} // namespace engine
