// RunEdit::BaseWindow: the base of the level editor's floating windows (explorers, dialogs, the log window,
// the coin settings). One class-wide list holds every window made; each has a title bar to drag it by, a
// 20 x 20 close button and a position kept on the screen when it opens. Windows are made once per type
// and reused (GetWindow), and reach the editor through the handle they were got with. Closing is queued on
// the editor's pending GUI operations, so a window never disappears in the middle of a GUI pass.
//
//   class TileExplorer : public RunEdit::BaseWindow {
//   public:
//       TileExplorer() { m_WindowName = "Tiles"; m_WindowRect = {...}; UpdateCloseButtonRect(); }
//       void _DrawWindow(int index) override { BaseWindow::_DrawWindow(index); ... }
//   };
//   RunEdit::BaseWindow::GetWindow<TileExplorer>(editorHandle)->Open();
#pragma once

#include "editor/re_editor_context.h"

#include "engine/core/math.h"
#include "engine/gui/gui.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RunEdit {

class BaseWindow : public std::enable_shared_from_this<BaseWindow> {
public:
    static constexpr int CloseButtonWidth = 20;
    static constexpr int CloseButtonHeight = 20;

    BaseWindow() = default;
    virtual ~BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    virtual void _DrawWindow(int index);
    virtual void Open();
    virtual void OnScreenSizeChanged() {}
    virtual void OnRequiresRefresh() {}

    void UpdateCloseButtonRect();
    // Draws the window, when open, as GUI window number id; a drag moves m_WindowRect.
    void Draw(int id);
    void _Close();
    bool IsOpen() const { return m_IsOpen; }
    const engine::GuiRect& WindowRect() const { return m_WindowRect; }
    void SetWindowRect(const engine::GuiRect& r) { m_WindowRect = r; }
    const std::string& WindowName() const { return m_WindowName; }

    // The first window of type T, made (and listed) when there is none; it reaches the editor through
    // the handle it was last got with.
    template <typename T> static std::shared_ptr<T> GetWindow(REEditorHandle editor) {
        std::shared_ptr<T> t = GetWindow<T>();
        static_cast<BaseWindow&>(*t).m_Editor = std::move(editor);
        return t;
    }
    // The same, keeping the editor it has (none for a new one).
    template <typename T> static std::shared_ptr<T> GetWindow() {
        if (m_Windows)
            for (const auto& w : *m_Windows)
                if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
        auto t = std::make_shared<T>();
        Register(t);
        return t;
    }
    static void DrawAllWindows();
    static void ReportResolutionChange();
    static void ReportRefreshRequired();
    static void DestroyAllWindows();
    static void RemoveWindowFromList(const std::shared_ptr<BaseWindow>& window);
    static size_t WindowCount() { return m_Windows ? m_Windows->size() : 0; }

    // Runs op at the start of the next update (at once without an editor).
    void Queue(std::function<void()> op) const;
    std::shared_ptr<REEditorContext> Editor() const { return m_Editor.lock(); }

protected:
    REEditorHandle m_Editor;
    std::string m_WindowName;
    engine::Vec2 m_CurrentMousePos{0, 0};
    engine::Vec2 m_ScrollVector{0, 0};
    engine::GuiRect m_ScrollViewRect;
    engine::GuiRect m_WindowRect;
    engine::GuiRect m_DragAreaRect;
    engine::GuiRect m_CloseButtonRect;
    bool m_IsOpen = false;

private:
    static void Register(std::shared_ptr<BaseWindow> window);
    static inline std::unique_ptr<std::vector<std::shared_ptr<BaseWindow>>> m_Windows;
};

} // namespace RunEdit
