/*
 * Draws two searchable list windows, one over segments and one over tiles, from the editor's
 * master list or from a list of matches. Drawing itself changes little: a new search text, a
 * picked row and the buttons put work in the window's queue, and that work looks up its window,
 * record and editor again through weak pointers before acting. Open must fetch the master list
 * first, since without it only the base window is drawn. Deletions go to REDataStore, whose
 * response then removes the selected entry from the matches.
 */
#include "editor/re_explorer_windows.h"

#include "editor/re_data_store.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/core/app.h"
#include "engine/gui/gui.h"

#include <algorithm>

namespace RunEdit {

namespace {

// Room below an explorer's list for its buttons.
constexpr float BUTTON_ROWS_HEIGHT = -64;

// Places the window at the bottom of the screen, directly right of the toolbox: a screen 1080 high
// and an explorer 400 high give y = 680. The drag area is relative to the window, hence its origin
// at 0, 0.
void explorerGeometry(engine::GuiRect& window, engine::GuiRect& drag) {
    const float H = static_cast<float>(engine::App::screenHeight());
    window = engine::GuiRect{RESettings::ToolboxScreenWidth(), H - RESettings::ExplorerHeight,
                             RESettings::ExplorerScreenWidth(), RESettings::ExplorerHeight};
    drag = engine::GuiRect{0, 0, window.width - 25, 28}; // the close button keeps its corner
}

// A label that shows heavy when picked.
void entryLabel(const std::string& text, bool picked) {
    if (picked)
        REUtility::Label(text, RESettings::LabelSelectedStyle());
    else
        REUtility::Label(text);
}

// Queued work holds the window weakly: a test run discards every window before it runs.
std::weak_ptr<BaseWindow> weakSelf(BaseWindow* w) {
    // Empty unless a shared_ptr already owns the window, so it is of no use in a constructor;
    // queued work that gets an empty pointer does nothing.
    return w->weak_from_this();
}

// The search row: a changed text takes effect at the start of the next frame, when the list of matches
// (exact, letter case included, in master-list order) is made again; an emptied text keeps the last list.
template <typename W, typename Master, typename NameOf>
void drawSearchRow(W* window, const char* id, Master master, NameOf nameOf) {
    engine::gui::beginHorizontal();
    REUtility::Label("Search:");
    // Outside an edit the applied term wins, so a term set from elsewhere shows up in the field.
    // During an edit the typed text must be left alone.
    if (window->m_TypedSearch != window->m_SearchTerm && !engine::Gui::editingText())
        window->m_TypedSearch = window->m_SearchTerm;
    engine::gui::textArea(id, window->m_TypedSearch, 200);
    engine::gui::endHorizontal();
    if (window->m_TypedSearch == window->m_SearchTerm) return;
    // The text is captured by value because the field can change before this runs. The master list
    // is asked for only then, so a pointer replaced in the meantime is not used.
    window->Queue([self = weakSelf(window), typed = window->m_TypedSearch, master, nameOf] {
        auto w = self.lock();
        if (!w) return;
        W& me = *static_cast<W*>(w.get());
        me.m_SearchTerm = typed;
        // The term is already stored here, so an emptied text makes the window show the master
        // list again although the old matches stay in m_SearchList.
        if (typed.empty() || !master(me)) return;
        me.m_SearchList.clear();
        // The text may stand anywhere in the name: "Bri" keeps "Bridge" and "OldBridge" but not
        // "bridge". The result is a snapshot holding its own shared pointers; it does not follow
        // later changes of the master list.
        for (const auto& entry : *master(me))
            if (nameOf(*entry).find(typed) != std::string::npos) me.m_SearchList.push_back(entry);
    });
}

// Moves a rectangle into the window's own coordinates, size unchanged: a list at 310, 700 in a
// window at 300, 680 becomes 10, 20.
engine::GuiRect toWindow(engine::GuiRect r, const engine::GuiRect& window) {
    r.x -= window.x;
    r.y -= window.y;
    return r;
}

} // namespace

// --- Segment explorer ----------------------------------------------------------------------------------

SegmentExplorerWindow::SegmentExplorerWindow() {
    m_WindowName = "Segment Explorer";
    explorerGeometry(m_WindowRect, m_DragAreaRect);
    UpdateCloseButtonRect();
    // The handler captures a bare this, so the subscription must not outlive the window; the
    // member connection holds it.
    m_DeleteConnection = REDataStore::Instance().OnDeleteResponse.connect(
        [this](const std::string& name, bool isTile) { OnDeleteResponse(name, isTile); });
}

// Starts without a selection and takes the list's address anew. With no editor the pointer stays
// null, which _DrawWindow checks. The search term is kept from the last time.
void SegmentExplorerWindow::Open() {
    m_SelectedSegment.reset();
    m_CachedMasterSegments = nullptr;
    if (auto editor = Editor()) m_CachedMasterSegments = &editor->GetMasterSegmentList();
    BaseWindow::Open();
}

// Same reset as in Open for a window that may already be showing; the search text and its matches
// are left as they are.
void SegmentExplorerWindow::OnRequiresRefresh() {
    m_SelectedSegment.reset();
    m_CachedMasterSegments = nullptr;
    if (auto editor = Editor()) m_CachedMasterSegments = &editor->GetMasterSegmentList();
}

// Compares the record name, which is what Delete was given, and not the hierarchy name shown in
// the rows. The erase goes by pointer, and an entry that is not among the matches changes nothing.
void SegmentExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    if (isTile || !m_SelectedSegment || m_SelectedSegment->m_Name != name) return;
    std::erase(m_SearchList, m_SelectedSegment);
}

void SegmentExplorerWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    auto editor = Editor();
    if (!editor || !m_CachedMasterSegments) return;
    drawSearchRow(
        this, "SegmentSearch", [](SegmentExplorerWindow& w) { return w.m_CachedMasterSegments; },
        [](RESegmentInstance& seg) { return seg._GetHeirarchyName(); });
    // A reference, not a copy, so the loop below must not alter either list; rebuilding the
    // matches and deleting both go through Queue.
    const auto& shown = m_SearchTerm.empty() ? *m_CachedMasterSegments : m_SearchList;
    engine::gui::beginScrollView("SegmentList", m_ScrollVector, BUTTON_ROWS_HEIGHT);
    // Mouse position and list rectangle are copied now because the pick runs later. The rectangle
    // was measured at the end of the previous drawing, as this one has not laid out the list yet.
    const engine::Vec2 pressAt = m_CurrentMousePos;
    const engine::GuiRect listRect = m_ScrollViewRect;
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::shared_ptr<RESegmentInstance>& s = shown[i];
        std::weak_ptr<RESegmentInstance> weak = s;
        // Uses this only to reach Queue; the queued part finds the window through self. If the
        // segment is gone by then, weak.lock() gives null and the selection is cleared.
        auto pick = [this, self = weakSelf(this), weak, pressAt, listRect] {
            Queue([self, weak, pressAt, listRect] {
                // A row scrolled out of sight is not picked.
                if (auto w = self.lock(); w && listRect.contains(pressAt))
                    static_cast<SegmentExplorerWindow*>(w.get())->m_SelectedSegment = weak.lock();
            });
        };
        engine::gui::beginHorizontal();
        bool test = s->m_ShouldTest;
        // The rows share the same caption, so the index is added to make each toggle's text
        // different.
        engine::gui::toggle(" Test##" + std::to_string(i), test);
        if (test != s->m_ShouldTest) s->SetShouldTest(test);
        // Looks at the widget drawn last, so it has to follow the toggle directly; the second call
        // after the label lets a press on either one pick the row.
        REUtility::CheckLastGUIObjectMouseDown(pick);
        entryLabel(s->_GetHeirarchyName(), s == m_SelectedSegment);
        REUtility::CheckLastGUIObjectMouseDown(pick);
        engine::gui::endHorizontal();
    }
    engine::gui::endScrollView();
    // Must come right after endScrollView, while lastRect still means the list. The next drawing
    // uses it to judge presses.
    m_ScrollViewRect = toWindow(engine::gui::lastRect(), m_WindowRect);

    if (engine::gui::layoutButton("Add To Workspace") && m_SelectedSegment) {
        std::weak_ptr<RESegmentInstance> weak = m_SelectedSegment;
        Queue([weak, handle = m_Editor] {
            if (auto s = weak.lock())
                if (auto e = handle.lock()) e->AddToWorkspace(s);
        });
    }
    if (REUtility::Button("Delete", RESettings::ButtonRedStyle()) && m_SelectedSegment) {
        // The name is copied, so the request goes out even if the segment object disappears before
        // the queue runs.
        std::string name = m_SelectedSegment->m_Name;
        Queue([name] { REDataStore::Instance().Delete(name, false); });
    }
}

// --- Tile explorer -------------------------------------------------------------------------------------

TileExplorerWindow::TileExplorerWindow() {
    m_WindowName = "Tile Explorer";
    explorerGeometry(m_WindowRect, m_DragAreaRect);
    UpdateCloseButtonRect();
    m_DeleteConnection = REDataStore::Instance().OnDeleteResponse.connect(
        [this](const std::string& name, bool isTile) { OnDeleteResponse(name, isTile); });
}

void TileExplorerWindow::Open() {
    m_SelectedTile.reset();
    m_CachedMasterTiles = nullptr;
    if (auto editor = Editor()) m_CachedMasterTiles = &editor->GetMasterTileList();
    BaseWindow::Open();
}

// Mirror of the segment window's handler: the isTile flag matters because a segment and a tile
// could carry the same name.
void TileExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    if (!isTile || !m_SelectedTile || m_SelectedTile->Name != name) return;
    std::erase(m_SearchList, m_SelectedTile);
}

void TileExplorerWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    auto editor = Editor();
    if (!editor || !m_CachedMasterTiles) return;
    drawSearchRow(
        this, "TileSearch", [](TileExplorerWindow& w) { return w.m_CachedMasterTiles; },
        [](const RETileData& tile) { return tile.Name; });
    const auto& shown = m_SearchTerm.empty() ? *m_CachedMasterTiles : m_SearchList;
    engine::gui::beginScrollView("TileList", m_ScrollVector, BUTTON_ROWS_HEIGHT);
    const engine::Vec2 pressAt = m_CurrentMousePos;
    const engine::GuiRect listRect = m_ScrollViewRect;
    for (const auto& t : shown) {
        std::weak_ptr<RETileData> weak = t;
        entryLabel(t->Name, t == m_SelectedTile);
        // Same delayed pick as in the segment list, but the label is the row's only widget, so one
        // check is enough.
        REUtility::CheckLastGUIObjectMouseDown([this, self = weakSelf(this), weak, pressAt, listRect] {
            Queue([self, weak, pressAt, listRect] {
                if (auto w = self.lock(); w && listRect.contains(pressAt))
                    static_cast<TileExplorerWindow*>(w.get())->m_SelectedTile = weak.lock();
            });
        });
    }
    engine::gui::endScrollView();
    m_ScrollViewRect = toWindow(engine::gui::lastRect(), m_WindowRect);

    // Shared by the three buttons below. It is weak, so waiting work does not keep a removed tile
    // alive.
    std::weak_ptr<RETileData> picked = m_SelectedTile;
    engine::gui::beginHorizontal();
    if (engine::gui::layoutButton("Add To Workspace") && m_SelectedTile)
        Queue([picked, handle = m_Editor] {
            if (auto t = picked.lock())
                if (auto e = handle.lock()) e->AddToWorkspace(t);
        });
    if (engine::gui::layoutButton("Add To Segment") && m_SelectedTile)
        Queue([picked, handle = m_Editor] {
            if (auto t = picked.lock())
                if (auto e = handle.lock()) e->AddToSegment(t);
        });
    engine::gui::endHorizontal();
    if (REUtility::Button("Delete", RESettings::ButtonRedStyle()) && m_SelectedTile)
        Queue([picked, handle = m_Editor] {
            // The check for users runs here and not at the button press, so it sees the segments
            // as they are just before the delete request.
            auto t = picked.lock();
            auto m = handle.lock();
            if (!t || !m) return;
            // The game refuses a test file whose segments name a missing tile: a tile in use stays.
            std::string users = m->SegmentsUsingTile(t);
            if (!users.empty()) {
                m->Warn("Tile '" + t->Name + "' is used by " + users + "; it was not deleted");
                return;
            }
            REDataStore::Instance().Delete(t->Name, true);
        });
}

} // namespace RunEdit
