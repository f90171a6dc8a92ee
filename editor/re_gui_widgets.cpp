/*
 * Turns typed text into numbers and list choices for the editor's panels. A float widget keeps
 * text and value apart: the text follows the keyboard, the value follows only when the edit ends.
 * The vector widget draws three of them, compares their values with its stored position and
 * signals each difference. The popup shares one static pointer that says which list is open, and
 * FloatArea leaves all state to its caller.
 */
#include "editor/re_gui_widgets.h"

#include "editor/re_utility.h"

#include "engine/data/number_text.h"

#include <charconv>
#include <cstdio>

// Seven digits hide the noise of widening a float: 0.1f prints as 0.1. Large values switch to an
// exponent, so 12345678 gives 1.234568e+07. Negative zero would print as "-0" and is shown as 0.
std::string REGeneralNumberText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    std::string out(buf);
    if (out == "-0") out = "0";
    return out;
}

// std::from_chars takes neither leading blanks nor a plus sign, so both are removed first. The
// whole rest must be a number: " +2.5 " gives 2.5, while "2.5x" and "2,5" fail. On failure out
// keeps its value.
bool REParseNumber(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

namespace {
// Counts up for each widget, so two fields both named "X" still get different control names.
int g_nextFieldId = 0;
} // namespace

REGUIFloatWidget::REGUIFloatWidget(std::string name, float defaultValue)
    : m_TextString(REGeneralNumberText(defaultValue)), m_Name(std::move(name)), m_Value(defaultValue) {
    m_UniqueName = "REGUIFloatWidget" + std::to_string(++g_nextFieldId);
    m_LabelText = m_Name + ":";
}

float REGUIFloatWidget::OnDraw() {
    engine::gui::beginHorizontal();
    REUtility::Label(m_LabelText);
    ++REUtility::DrawCalls;
    bool left = false;
    bool focused = engine::gui::textArea(m_UniqueName, m_TextString, 46, nullptr, &left);
    engine::gui::endHorizontal();
    // The value changes only when the edit ends (Return, keypad Enter, a typed line break or a click
    // elsewhere); text that is not a number keeps the old value.
    if (!focused && m_TextString != m_PreviousTextString) {
        float v = 0;
        if (REParseNumber(m_TextString, v)) m_Value = v;
        // Remembered even when parsing failed, so a bad text is tried once and not again in every
        // drawing.
        m_PreviousTextString = m_TextString;
    }
    return m_Value;
}

void REGUIFloatWidget::SetValue(float value) {
    m_Value = value;
    m_TextString = REGeneralNumberText(value);
}

// Takes the text at once instead of waiting for the edit to end, and marks it as seen so the next
// drawing does not parse it again.
void REGUIFloatWidget::ParseTextValue(const std::string& text) {
    m_TextString = text;
    float v = 0;
    if (REParseNumber(text, v)) m_Value = v;
    m_PreviousTextString = text;
}

REGUIVector3Widget::REGUIVector3Widget() = default;

void REGUIVector3Widget::SetPosition(engine::Vec3 position) {
    // An equal position returns early, so calling this every frame does not overwrite a coordinate
    // that is being typed. No signal is raised from here.
    if (position == m_Position) return;
    m_Position = position;
    UpdateStrings();
}

void REGUIVector3Widget::UpdateStrings() {
    m_XWidget.SetValue(m_Position.x);
    m_YWidget.SetValue(m_Position.y);
    m_ZWidget.SetValue(m_Position.z);
}

void REGUIVector3Widget::SendOnPositionChanged(engine::Vec3 position) {
    OnPositionChanged.emit(position);
}

// Each axis is reported by itself with the position reached so far: from 0, 0, 0, new values x = 5
// and y = 2 in one drawing send 5, 0, 0 and then 5, 2, 0.
void REGUIVector3Widget::OnDraw() {
    engine::gui::beginHorizontal();
    float x = m_XWidget.OnDraw();
    if (x != m_Position.x) {
        m_Position.x = x;
        SendOnPositionChanged(m_Position);
    }
    float y = m_YWidget.OnDraw();
    if (y != m_Position.y) {
        m_Position.y = y;
        SendOnPositionChanged(m_Position);
    }
    float z = m_ZWidget.OnDraw();
    if (z != m_Position.z) {
        m_Position.z = z;
        SendOnPositionChanged(m_Position);
    }
    engine::gui::endHorizontal();
}

// Open, it draws the items and waits for a different choice; picking the item already selected
// leaves it open. Closed, it draws a button with the selected item.
int GUIPopup::List(const engine::GuiRect&, const std::vector<std::string>& items) {
    if (current == this) {
        int before = selectedItemIndex;
        int chosen = engine::gui::selectionGrid("popup", items.data(), static_cast<int>(items.size()),
                                                selectedItemIndex, 1);
        // Closes on a choice (a press alone would close it before the item's click lands).
        if (chosen != before) {
            selectedItemIndex = chosen;
            current = nullptr;
        }
    } else {
        // An index outside the list shows an empty caption. The string is static because shown is
        // a reference and needs something that lives on.
        static const std::string none;
        const std::string& shown =
            selectedItemIndex >= 0 && selectedItemIndex < static_cast<int>(items.size())
                ? items[selectedItemIndex]
                : none;
        if (engine::gui::layoutButton(shown)) {
            if (isClicked)
                isClicked = false;
            else {
                current = this;
                isClicked = true;
            }
        }
    }
    // Also reached when another popup has taken over current: the flag is cleared, so the next
    // press on this button opens the list again.
    if (current != this) isClicked = false;
    return selectedItemIndex;
}

// Changed text is stored even if it is no number. From "2", typing "2.5" returns 2.5 once; later
// drawings with the same text return defaultVal, so the caller must keep the result. The id comes
// from the title alone, so equal titles give equal ids.
float EditorGUIWidget::FloatArea(std::string_view title, std::string& text, float defaultVal) {
    engine::gui::beginHorizontal();
    REUtility::Label(std::string(title) + ":");
    std::string edited = text;
    std::string id = "FloatArea" + std::string(title);
    engine::gui::textArea(id, edited, 46);
    engine::gui::endHorizontal();
    if (edited == text) return defaultVal;
    text = edited;
    float v = 0;
    return REParseNumber(text, v) ? v : defaultVal;
}
