/*
 * Draws the listed windows and keeps their rectangles, title bars and close buttons.
 * DrawAllWindows walks the shared list, Draw passes an open window's rectangle to the GUI and
 * stores the one it returns, and _DrawWindow adds the frame parts. The first Register creates the
 * list and DestroyAllWindows drops it, so the static walkers accept a null list.
 */
#include "editor/base_window.h"

#include "editor/re_settings.h"

#include "engine/core/app.h"

namespace RunEdit {

// Locking keeps the editor alive for the call. Without an editor op runs on the caller's stack,
// before Queue returns.
void BaseWindow::Queue(std::function<void()> op) const {
    if (auto editor = m_Editor.lock())
        editor->QueueGUIOperation(std::move(op));
    else if (op)
        op();
}

void BaseWindow::Register(std::shared_ptr<BaseWindow> window) {
    if (!m_Windows) m_Windows = std::make_unique<std::vector<std::shared_ptr<BaseWindow>>>();
    // Appending leaves earlier indices alone; DrawAllWindows uses them as GUI ids.
    m_Windows->push_back(std::move(window));
}

// The result is relative to the window: a width of 300 gives x = 300 - 20 - 5 = 275. Call it again
// after the width changes.
void BaseWindow::UpdateCloseButtonRect() {
    m_CloseButtonRect =
        engine::GuiRect{m_WindowRect.width - CloseButtonWidth - 5, 5, static_cast<float>(CloseButtonWidth),
                        static_cast<float>(CloseButtonHeight)};
}

void BaseWindow::Draw(int id) {
    if (!m_IsOpen) return;
    m_WindowRect = engine::gui::window(id, m_WindowRect, m_WindowName, [this, id] { _DrawWindow(id); });
}

void BaseWindow::_DrawWindow(int) {
    m_DragAreaRect = engine::GuiRect{0, 0, m_WindowRect.width, RESettings::WindowHeaderHeight};
    engine::gui::windowTitleBar(m_DragAreaRect);
    engine::Vec2 mouse = engine::gui::mousePosition();
    m_CurrentMousePos = engine::Vec2(mouse.x - m_WindowRect.x, mouse.y - m_WindowRect.y);
    engine::GuiRect close = m_CloseButtonRect;
    // Shift a copy to screen coordinates; shifting the member would add the window's position
    // again on every draw.
    close.x += m_WindowRect.x;
    close.y += m_WindowRect.y;
    if (engine::gui::button(close, "X")) _Close();
    engine::gui::space(8);
}

void BaseWindow::_Close() {
    // The window stays listed; only its open flag goes, at the start of the next update.
    std::weak_ptr<BaseWindow> self = weak_from_this();
    // The weak handle lets a window destroyed before the operation runs simply be skipped.
    auto close = [self] {
        if (auto w = self.lock()) w->m_IsOpen = false;
    };
    Queue(close);
}

void BaseWindow::Open() {
    m_IsOpen = true;
    const float W = static_cast<float>(engine::App::screenWidth());
    const float H = static_cast<float>(engine::App::screenHeight());
    engine::GuiRect& r = m_WindowRect;
    if (r.x < -r.width) r.x = 0;
    // At screen width 1280, a window 300 wide at x = 1275 passes the 1270 limit and moves to 980.
    if (r.x >= W - 10) r.x = W - r.width;
    if (r.y < 0) r.y = 0;
    if (r.y >= H - 10) r.y = H - r.height;
}

void BaseWindow::DrawAllWindows() {
    if (!m_Windows) return;
    // A window's drawing may queue work but never changes the list: walk it by index all the same.
    for (size_t i = 0; m_Windows && i < m_Windows->size(); ++i) {
        // This copy keeps the window alive through its own Draw, even if the list lets go of it.
        std::shared_ptr<BaseWindow> w = (*m_Windows)[i];
        w->Draw(static_cast<int>(i));
    }
}

void BaseWindow::ReportResolutionChange() {
    if (!m_Windows) return;
    for (size_t i = 0; m_Windows && i < m_Windows->size(); ++i)
        (*m_Windows)[i]->OnScreenSizeChanged();
}

void BaseWindow::ReportRefreshRequired() {
    if (!m_Windows) return;
    for (size_t i = 0; m_Windows && i < m_Windows->size(); ++i)
        (*m_Windows)[i]->OnRequiresRefresh();
}

void BaseWindow::DestroyAllWindows() {
    m_Windows.reset();
}

void BaseWindow::RemoveWindowFromList(const std::shared_ptr<BaseWindow>& window) {
    if (!m_Windows) return;
    std::erase(*m_Windows, window);
}

} // namespace RunEdit
