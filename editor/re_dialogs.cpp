/*
 * Draws the editor's small windows and turns input into calls on the editor, REDataStore or
 * RESettings. NameDialog runs the flow its three dialogs share: typing triggers RunDuplicateCheck,
 * the button repeats that check and then calls Act, and an empty answer from Act closes the
 * window. Each dialog's Open sets the starting text before BaseWindow::Open. Editor() can come
 * back empty, so its result is tested before use. The coin window compares its fields with the
 * global settings on every draw and writes back only differences.
 */
#include "editor/re_dialogs.h"

#include "editor/re_data_store.h"
#include "editor/re_obstacle_records.h"
#include "editor/re_segment_instance.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/core/app.h"
#include "engine/gui/gui.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace RunEdit {

namespace {

// Halves the screen size in whole pixels: a screen 1281 wide and a window 300 wide give x = 640 -
// 150 = 490. The drag strip is relative to the window and leaves the rightmost 25 units out.
void centred(engine::GuiRect& window, engine::GuiRect& drag, float width, float height) {
    const int W = engine::App::screenWidth(), H = engine::App::screenHeight();
    window = engine::GuiRect{static_cast<float>(W / 2) - width / 2, static_cast<float>(H / 2) - height / 2,
                             width, height};
    drag = engine::GuiRect{0, 0, width - 25, 28};
}

// Entries are dereferenced, so the list must hold no null pointers. The comparison is exact,
// including case; nameOf bridges the different name fields of segments and tiles.
template <typename List, typename Name>
bool nameInList(const List& list, const std::string& name, Name nameOf) {
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return nameOf(*e) == name; });
}

// Without an editor no name counts as in use. Segments and tiles are checked separately, so one of
// each may share a name.
bool segmentNameInUse(const REEditorContext* editor, const std::string& name) {
    return editor && nameInList(editor->GetMasterSegmentList(), name,
                                [](const RESegmentInstance& s) { return s.m_Name; });
}
bool tileNameInUse(const REEditorContext* editor, const std::string& name) {
    return editor &&
           nameInList(editor->GetMasterTileList(), name, [](const RETileData& t) { return t.Name; });
}

} // namespace

// --- Name dialogs --------------------------------------------------------------------------------------

NameDialog::NameDialog(const char* title, const char* action) : m_Action(action) {
    m_WindowName = title;
    centred(m_WindowRect, m_DragAreaRect, RESettings::DialogWidth, RESettings::DialogHeight);
    UpdateCloseButtonRect();
}

void NameDialog::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    // The field edits a copy, so comparing it with m_Text shows whether the user typed in this
    // draw.
    std::string typed = m_Text;
    engine::gui::textArea(m_WindowName + "Name", typed, m_WindowRect.width - 16);
    if (typed != m_Text) {
        m_Text = typed;
        // The reason belonged to the old name.
        m_Refusal.clear();
        RunDuplicateCheck(m_Text);
    }
    engine::gui::space(20);
    if (m_IsConflicting) REUtility::Label("Name already in use.");
    if (!m_Refusal.empty()) REUtility::Label(m_Refusal);
    if (engine::gui::layoutButton(m_Action)) {
        // Checked again on the click: the lists may have changed since the last keystroke, and a
        // text filled in by Open may not have been checked yet.
        RunDuplicateCheck(m_Text);
        if (!m_IsConflicting) {
            // A refused creation keeps the dialog open with the reason, so the typed name is not lost.
            m_Refusal = Act(m_Text);
            if (m_Refusal.empty()) _Close();
        }
    }
}

CreateSegmentDialog::CreateSegmentDialog() : NameDialog("Create Segment", "Create") {}

void CreateSegmentDialog::Open() {
    auto editor = Editor();
    // Three segments suggest "New Segment 3". After a deletion that name may already exist, which
    // the check on the click catches.
    m_Text = "New Segment " + std::to_string(editor ? editor->GetMasterSegmentList().size() : 0);
    BaseWindow::Open();
}
void CreateSegmentDialog::RunDuplicateCheck(const std::string& name) {
    m_IsConflicting = segmentNameInUse(Editor().get(), name);
}
std::string CreateSegmentDialog::Act(const std::string& name) {
    std::string why;
    // With no editor nothing is created, and the empty answer closes the dialog.
    if (auto editor = Editor()) editor->CreateNewSegmentInWorkspace(name, &why);
    return why;
}

CreateTileDialog::CreateTileDialog() : NameDialog("Create Tile", "Create") {}

void CreateTileDialog::Open() {
    auto editor = Editor();
    m_Text = "New Tile " + std::to_string(editor ? editor->GetMasterTileList().size() : 0);
    BaseWindow::Open();
}
void CreateTileDialog::RunDuplicateCheck(const std::string& name) {
    m_IsConflicting = tileNameInUse(Editor().get(), name);
}
std::string CreateTileDialog::Act(const std::string& name) {
    auto m = Editor();
    if (!m) return {};
    std::string why;
    // A target segment deleted meanwhile is no target: the tile goes to the workspace instead.
    auto segment = SegmentToAddTo.lock();
    // lock() also gives null when no segment was set, which is how a loose tile is asked for.
    if (segment && m->IsInMasterList(segment))
        m->CreateNewTileInSegment(segment, name, &why);
    else
        m->CreateNewTileInWorkspace(name, &why);
    return why;
}

RenameDialog::RenameDialog() : NameDialog("Rename", "Rename") {}

void RenameDialog::Open() {
    // OriginalName and IsTile must be set before this call. Clicking without changing the text is
    // refused while the record is still listed, because its own name counts as in use.
    m_Text = OriginalName;
    BaseWindow::Open();
}
void RenameDialog::RunDuplicateCheck(const std::string& name) {
    m_IsConflicting = IsTile ? tileNameInUse(Editor().get(), name) : segmentNameInUse(Editor().get(), name);
}
std::string RenameDialog::Act(const std::string& name) {
    // The server's answer comes later, so the dialog closes at once; a refusal arrives through
    // OnRequestFailed and the log, not through m_Refusal.
    REDataStore::Instance().Rename(OriginalName, name, IsTile);
    return {};
}

// --- Log window ----------------------------------------------------------------------------------------

DebugLogWindow::DebugLogWindow() {
    m_WindowName = "Logs";
    const float H = static_cast<float>(engine::App::screenHeight());
    // Sits on the bottom edge, right of the toolbox: on a screen 1080 high the top is at 680.
    m_WindowRect =
        engine::GuiRect{RESettings::ToolboxScreenWidth(), H - WindowHeight, WindowWidth, WindowHeight};
    m_DragAreaRect = engine::GuiRect{0, 0, WindowWidth - 25, 28};
    UpdateCloseButtonRect();
}

void DebugLogWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    engine::gui::beginScrollView("LogList", m_ScrollVector);
    // A named empty list lets both branches below yield a reference, so the log is not copied on
    // each draw.
    static const std::deque<RELog> none;
    auto editor = Editor();
    for (const RELog& log : editor ? editor->GetDebugLogs() : none) {
        engine::Color colour = engine::Color::white();
        if (log.LType == RELogType::Warning) colour = engine::Color(1, 0.92f, 0.016f, 1);
        if (log.LType == RELogType::Error || log.LType == RELogType::Exception)
            colour = engine::Color(1, 0, 0, 1);
        REUtility::Label(log.Message, colour); // drawn as text: a logged text is never a format
    }
    engine::gui::endScrollView();
    // Must directly follow endScrollView, whose rectangle it reads. Subtracting the window's
    // corner makes it relative to the window: x 208 in a window at 200 becomes 8.
    engine::GuiRect r = engine::gui::lastRect();
    m_ScrollViewRect = engine::GuiRect{r.x - m_WindowRect.x, r.y - m_WindowRect.y, r.width, r.height};
}

// --- Global coin settings ------------------------------------------------------------------------------

GlobalCoinSettingsWindow::GlobalCoinSettingsWindow()
    : m_CoinHeightCurve("Curve Height", RESettings::CoinHeightCurve),
      m_CoinLength("Length", RESettings::CoinLength),
      m_CoinsPerSet("Coins Per Set", static_cast<float>(RESettings::CoinNumberPerSpawn)) {
    m_WindowName = "Global Coin Settings";
    centred(m_WindowRect, m_DragAreaRect, RESettings::CoinDialogWidth, RESettings::DialogHeight);
    UpdateCloseButtonRect();
}

int GlobalCoinSettingsWindow::FewestCoinsPerSet() const {
    int fewest = 1;
    auto need = [&fewest](const RECoinSetData& set) {
        // A set needs perSet + offset >= 1, so perSet >= 1 - offset. Offsets -3 and 2 give 4 and
        // -1, and the answer is 4. long long keeps the subtraction from overflowing at the lowest
        // int.
        const long long n = 1LL - set.CoinNumOffset();
        if (n > fewest) fewest = static_cast<int>(std::min<long long>(n, INT_MAX));
    };
    if (auto editor = Editor())
        for (const auto& tile : editor->GetMasterTileList()) {
            for (const auto& set : *tile->CoinSetData)
                need(*set);
            // Obstacles carry coin sets of their own, bound by the same minimum.
            for (const auto& obstacle : *tile->Obstacles)
                for (const auto& set : obstacle->CoinSetData)
                    need(*set);
        }
    return fewest;
}

void GlobalCoinSettingsWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    float height = m_CoinHeightCurve.OnDraw();
    if (height != RESettings::CoinHeightCurve) {
        RESettings::SetCoinHeightCurve(height);
    }
    float length = m_CoinLength.OnDraw();
    if (length != RESettings::CoinLength) {
        RESettings::SetCoinLength(length);
    }
    float typed = m_CoinsPerSet.OnDraw();
    // Drops the fraction (7.9 gives 7) and clamps before the cast, because converting a float
    // outside int's range is undefined. NaN or infinity becomes 0, which the minimum below then
    // raises.
    int perSet =
        std::isfinite(typed) ? static_cast<int>(std::fmax(-1e9f, std::fmin(std::trunc(typed), 1e9f))) : 0;
    if (perSet != RESettings::CoinNumberPerSpawn) {
        // Every set keeps at least one coin: the game's coin layouts expect one.
        perSet = std::max(perSet, FewestCoinsPerSet());
        // Shows the raised number in the field: typing 2 when the minimum is 4 displays 4.
        m_CoinsPerSet.SetValue(static_cast<float>(perSet));
        // Compared again because raising the number can land on the current setting, and then
        // there is nothing to change.
        if (perSet != RESettings::CoinNumberPerSpawn) {
            RESettings::SetCoinNumberPerSpawn(perSet);
        }
    }
}

} // namespace RunEdit
