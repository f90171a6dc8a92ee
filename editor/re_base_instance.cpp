/*
 * Draws the hierarchy row and inspector frame that editor objects share, and turns presses on them
 * into queued selection changes. BeginInspector and EndInspector must be paired around the
 * inspector's contents, with the same body rectangle. The editor is looked up through the virtual
 * EditorHandle, so a derived class can answer with its parent's.
 */
#include "editor/re_base_instance.h"

#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/core/app.h"
#include "engine/gui/gui.h"

void REBaseInstance::_DrawInspectorHeader(const std::string& inspectorName) {
    // The header sits right above the body, as wide as it.
    const engine::GuiRect body = InspectorBodyRect();
    // With a body at y = 420 and a header 20 high, the bar starts at y = 400.
    const engine::GuiRect bar{body.x, body.y - RESettings::WindowHeaderHeight, body.width,
                              RESettings::WindowHeaderHeight};
    engine::gui::beginArea(bar, "InspectorHeader");
    engine::gui::beginHorizontal();
    REUtility::Label(inspectorName, RESettings::LabelSelectedStyle());
    if (engine::gui::layoutButton("_", 24)) {
        std::weak_ptr<REBaseInstance> self = weak_from_this();
        // The operation holds weak handles to both object and editor, and does nothing if either
        // is gone when it runs.
        if (auto editor = Editor())
            editor->QueueGUIOperation([self, weak = EditorHandle()] {
                if (auto o = self.lock())
                    if (auto e = weak.lock()) e->UnselectObjectIfSelected(o);
            });
    }
    engine::gui::endHorizontal();
    engine::gui::endArea();
}

void REBaseInstance::_OnClickedInHeirarchy() {
    std::weak_ptr<REBaseInstance> self = weak_from_this();
    if (auto editor = Editor())
        editor->QueueGUIOperation([self, weak = EditorHandle()] {
            if (auto o = self.lock())
                if (auto e = weak.lock()) e->SetSelectedHeirarchyObject(o);
        });
}

bool REBaseInstance::_IsSelectedInHierarchy() {
    auto editor = Editor();
    // shared_from_this needs the object to be owned by a shared_ptr already.
    return editor && editor->IsObjectSelected(shared_from_this());
}

// On a 1280 x 720 screen, with a hierarchy 200 wide, an inspector 300 x 320 and a header of 20,
// the body is 300 x 300 at (780, 420).
engine::GuiRect REBaseInstance::InspectorBodyRect() {
    const float W = static_cast<float>(engine::App::screenWidth());
    const float H = static_cast<float>(engine::App::screenHeight());
    const float bodyHeight = RESettings::InspectorHeight - RESettings::WindowHeaderHeight;
    return engine::GuiRect{W - (RESettings::HierarchyScreenWidth() + RESettings::InspectorScreenWidth()),
                           H - bodyHeight, RESettings::InspectorScreenWidth(), bodyHeight};
}

REEditorHandle REBaseInstance::GivenOrParentsEditor(const REBaseInstance* parent) const {
    const REEditorHandle none;
    // Ownership is compared because an expired handle still differs from one never set, whereas
    // lock() returns null for both.
    const bool given = m_Editor.owner_before(none) || none.owner_before(m_Editor);
    if (given || !parent) return m_Editor;
    return parent->EditorHandle();
}

void REBaseInstance::Queue(std::function<void()> op) const {
    if (auto editor = Editor())
        editor->QueueGUIOperation(std::move(op));
    else if (op)
        op();
}

void REBaseInstance::DrawHierarchyRow(int level, bool expandable) {
    engine::gui::beginHorizontal();
    engine::gui::space(static_cast<float>(level) * RESettings::HeirarchyTabSize);
    // The test of expandable comes first, so a row that cannot expand lays out no button.
    if (expandable && engine::gui::layoutButton(_Expanded ? "-" : "+", 20, 20)) _Expanded = !_Expanded;
    const std::string name = _GetHeirarchyName();
    if (_Selected)
        REUtility::Label(name, RESettings::LabelSelectedStyle());
    else
        REUtility::Label(name);
    // This must directly follow the label, since it concerns the last GUI object drawn.
    REUtility::CheckLastGUIObjectMouseDown([this] { _OnClickedInHeirarchy(); });
    engine::gui::endHorizontal();
}

void REBaseInstance::BeginInspector(const std::string& title, const engine::GuiRect& body) {
    _DrawInspectorHeader(title);
    engine::gui::beginArea(body, title);
    engine::gui::beginScrollView(title + "Scroll", _InspectorScrollVector);
}

bool REBaseInstance::EndInspector(const engine::GuiRect& body) {
    // Closes in reverse order of BeginInspector: the scroll view lies inside the area.
    engine::gui::endScrollView();
    engine::gui::endArea();
    return body.contains(engine::gui::mousePosition());
}
