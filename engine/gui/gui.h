// The immediate-mode GUI of the level editor and the debug panels (Dear ImGui), drawn after the UI.
//
// Windowed it draws through Dear ImGui's SDL2 and OpenGL3 backends; headless it runs with a fixed
// display size, no renderer and injected input, so the editor's logic runs in tests. Components that draw
// GUI derive from GuiBehaviour and draw in OnGUI, once a frame, in the order they were enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

#include <string>
#include <string_view>

union SDL_Event;
struct SDL_Window;

namespace engine {

// A rectangle in pixels with the origin at the top left, as the editor's windows are laid out.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class Gui {
public:
    // Headless: a fixed display size and no renderer. Windowed: call attachWindow once the GL context exists.
    static bool init(Vec2 displaySize);
    static bool attachWindow(SDL_Window* window, void* glContext);
    static void shutdown();
    static bool initialised();
    static bool hasRenderer();

    static void processSdlEvent(const SDL_Event& event);
    static void beginFrame(float deltaTime);
    static void endFrame(); // builds the draw data and, with a renderer, draws it

    // Injected input for headless runs, in pixels with the origin at the top left.
    static void injectMousePosition(Vec2 position);
    static void injectMouseButton(int button, bool down);
    static void injectText(std::string_view utf8);
    static void injectKey(int keyIndex, bool down); // an index into the key map (io.KeyMap)

    // True when the pointer is over a GUI window, so the editor does not pick through it.
    static bool pointerOverPanel();
    static bool wantsKeyboard();
};

// Widgets at absolute rectangles, the way the editor places them.
namespace gui {
bool button(const GuiRect& r, std::string_view label);
void label(const GuiRect& r, std::string_view text);
float slider(const GuiRect& r, std::string_view id, float value, float min, float max);
// A text field that hands back its edit only when it loses focus or Enter is pressed; returns true then.
bool fieldCommitOnBlur(const GuiRect& r, std::string_view id, std::string& value);
void textOutlined(Vec2 position, std::string_view text, const Color& fill, const Color& outline);
void textShadowed(Vec2 position, std::string_view text, const Color& fill, const Color& shadow);
// Plain text, never read as a format string.
void text(std::string_view text);
} // namespace gui

class GuiBehaviour : public Component {
public:
    virtual void OnGUI() = 0;
    void OnEnable() override;
    void OnDisable() override;
};

// Plugs the GUI into the frame loop's render step.
class GuiSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "gui"; }
    void render() override;
    void shutdown() override;
};

} // namespace engine
