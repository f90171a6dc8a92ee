#include "engine/gui/gui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/gui_driver.h"
#include "engine/input/input.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

struct GuiState {
    bool initialised = false;
    bool renderer = false;
    bool inFrame = false;
    std::vector<GuiBehaviour*> behaviours;
    std::vector<GuiBehaviour*> drawing; // this frame's behaviours, kept to reuse its storage
    // Edits of commit-on-blur fields, by id, while they have focus.
    std::vector<std::pair<ImGuiID, std::string>> editing;
    // Widget rectangles by label: this frame's being written, the last finished frame's being read.
    // The strings are reused frame after frame, so a warm frame allocates nothing.
    struct Recorded {
        std::string label;
        GuiRect rect;
    };
    std::vector<Recorded> recording, recorded;
    size_t recordingCount = 0, recordedCount = 0;
    std::array<bool, KEY_COUNT> injectedKeys{};
    // Per window id: the rectangle last given back, so a caller's own move can be told from a drag.
    std::vector<std::pair<int, GuiRect>> windowRects;
    // Horizontal groups: how many widgets each has placed so far.
    std::vector<int> horizontal;
    // The window being drawn: its title, and the strip that drags it once its content is in.
    std::string windowTitle;
    GuiRect titleStrip;
    bool hasTitleStrip = false;
    // The font table. The file's bytes stay here for as long as the atlas reads them; font is none until
    // the face is baked into the atlas.
    struct FontEntry {
        std::string name;
        float pixelSize = 13;
        std::vector<char> data;
        ImFont* font = nullptr;
    };
    std::vector<FontEntry> fonts;
    bool fontsChanged = false;
    // The face plain text draws in; set into the GUI once the face is baked.
    std::string defaultFont;
};

GuiState& st() {
    static GuiState s;
    return s;
}

ImU32 toU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A window with no decoration covering the display: the editor's widgets sit at absolute positions on it.
void ensureCanvas() {
    ImGuiIO& io = ImGui::GetIO();
    if (ImGui::GetCurrentContext()->CurrentWindow &&
        std::string_view(ImGui::GetCurrentContext()->CurrentWindow->Name) != "Debug##Default")
        return;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##canvas", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoMove);
}

void recordLabel(std::string_view label, const GuiRect& r) {
    GuiState& s = st();
    auto put = [&](std::string_view text) {
        if (text.empty()) return;
        if (s.recordingCount == s.recording.size()) s.recording.emplace_back();
        GuiState::Recorded& e = s.recording[s.recordingCount++];
        e.label.assign(text.data(), text.size());
        e.rect = r;
    };
    size_t ids = label.find("###");
    size_t hidden = label.find("##");
    put(label.substr(0, hidden));
    if (ids != std::string_view::npos) put(label.substr(ids + 3));
}

void recordLastItem(std::string_view label) {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    recordLabel(label, GuiRect{a.x, a.y, b.x - a.x, b.y - a.y});
}

// ImGui wants C strings; a reused buffer keeps labels from allocating every frame.
const char* cstr(std::string_view text) {
    static std::string buffer;
    buffer.assign(text.data(), text.size());
    return buffer.c_str();
}

// Inside a horizontal group every widget after the first stands beside the one before it.
void beforeItem() {
    ensureCanvas();
    GuiState& s = st();
    if (s.horizontal.empty()) return;
    if (s.horizontal.back()++ > 0) ImGui::SameLine();
}

// The keys the GUI asks about, as engine keys. Headless they are its key map (the engine's own key
// numbering); in a window the SDL backend maps them to scancodes instead.
struct GuiKey {
    ImGuiKey_ gui;
    Key key;
};
constexpr GuiKey GUI_KEYS[] = {
    {ImGuiKey_Tab, Key::Tab},
    {ImGuiKey_LeftArrow, Key::Left},
    {ImGuiKey_RightArrow, Key::Right},
    {ImGuiKey_UpArrow, Key::Up},
    {ImGuiKey_DownArrow, Key::Down},
    {ImGuiKey_PageUp, Key::PageUp},
    {ImGuiKey_PageDown, Key::PageDown},
    {ImGuiKey_Home, Key::Home},
    {ImGuiKey_End, Key::End},
    {ImGuiKey_Insert, Key::Insert},
    {ImGuiKey_Delete, Key::Delete},
    {ImGuiKey_Backspace, Key::Backspace},
    {ImGuiKey_Space, Key::Space},
    {ImGuiKey_Enter, Key::Return},
    {ImGuiKey_Escape, Key::Escape},
    {ImGuiKey_KeyPadEnter, Key::KeypadEnter},
    {ImGuiKey_A, Key::A},
    {ImGuiKey_C, Key::C},
    {ImGuiKey_V, Key::V},
    {ImGuiKey_X, Key::X},
    {ImGuiKey_Y, Key::Y},
    {ImGuiKey_Z, Key::Z},
};

void fillHeadlessKeyMap(ImGuiIO& io) {
    for (const GuiKey& k : GUI_KEYS)
        io.KeyMap[k.gui] = static_cast<int>(k.key);
}

void feedHeadlessKeys(ImGuiIO& io) {
    GuiState& s = st();
    for (int k = 1; k < KEY_COUNT; ++k)
        io.KeysDown[k] = s.injectedKeys[k] || Input::getKey(static_cast<Key>(k));
    auto held = [&](Key a, Key b) {
        return io.KeysDown[static_cast<int>(a)] || io.KeysDown[static_cast<int>(b)];
    };
    io.KeyCtrl = held(Key::LeftCtrl, Key::RightCtrl);
    io.KeyShift = held(Key::LeftShift, Key::RightShift);
    io.KeyAlt = held(Key::LeftAlt, Key::RightAlt);
}

const GuiState::FontEntry* findFont(std::string_view name) {
    for (const GuiState::FontEntry& f : st().fonts)
        if (f.name == name) return &f;
    return nullptr;
}

// Faces added since the atlas was last built go into it, between frames only (the atlas is locked during
// one); the renderer's font texture is made again from the new atlas at its next frame.
void bakePendingFonts() {
    GuiState& s = st();
    if (!s.initialised || s.inFrame) return;
    ImGuiIO& io = ImGui::GetIO();
    for (GuiState::FontEntry& f : s.fonts) {
        if (f.font) continue;
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false; // the table keeps the bytes
        f.font = io.Fonts->AddFontFromMemoryTTF(f.data.data(), static_cast<int>(f.data.size()), f.pixelSize,
                                                &config);
        s.fontsChanged = true;
    }
    if (!s.defaultFont.empty())
        for (const GuiState::FontEntry& f : s.fonts)
            if (f.name == s.defaultFont) io.FontDefault = f.font;
    if (!s.fontsChanged) return;
    s.fontsChanged = false;
    if (s.renderer) ImGui_ImplOpenGL3_DestroyDeviceObjects(); // remade with the new atlas by NewFrame
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
}

// A TrueType or OpenType file: anything else would stop the atlas from building.
bool looksLikeFont(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    const std::string_view magic(data.data(), 4);
    return magic == std::string_view("\0\1\0\0", 4) || magic == "true" || magic == "OTTO";
}

} // namespace

bool Gui::init(Vec2 displaySize) {
    GuiState& s = st();
    if (s.initialised) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the game
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h); // headless frames need a built atlas
    fillHeadlessKeyMap(io); // the SDL backend replaces it with scancodes when a window attaches
    ImGui::StyleColorsDark();
    s.initialised = true;
    bakePendingFonts();
    return true;
}

bool Gui::attachWindow(SDL_Window* window, void* glContext) {
    GuiState& s = st();
    if (!s.initialised) init(Vec2(640, 1136));
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::error("The editor GUI could not attach to the window; it runs without drawing");
        return false;
    }
    s.renderer = true;
    return true;
}

void Gui::shutdown() {
    GuiState& s = st();
    if (!s.initialised) return;
    if (s.inFrame) ImGui::EndFrame();
    if (s.renderer) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    s.initialised = s.renderer = s.inFrame = false;
    s.editing.clear();
    s.recordingCount = s.recordedCount = 0;
    s.injectedKeys.fill(false);
    s.windowRects.clear();
    s.horizontal.clear();
    s.fonts.clear(); // their faces went with the atlas
    s.defaultFont.clear();
    s.fontsChanged = false;
    GuiDriver::clear();
}

bool Gui::initialised() {
    return st().initialised;
}
bool Gui::hasRenderer() {
    return st().renderer;
}

void Gui::processSdlEvent(const SDL_Event& event) {
    if (st().renderer) ImGui_ImplSDL2_ProcessEvent(&event);
}

void Gui::beginFrame(float dt) {
    GuiState& s = st();
    if (!s.initialised || s.inFrame) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    bakePendingFonts();
    if (s.renderer) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        feedHeadlessKeys(io);
    }
    GuiDriver::applyNextStep();
    // The built-in font is made for a phone-sized window: larger screens scale it up to stay readable.
    io.FontGlobalScale = scale();
    ImGui::NewFrame();
    s.inFrame = true;
    s.recordingCount = 0;
    s.horizontal.clear();
}

void Gui::endFrame() {
    GuiState& s = st();
    if (!s.inFrame) return;
    if (ImGui::GetCurrentContext()->CurrentWindowStack.Size > 1) ImGui::End(); // the canvas
    ImGui::Render();
    s.inFrame = false;
    std::swap(s.recording, s.recorded);
    s.recordedCount = s.recordingCount;
    s.recordingCount = 0;
    if (s.renderer) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Gui::injectMousePosition(Vec2 p) {
    if (st().initialised) ImGui::GetIO().MousePos = ImVec2(p.x, p.y);
}
void Gui::injectMouseButton(int button, bool down) {
    if (st().initialised && button >= 0 && button < 5) ImGui::GetIO().MouseDown[button] = down;
}
void Gui::injectText(std::string_view utf8) {
    if (st().initialised) ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}
void Gui::injectKey(int key, bool down) {
    if (key > 0 && key < KEY_COUNT)
        st().injectedKeys[key] = down;
    else if (st().initialised && key >= 0 && key < 512)
        ImGui::GetIO().KeysDown[key] = down;
}

void Gui::injectKey(Key key, bool down) {
    GuiState& s = st();
    int k = static_cast<int>(key);
    if (k > 0 && k < KEY_COUNT) s.injectedKeys[k] = down;
    if (!s.initialised) return;
    ImGuiIO& io = ImGui::GetIO();
    if (key == Key::LeftCtrl || key == Key::RightCtrl) io.KeyCtrl = down;
    if (key == Key::LeftShift || key == Key::RightShift) io.KeyShift = down;
    // Headless the held keys are fed in when a frame begins; in a window the backend fills the key array
    // from the window's own events only, so an injected key goes in at its place in the backend's map, as
    // the window's event would have put it.
    if (!s.renderer) {
        if (k > 0 && k < KEY_COUNT) io.KeysDown[k] = down;
        return;
    }
    for (const GuiKey& g : GUI_KEYS)
        if (g.key == key && io.KeyMap[g.gui] >= 0 && io.KeyMap[g.gui] < IM_ARRAYSIZE(io.KeysDown))
            io.KeysDown[io.KeyMap[g.gui]] = down;
}

bool Gui::widgetRect(std::string_view label, GuiRect& out) {
    const GuiState& s = st();
    for (size_t i = 0; i < s.recordedCount; ++i)
        if (s.recorded[i].label == label) {
            out = s.recorded[i].rect;
            return true;
        }
    return false;
}

std::string Gui::widgetLabels() {
    const GuiState& s = st();
    std::string out;
    for (size_t i = 0; i < s.recordedCount; ++i) {
        if (i) out += ", ";
        out += '"' + s.recorded[i].label + '"';
    }
    return out;
}

bool Gui::editingText() {
    return st().initialised && ImGui::GetIO().WantTextInput;
}

bool Gui::pointerOverPanel() {
    if (!st().initialised) return false;
    ImGuiContext* g = ImGui::GetCurrentContext();
    ImGuiWindow* hovered = g->HoveredWindow;
    // The borderless canvas is not a panel: only real windows stop the editor's picking.
    return hovered && std::string_view(hovered->Name) != "##canvas";
}

bool Gui::wantsKeyboard() {
    return st().initialised && ImGui::GetIO().WantCaptureKeyboard;
}

float Gui::scale() {
    const float height = st().initialised ? ImGui::GetIO().DisplaySize.y : 0.0f;
    return height > 1136.0f ? height / 1136.0f : 1.0f;
}

bool Gui::addFont(std::string_view name, const std::string& path, float pixelSize) {
    GuiState& s = st();
    if (findFont(name)) return true;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) data.clear();
    if (!looksLikeFont(data)) {
        Log::warningf("GUI font '{}': '{}' is missing or not a font; the default face stands in", name, path);
        return false;
    }
    GuiState::FontEntry entry;
    entry.name.assign(name.data(), name.size());
    entry.pixelSize = pixelSize > 0 ? pixelSize : 13.0f;
    entry.data = std::move(data);
    s.fonts.push_back(std::move(entry));
    bakePendingFonts();
    return true;
}

bool Gui::hasFont(std::string_view name) {
    return findFont(name) != nullptr;
}

bool Gui::setDefaultFont(std::string_view name) {
    GuiState& s = st();
    if (!name.empty() && !findFont(name)) return false;
    s.defaultFont.assign(name.data(), name.size());
    if (name.empty() && s.initialised) ImGui::GetIO().FontDefault = nullptr;
    bakePendingFonts();
    return true;
}

namespace gui {

bool button(const GuiRect& r, std::string_view label) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    bool pressed = ImGui::Button(cstr(label), ImVec2(r.width, r.height));
    recordLabel(label, r);
    return pressed;
}

void label(const GuiRect& r, std::string_view t) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::PushTextWrapPos(r.x + r.width);
    ImGui::TextUnformatted(t.data(), t.data() + t.size());
    ImGui::PopTextWrapPos();
    recordLabel(t, r);
}

float slider(const GuiRect& r, std::string_view id, float value, float min, float max, float thumb) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::SetNextItemWidth(r.width);
    // The bar fills the rectangle's height: the frame grows around the text by its padding.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float padY = std::max(style.FramePadding.y, (r.height - ImGui::GetFontSize()) * 0.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, padY));
    if (thumb > 0) ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, thumb * r.width);
    std::string l = "##" + std::string(id);
    // A bar with a thumb is a scroll bar: it shows no number of its own.
    ImGui::SliderFloat(l.c_str(), &value, min, max, thumb > 0 ? "" : "%.2f");
    ImGui::PopStyleVar(thumb > 0 ? 2 : 1);
    recordLabel(id, r);
    return value;
}

bool fieldCommitOnBlur(const GuiRect& r, std::string_view id, std::string& value) {
    ensureCanvas();
    GuiState& s = st();
    std::string l = "##" + std::string(id);
    ImGuiID iid = ImGui::GetID(l.c_str());
    auto it = std::find_if(s.editing.begin(), s.editing.end(), [&](auto& e) { return e.first == iid; });
    std::string buffer = it != s.editing.end() ? it->second : value;
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::SetNextItemWidth(r.width);
    ImGui::InputText(l.c_str(), &buffer);
    recordLabel(id, r);
    bool active = ImGui::IsItemActive();
    bool committed = ImGui::IsItemDeactivated() && buffer != value;
    if (committed) value = buffer;
    if (active) {
        if (it != s.editing.end())
            it->second = buffer;
        else
            s.editing.emplace_back(iid, buffer);
    } else if (it != s.editing.end()) {
        s.editing.erase(it);
    }
    return committed;
}

void textOutlined(Vec2 p, std::string_view t, const Color& fill, const Color& outline) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const char* b = t.data();
    const char* e = t.data() + t.size();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) dl->AddText(ImVec2(p.x + dx, p.y + dy), toU32(outline), b, e);
    dl->AddText(ImVec2(p.x, p.y), toU32(fill), b, e);
}

void textShadowed(Vec2 p, std::string_view t, const Color& fill, const Color& shadow) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    dl->AddText(ImVec2(p.x + 1, p.y + 1), toU32(shadow), t.data(), t.data() + t.size());
    dl->AddText(ImVec2(p.x, p.y), toU32(fill), t.data(), t.data() + t.size());
}

void text(std::string_view t) {
    ImGui::TextUnformatted(t.data(), t.data() + t.size());
}

void pushTextColour(const Color& c) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
}

void popTextColour() {
    ImGui::PopStyleColor();
}

void pushFont(std::string_view name) {
    const GuiState::FontEntry* f = name.empty() ? nullptr : findFont(name);
    // An unbaked or unknown face pushes the current one, so every push still has its pop.
    ImGui::PushFont(f && f->font ? f->font : ImGui::GetFont());
}

void popFont() {
    ImGui::PopFont();
}

void windowTitleBar(const GuiRect& strip) {
    GuiState& s = st();
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const ImVec2 a(w->Pos.x + strip.x, w->Pos.y + strip.y);
    const ImVec2 b(a.x + strip.width, a.y + strip.height);
    // The strip reaches the window's edges, past the padding that clips its content.
    ImGui::PushClipRect(w->Rect().Min, w->Rect().Max, false);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const bool focused = ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows);
    dl->AddRectFilled(a, b, ImGui::GetColorU32(focused ? ImGuiCol_TitleBgActive : ImGuiCol_TitleBg),
                      ImGui::GetStyle().WindowRounding, ImDrawFlags_RoundCornersTop);
    const char* tb = s.windowTitle.c_str();
    const char* te = tb + s.windowTitle.size();
    const ImVec2 size = ImGui::CalcTextSize(tb, te);
    dl->AddText(
        ImVec2(std::max(a.x + 4, a.x + (strip.width - size.x) * 0.5f), a.y + (strip.height - size.y) * 0.5f),
        ImGui::GetColorU32(ImGuiCol_Text), tb, te);
    ImGui::PopClipRect();
    s.titleStrip = strip;
    s.hasTitleStrip = true;
}

GuiRect window(int id, const GuiRect& r, std::string_view title, void (*content)(void*), void* user) {
    GuiState& s = st();
    auto it =
        std::find_if(s.windowRects.begin(), s.windowRects.end(), [&](auto& w) { return w.first == id; });
    bool moved = it == s.windowRects.end() || it->second.x != r.x || it->second.y != r.y ||
                 it->second.width != r.width || it->second.height != r.height;
    if (moved) {
        ImGui::SetNextWindowPos(ImVec2(r.x, r.y));
        ImGui::SetNextWindowSize(ImVec2(r.width, r.height));
    }
    // The title is shown as given; the id alone tells windows apart.
    static std::string name;
    name.assign(title.data(), title.size());
    name += "###w";
    name += std::to_string(id);
    // No title bar of ImGui's own: it would clip whatever the content puts at the top (the close button);
    // windowTitleBar draws the title and drags the window instead.
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    std::vector<int> outer;
    outer.swap(s.horizontal); // a window starts its own layout
    s.windowTitle.assign(title.data(), title.size());
    s.hasTitleStrip = false;
    if (content) content(user);
    s.horizontal.swap(outer);
    if (s.hasTitleStrip) {
        // Laid last, so a button drawn over the strip takes the click before it.
        s.hasTitleStrip = false;
        const ImVec2 at = ImGui::GetWindowPos();
        ImGui::SetCursorScreenPos(ImVec2(at.x + s.titleStrip.x, at.y + s.titleStrip.y));
        ImGui::InvisibleButton(
            "##titlebar", ImVec2(std::max(s.titleStrip.width, 1.0f), std::max(s.titleStrip.height, 1.0f)));
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
            const ImVec2 d = ImGui::GetIO().MouseDelta;
            ImGui::SetWindowPos(ImVec2(at.x + d.x, at.y + d.y));
        }
    }
    ImVec2 p = ImGui::GetWindowPos(), sz = ImGui::GetWindowSize();
    ImGui::End();
    GuiRect out{p.x, p.y, sz.x, sz.y};
    recordLabel(title, out);
    if (it == s.windowRects.end())
        s.windowRects.emplace_back(id, out);
    else
        it->second = out;
    return out;
}

void beginArea(const GuiRect& r, std::string_view id, bool boxed) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::BeginChild(cstr(id), ImVec2(r.width, r.height), boxed, ImGuiWindowFlags_NoScrollbar);
    recordLabel(id, r);
}

void endArea() {
    ImGui::EndChild();
}

void beginHorizontal() {
    beforeItem();
    st().horizontal.push_back(0);
    ImGui::BeginGroup();
}

void endHorizontal() {
    ImGui::EndGroup();
    if (!st().horizontal.empty()) st().horizontal.pop_back();
}

void space(float pixels) {
    if (!st().horizontal.empty()) {
        beforeItem();
        ImGui::Dummy(ImVec2(pixels, 1));
    } else {
        ImGui::Dummy(ImVec2(1, pixels));
    }
}

void beginScrollView(std::string_view id, Vec2& scroll, float height) {
    beforeItem();
    ImGui::BeginChild(cstr(id), ImVec2(0, height), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (ImGui::GetScrollX() != scroll.x) ImGui::SetScrollX(scroll.x);
    if (ImGui::GetScrollY() != scroll.y) ImGui::SetScrollY(scroll.y);
    scroll = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY());
}

void endScrollView() {
    ImGui::EndChild();
}

bool layoutButton(std::string_view label, float width, float height) {
    beforeItem();
    const char* text = cstr(label);
    if (width < 0) width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    const float windowScale = w->FontWindowScale;
    if (width > 0) {
        // A label wider than its button is drawn smaller rather than cut; the button keeps its height.
        const float room = width - 2 * ImGui::GetStyle().FramePadding.x;
        const float textWidth = ImGui::CalcTextSize(text, nullptr, true).x;
        if (textWidth > room && textWidth > 0) {
            if (height <= 0) height = ImGui::GetFrameHeight();
            ImGui::SetWindowFontScale(windowScale * std::max(room, 1.0f) / textWidth);
        }
    }
    bool pressed = ImGui::Button(text, ImVec2(width, height));
    if (w->FontWindowScale != windowScale) ImGui::SetWindowFontScale(windowScale);
    recordLastItem(label);
    return pressed;
}

void layoutLabel(std::string_view t, const Color& colour) {
    beforeItem();
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(colour.r, colour.g, colour.b, colour.a));
    ImGui::TextUnformatted(t.data(), t.data() + t.size());
    ImGui::PopStyleColor();
    recordLastItem(t);
}

namespace {
// Lays the text out as an item and hands back where it stands, for drawing it over with effects.
ImVec2 layOutText(std::string_view t) {
    beforeItem();
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImGui::CalcTextSize(t.data(), t.data() + t.size()));
    recordLastItem(t);
    return p;
}
} // namespace

void layoutLabelOutlined(std::string_view t, const Color& fill, const Color& outline) {
    ImVec2 p = layOutText(t);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const char* b = t.data();
    const char* e = t.data() + t.size();
    // The four diagonal neighbours in black, then the text itself on top.
    const ImVec2 offsets[] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    for (ImVec2 o : offsets)
        dl->AddText(ImVec2(p.x + o.x, p.y + o.y), toU32(outline), b, e);
    dl->AddText(p, toU32(fill), b, e);
}

void layoutLabelShadowed(std::string_view t, const Color& fill, const Color& shadow, std::string_view face) {
    if (!face.empty()) pushFont(face);
    ImVec2 p = layOutText(t);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const char* b = t.data();
    const char* e = t.data() + t.size();
    dl->AddText(p, toU32(shadow), b, e);
    dl->AddText(ImVec2(p.x - 1, p.y - 1), toU32(fill), b, e);
    if (!face.empty()) popFont();
}

bool toggle(std::string_view label, bool& value) {
    beforeItem();
    bool changed = ImGui::Checkbox(cstr(label), &value);
    recordLastItem(label);
    return changed;
}

bool textArea(std::string_view id, std::string& text, float width, bool* edited, bool* left) {
    beforeItem();
    ImGui::SetNextItemWidth(width);
    static std::string label;
    label.assign("##");
    label.append(id.data(), id.size());
    bool changed = ImGui::InputText(label.c_str(), &text);
    recordLastItem(id);
    // A pasted line break ends the edit as Enter does, and never stays in the text.
    if (text.find('\n') != std::string::npos) {
        std::erase(text, '\n');
        std::erase(text, '\r');
        ImGui::ClearActiveID();
        changed = true;
    }
    if (edited) *edited = changed;
    if (left) *left = ImGui::IsItemDeactivated();
    return ImGui::IsItemActive();
}

int selectionGrid(std::string_view id, const std::string* items, int count, int selected, int columns) {
    beforeItem();
    ImGui::PushID(cstr(id));
    ImGui::BeginGroup();
    if (columns < 1) columns = 1;
    for (int i = 0; i < count; ++i) {
        if (i % columns) ImGui::SameLine();
        ImGui::PushID(i); // ids by index: the items' texts may come from outside
        bool on = i == selected;
        if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(items[i].c_str())) selected = i;
        if (on) ImGui::PopStyleColor();
        recordLastItem(items[i]);
        ImGui::PopID();
    }
    ImGui::EndGroup();
    ImGui::PopID();
    return selected;
}

GuiRect lastRect() {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    return GuiRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

int mouseButtonsPressedOverLast() {
    GuiRect r = lastRect();
    ImVec2 m = ImGui::GetIO().MousePos;
    if (!r.contains(Vec2(m.x, m.y))) return 0;
    int n = 0;
    for (int b = 0; b < 3; ++b)
        n += ImGui::IsMouseClicked(b) ? 1 : 0;
    return n;
}

Vec2 mousePosition() {
    ImVec2 m = ImGui::GetIO().MousePos;
    return Vec2(m.x, m.y);
}

} // namespace gui

void GuiBehaviour::OnEnable() {
    st().behaviours.push_back(this);
}

void GuiBehaviour::OnDisable() {
    auto& v = st().behaviours;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void GuiSystem::render() {
    GuiState& s = st();
    if (!s.initialised) return;
    if (s.behaviours.empty()) {
        s.recordedCount = 0; // nothing drawn: no widget is there to click
        return;
    }
    Gui::beginFrame(Time::unscaledDeltaTime());
    // A behaviour may disable itself or another while drawing: walk a copy.
    s.drawing.assign(s.behaviours.begin(), s.behaviours.end());
    for (GuiBehaviour* b : s.drawing)
        if (std::find(s.behaviours.begin(), s.behaviours.end(), b) != s.behaviours.end()) b->OnGUI();
    Gui::endFrame();
}

void GuiSystem::shutdown() {
    st().behaviours.clear();
    Gui::shutdown();
}

} // namespace engine
