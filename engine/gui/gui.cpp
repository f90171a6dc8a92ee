#include "engine/gui/gui.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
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
    ImGui::StyleColorsDark();
    s.initialised = true;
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
    if (s.renderer) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    }
    ImGui::NewFrame();
    s.inFrame = true;
}

void Gui::endFrame() {
    GuiState& s = st();
    if (!s.inFrame) return;
    if (ImGui::GetCurrentContext()->CurrentWindowStack.Size > 1) ImGui::End(); // the canvas
    ImGui::Render();
    s.inFrame = false;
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
    if (st().initialised && key >= 0 && key < 512) ImGui::GetIO().KeysDown[key] = down;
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

namespace gui {

bool button(const GuiRect& r, std::string_view label) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    std::string l(label);
    return ImGui::Button(l.c_str(), ImVec2(r.width, r.height));
}

void label(const GuiRect& r, std::string_view t) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::PushTextWrapPos(r.x + r.width);
    ImGui::TextUnformatted(t.data(), t.data() + t.size());
    ImGui::PopTextWrapPos();
}

float slider(const GuiRect& r, std::string_view id, float value, float min, float max) {
    ensureCanvas();
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    ImGui::SetNextItemWidth(r.width);
    std::string l = "##" + std::string(id);
    ImGui::SliderFloat(l.c_str(), &value, min, max, "%.2f");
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
    if (!s.initialised || s.behaviours.empty()) return;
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
