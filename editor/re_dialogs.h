// The editor's small windows: the create-segment, create-tile and rename dialogs (which refuse a name in
// use), the log window and the global coin settings. The editor opens them and they act on the editor
// they were opened by (REEditorContext).
#pragma once

#include "editor/base_window.h"
#include "editor/re_gui_widgets.h"
#include "editor/re_segment_instance.h"

#include <memory>
#include <string>

namespace RunEdit {

// A window with one name field, the conflict label and one action button.
class NameDialog : public BaseWindow {
public:
    void _DrawWindow(int index) override;
    virtual void RunDuplicateCheck(const std::string& name) = 0;
    bool IsConflicting() const { return m_IsConflicting; }
    const std::string& Refusal() const { return m_Refusal; }
    const std::string& Text() const { return m_Text; }

protected:
    NameDialog(const char* title, const char* action);
    // The name is free: act on it. Answers why the action was refused (empty: done, the dialog closes).
    virtual std::string Act(const std::string& name) = 0;
    std::string m_Text;
    bool m_IsConflicting = false;
    std::string m_Refusal; // why the last action was refused, shown until the name changes

private:
    const char* m_Action;
};

class CreateSegmentDialog : public NameDialog {
public:
    CreateSegmentDialog();
    void Open() override;
    void RunDuplicateCheck(const std::string& name) override;

protected:
    std::string Act(const std::string& name) override;
};

class CreateTileDialog : public NameDialog {
public:
    CreateTileDialog();
    void Open() override;
    void RunDuplicateCheck(const std::string& name) override;
    std::weak_ptr<RESegmentInstance> SegmentToAddTo;

protected:
    std::string Act(const std::string& name) override;
};

class RenameDialog : public NameDialog {
public:
    RenameDialog();
    void Open() override;
    void RunDuplicateCheck(const std::string& name) override;
    bool IsTile = false;
    std::string OriginalName;

protected:
    std::string Act(const std::string& name) override;
};

class DebugLogWindow : public BaseWindow {
public:
    static constexpr float WindowWidth = 400;
    static constexpr float WindowHeight = 400;
    DebugLogWindow();
    void _DrawWindow(int index) override;
};

class GlobalCoinSettingsWindow : public BaseWindow {
public:
    GlobalCoinSettingsWindow();
    void _DrawWindow(int index) override;
    // The fewest coins per set that leaves every coin set of the editor's tiles at least one coin.
    int FewestCoinsPerSet() const;

    REGUIFloatWidget m_CoinHeightCurve, m_CoinLength, m_CoinsPerSet;
};

} // namespace RunEdit
