// The editor's camera, global keys and desktop panels (toolbox, hierarchy, poly-count warning and the
// inspector of the selection) as the controller runs and draws them.
#include "editor/base_window.h"
#include "editor/re_dialogs.h"
#include "editor/re_explorer_windows.h"
#include "editor/re_main.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"
#include "foundation/zx_debug.h"
#include "track/camera/smooth_follow.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cstdio>

using engine::Input;
using engine::Key;

// Sets up the follow rig: csSmoothFollow on the main camera chases a separate "Camera Target"
// object, and the editor moves that object. Without a main camera it returns before any reference
// is filled, which is why UpdateCamera tests each one before using it.
void REMain::InitCameraSettings() {
    ZXDebug::Log("InitCameraSettings");
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::warning("Editor: the scene has no main camera");
        return;
    }
    m_MainCamera = camera;
    m_SmoothFollowCamera = camera->gameObject()->addComponent<csSmoothFollow>();
    engine::GameObject* target = engine::GameObject::create("Camera Target");
    m_CameraTarget = target;
    m_SmoothFollowCamera->target = target->transform();
    m_SmoothFollowCamera->MaxDistance = 100;
    m_SmoothFollowCamera->rotationDamping = RESettings::CameraRotationDamping;
    m_SmoothFollowCamera->heightDamping = RESettings::CameraHeightDamping;
    m_SmoothFollowCamera->distanceDamping = RESettings::CameraDistanceDamping;
    m_SmoothFollowCamera->height = RESettings::CameraDefaultHeight;
    m_SmoothFollowCamera->TargetDistance = RESettings::CameraDefaultDistance;
    // These are factors, not distances: UpdateCamera multiplies the defaults by them, so 1
    // reproduces the height and distance set just above.
    m_CameraZoom = 1;
    m_CameraHeight = 1;
}

// Sets only the goal; UpdateCamera glides the target towards it. While anything is selected, the
// next UpdateCamera replaces this goal with the selection's mean position, so the call lasts only
// with an empty selection.
void REMain::SetCameraTarget(engine::Vec3 position) {
    m_CameraTargetTargetPosition = position;
}

void REMain::UpdateCamera(float dt) {
    // 1. The goal: the selection's (mean) world position; with nothing selected it stays.
    if (!m_SelectedHierarchyObjects.empty()) {
        engine::Vec3 sum(0, 0, 0);
        for (const auto& o : m_SelectedHierarchyObjects)
            sum += o->_GetWorldPosition();
        // Objects at x = 0 and x = 80 give a goal of x = 40. The emptiness test above also keeps
        // this from dividing by zero.
        m_CameraTargetTargetPosition = sum / static_cast<float>(m_SelectedHierarchyObjects.size());
    }
    // 2. The target glides there.
    const float f = std::min(1.0f, dt * 10);
    // Closes the fraction f of the remaining gap: at dt = 0.02 f is 0.2, so a gap of 10 shrinks to
    // 8. From dt = 0.1 upwards f is capped at 1 and the target lands on the goal; uncapped, a long
    // frame would overshoot it.
    m_CameraTargetPosition += (m_CameraTargetTargetPosition - m_CameraTargetPosition) * f;
    engine::GameObject* target = m_CameraTarget.get();
    if (target) target->transform()->setPosition(m_CameraTargetPosition);

    // The keys are a text field's while one is being edited.
    const bool keys = !engine::Gui::editingText();
    // 3. Orbit.
    if (target && keys) {
        // The arrows turn the target object, not the camera itself. Left and Right held together
        // cancel out.
        if (Input::getKey(Key::Left))
            target->transform()->rotate(engine::Vec3(0, RESettings::CameraRotationSpeed * dt, 0));
        if (Input::getKey(Key::Right))
            target->transform()->rotate(engine::Vec3(0, -RESettings::CameraRotationSpeed * dt, 0));
    }
    // 4. Zoom input.
    float a = 0;
    // a is the signed change for this frame: negative shrinks the factors, positive grows them,
    // and Up with Down gives 0.
    if (keys && Input::getKey(Key::Up)) a = -dt;
    if (keys && Input::getKey(Key::Down)) a = a + dt;
    // The wheel counts only away from the GUI, so scrolling over a panel does not zoom as well.
    // Unlike the arrows it is not multiplied by dt, and it still works while a text field is being
    // edited.
    if (!HasInteractedWithGUILastFrame && !engine::Gui::pointerOverPanel())
        a = a + Input::mouseScrollDelta().y * -0.00003f * RESettings::CameraZoomSpeed;
    // 5-7. With Ctrl the arrows and the wheel raise the camera only.
    if (!REUtility::CommandControlHeld()) m_CameraZoom = m_CameraZoom + a * std::max(m_CameraZoom, 0.1f);
    // The step is proportional to the current value: with a = 0.01 a height of 2 becomes 2.02. The
    // 0.1 minimum lets a tiny value recover at a fair pace: 0.05 becomes 0.051, not 0.0505.
    m_CameraHeight = m_CameraHeight + a * std::max(m_CameraHeight, 0.1f);
    // A long frame can push a factor below zero: 1 with a = -1.5 gives -0.5, which becomes 0.01
    // here.
    m_CameraZoom = std::max(m_CameraZoom, 0.01f);
    m_CameraHeight = std::max(m_CameraHeight, 0.01f);
    // 8.
    if (csSmoothFollow* follow = m_SmoothFollowCamera.get()) {
        // Written on every update, so a height or TargetDistance set on the follow component
        // elsewhere is overwritten; change the factors instead.
        follow->height = m_CameraHeight * RESettings::CameraDefaultHeight;
        follow->TargetDistance = m_CameraZoom * RESettings::CameraDefaultDistance;
    }
    // 9. Projection.
    if (engine::Camera* camera = m_MainCamera.get(); camera && keys) {
        // If both keys go down in the same frame, O wins because it is tested last.
        if (Input::getKeyDown(Key::P)) camera->orthographic = false;
        if (Input::getKeyDown(Key::O)) camera->orthographic = true;
    }
}

// Held keys change values at 0.2 per second whatever the frame rate: at dt = 0.02 one frame adds
// 0.004. Backspace is tested after the two step keys, so the reset wins when they are held
// together.
void REMain::UpdateGrid(float dt) {
    if (engine::Gui::editingText()) return; // the keys are the field's while it is being edited
    if (Input::getKey(Key::Minus)) RESettings::SetGridstep(RESettings::Gridstep - 0.2f * dt);
    if (Input::getKey(Key::Equals)) RESettings::SetGridstep(RESettings::Gridstep + 0.2f * dt);
    if (Input::getKey(Key::Backspace)) RESettings::SetGridstep(RESettings::GridStepDefault);
    // The speed is held between 0.3 and 0.7, so crossing the whole range takes two seconds of
    // holding a key.
    if (Input::getKey(Key::Comma)) TestingSpeed = std::max(0.3f, TestingSpeed - 0.2f * dt);
    if (Input::getKey(Key::Period)) TestingSpeed = std::min(0.7f, TestingSpeed + 0.2f * dt);
}

// --- Panels --------------------------------------------------------------------------------------------

bool REMain::DrawToolbox() {
    using namespace RunEdit;
    const float H = static_cast<float>(engine::App::screenHeight());
    const engine::GuiRect area{0, 0, RESettings::ToolboxScreenWidth(), H};
    engine::gui::beginArea(area, "Toolbox");
    // Every button fills the strip; a label still too wide for it is drawn smaller, never cut.
    auto button = [](std::string_view label) { return engine::gui::layoutButton(label, -1); };
    if (button("New Seg.")) BaseWindow::GetWindow<CreateSegmentDialog>(EditorHandle())->Open();
    if (button("New Tile")) {
        // The empty reference means that no segment is named to receive the new tile.
        OpenCreateTileDialog({});
    }
    engine::gui::space(24);
    if (button("Save")) Save(LevelDataFileName, true);
    if (button("Load")) Load(TempFileName);
    engine::gui::space(24);
    if (button("Coin Sett.")) BaseWindow::GetWindow<GlobalCoinSettingsWindow>(EditorHandle())->Open();
    engine::gui::space(24);
    if (button("Segments")) BaseWindow::GetWindow<SegmentExplorerWindow>(EditorHandle())->Open();
    if (button("Tiles")) OpenTileExplorer();
    engine::gui::space(24);
    // Queued rather than called, so the test starts at the beginning of the next update and not
    // while this area is still open.
    if (button("Test")) PendingGUIOperations.push_back([this] { StartTest(); });
    engine::gui::space(24);
    if (button("Logs")) OpenLogWindow();
    engine::gui::endArea();
    // Tests the whole strip, gaps included, so the wheel is blocked between the buttons too.
    return area.contains(engine::gui::mousePosition());
}

bool REMain::DrawHierarchy() {
    const float W = static_cast<float>(engine::App::screenWidth());
    const float H = static_cast<float>(engine::App::screenHeight());
    // The header has an area of its own above the scroll view, so it stays in place while the list
    // scrolls.
    engine::gui::beginArea(engine::GuiRect{W - RESettings::HierarchyScreenWidth(), 0,
                                           RESettings::HierarchyScreenWidth(),
                                           RESettings::WindowHeaderHeight},
                           "HierarchyHeader");
    REUtility::Label("Workspace", RESettings::LabelSelectedStyle());
    engine::gui::endArea();
    engine::gui::beginArea(engine::GuiRect{W - RESettings::HierarchyScreenWidth(),
                                           RESettings::WindowHeaderHeight, RESettings::HierarchyScreenWidth(),
                                           H - RESettings::WindowHeaderHeight},
                           "Hierarchy");
    engine::gui::beginScrollView("HierarchyScroll", m_WorkspaceHierarchyScrollVector);
    if (!m_WorkspaceSegments.empty() || !m_WorkspaceTiles.empty()) {
        for (const auto& s : m_WorkspaceSegments)
            s->_DrawGUIInHierarchy(0);
        for (const auto& t : m_WorkspaceTiles) {
            // A tile listed directly in the workspace stands outside any segment, so a parent left
            // on it is cleared before it is drawn.
            t->CurrentParent = nullptr;
            t->_DrawGUIInHierarchy(0);
        }
    } else {
        REUtility::Label(
            "Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so.");
    }
    engine::gui::endScrollView();
    engine::gui::endArea();
    return engine::GuiRect{W - RESettings::HierarchyScreenWidth(), 0, RESettings::HierarchyScreenWidth(), H}
        .contains(engine::gui::mousePosition());
}

// Recomputes m_PolyWarning on each draw from the master segments, so a segment outside the
// workspace can raise the warning too. The area is opened by the first segment over the limit;
// with none, nothing is drawn.
void REMain::DrawPolyCountWarning() {
    m_PolyWarning = false;
    bool any = false;
    for (const auto& s : m_MasterSegments) {
        if (s->m_MaxPolyCount <= RESettings::PolyCountWarning) continue;
        m_PolyWarning = true;
        if (!any) {
            any = true;
            engine::gui::beginArea(engine::GuiRect{RESettings::ToolboxScreenWidth() + 8, 8, 420, 200},
                                   "PolyWarning", false);
            REUtility::Label("####### Poly counts high on following segments ####### ",
                             engine::Color::white());
        }
        // Both limits are exclusive: a count equal to PolyCountWarning is not listed, and one
        // equal to PolyCountError is still yellow, not red.
        const engine::Color colour = s->m_MaxPolyCount > RESettings::PolyCountError
                                         ? engine::Color(1, 0, 0, 1)
                                         : engine::Color(1, 0.92f, 0.016f, 1);
        REUtility::Label("'" + s->m_Name + "' Sequential Poly Count: " + std::to_string(s->m_MaxPolyCount),
                         colour);
    }
    // Closes the area only if the loop opened it, to keep begin and end calls paired.
    if (any) engine::gui::endArea();
}

void REMain::DrawInspectorWindow(const std::shared_ptr<REBaseInstance>& object) {
    if (!object) return;
    // The flag is only raised here, never cleared, so an untouched inspector cannot erase an
    // interaction noted elsewhere.
    if (object->_DrawInspectorWindow()) HasInteractedWithGUILastFrame = true;
}

void REMain::DrawEditingPanels() {
    bool overPanel = DrawToolbox();
    // The |= evaluates its right side in every case; a short-circuiting || would leave the
    // hierarchy undrawn while the pointer is over the toolbox.
    overPanel |= DrawHierarchy();
    DrawPolyCountWarning();
    // One inspector at a time: the one selected last.
    if (!m_SelectedHierarchyObjects.empty()) DrawInspectorWindow(m_SelectedHierarchyObjects.back());
    RunEdit::BaseWindow::DrawAllWindows();
    // UpdateCamera reads this flag to decide whether the wheel may zoom.
    if (overPanel) HasInteractedWithGUILastFrame = true;
}
