// The immediate-mode GUI of the level editor and the debug panels (Dear ImGui), drawn after the UI.
//
// Windowed it draws through Dear ImGui's SDL2 and OpenGL3 backends; headless it runs with a fixed
// display size, no renderer and injected input, so the editor's logic runs in tests. Components that draw
// GUI derive from GuiBehaviour and draw in OnGUI, once a frame, in the order they were enabled.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/input/key.h"

#include <string>
#include <string_view>
#include <type_traits>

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
    // Headless, the key map holds the engine's keys, and the engine's held keys reach the GUI every
    // frame (so a scripted Return commits a field); injected keys add to them.
    static void injectKey(Key key, bool down);

    // The rectangle the widget with this label had in the last finished GUI frame.
    static bool widgetRect(std::string_view label, GuiRect& out);
    // Every label of the last finished frame, in drawing order (for dumps and error messages).
    static std::string widgetLabels();
    // A text field holds the keyboard (a field is being edited).
    static bool editingText();

    // True when the pointer is over a GUI window, so the editor does not pick through it.
    static bool pointerOverPanel();
    static bool wantsKeyboard();

    // How much the GUI scales its text and the sizes that follow it: 1 up to a phone-sized window (1136
    // pixels tall), growing with the window's height above that.
    static float scale();

    // The font table: a TrueType face loaded under a name, at a size in pixels (scaled with the GUI). A
    // face added during a GUI frame is baked before the next one. False (and a log line) when the file
    // cannot be read; the name then draws in the default face.
    static bool addFont(std::string_view name, const std::string& path, float pixelSize);
    static bool hasFont(std::string_view name);
    // The face of the font table that plain text draws in (empty: the built-in one). It takes effect from
    // the next frame; false for a name the table does not hold, which leaves the current default.
    static bool setDefaultFont(std::string_view name);
};

// Widgets at absolute rectangles, the way the editor places them.
namespace gui {
bool button(const GuiRect& r, std::string_view label);
void label(const GuiRect& r, std::string_view text);
// A horizontal bar filling the rectangle; thumb is the part of the bar's width its thumb covers (0: the
// style's smallest thumb).
float slider(const GuiRect& r, std::string_view id, float value, float min, float max, float thumb = 0);
// A text field that hands back its edit only when it loses focus or Enter is pressed; returns true then.
bool fieldCommitOnBlur(const GuiRect& r, std::string_view id, std::string& value);
void textOutlined(Vec2 position, std::string_view text, const Color& fill, const Color& outline);
void textShadowed(Vec2 position, std::string_view text, const Color& fill, const Color& shadow);
// Plain text, never read as a format string.
void text(std::string_view text);

// Styles pushed over the widgets drawn until they are popped (a red button, a heavy label). A face that is
// not in the font table draws in the default one.
void pushTextColour(const Color& colour);
void popTextColour();
void pushFont(std::string_view name);
void popFont();

// --- Layout pieces: placed one after another inside the current window, area or group -----------------
// A window that draws content inside and gives back its rectangle (moved by a drag). It has no title bar
// of its own: its content lays out from the top edge, and windowTitleBar gives it one. The id keeps it
// apart from others of the same title; a rectangle that differs from the one last given back moves the
// window there.
GuiRect window(int id, const GuiRect& r, std::string_view title, void (*content)(void*), void* user);
template <typename F> GuiRect window(int id, const GuiRect& r, std::string_view title, F&& content) {
    using Fn = std::remove_reference_t<F>;
    return window(
        id, r, title, [](void* u) { (*static_cast<Fn*>(u))(); }, &content);
}
// Inside a window's content: the strip (in window coordinates) shows the window's title and drags the
// window. Widgets laid over the strip (a close button) keep their clicks.
void windowTitleBar(const GuiRect& strip);
// A fixed area at an absolute rectangle (a box when boxed); layout widgets follow inside it.
void beginArea(const GuiRect& r, std::string_view id, bool boxed = true);
void endArea();
// Widgets between these stand side by side.
void beginHorizontal();
void endHorizontal();
void space(float pixels); // a gap along the current direction
// A scrolled region filling the rest of the area (height > 0: that tall; below 0: leaving that much
// below it); scroll is read and written back.
void beginScrollView(std::string_view id, Vec2& scroll, float height = 0);
void endScrollView();
// A width of 0 fits the label, below 0 fills the row; a label wider than the button it is given is drawn
// smaller to fit.
bool layoutButton(std::string_view label, float width = 0, float height = 0);
void layoutLabel(std::string_view text, const Color& colour = Color::white());
// The label laid out, then drawn again with a one-pixel outline (or a shadow) around it.
void layoutLabelOutlined(std::string_view text, const Color& fill = Color::white(),
                         const Color& outline = Color::black());
// The shadowed label in the named face of the font table (empty: the current one).
void layoutLabelShadowed(std::string_view text, const Color& fill, const Color& shadow,
                         std::string_view face = {});
bool toggle(std::string_view label, bool& value); // true when it changed this frame
// A one-line text area of the given width; Enter (or a typed line break) ends the edit. True while it
// holds the keyboard; `edited` tells whether the text changed this frame, `left` whether the edit ended.
bool textArea(std::string_view id, std::string& text, float width, bool* edited = nullptr,
              bool* left = nullptr);
// Buttons in a grid of `columns`; the pressed one becomes selected. Returns the selected index.
int selectionGrid(std::string_view id, const std::string* items, int count, int selected, int columns);
// The last laid-out widget's rectangle, and whether a mouse button went down over it this frame.
GuiRect lastRect();
int mouseButtonsPressedOverLast();
Vec2 mousePosition();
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
