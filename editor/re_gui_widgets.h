// The editor's value widgets, drawn inside the automatic layout of the panel that owns them:
// REGUIFloatWidget (a labelled number field that commits when it loses the keyboard), REGUIVector3Widget
// (three of them for x, y and z, reporting every change), GUIPopup (a drop-down list) and
// EditorGUIWidget::FloatArea (a stateless labelled number field).
#pragma once

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/gui/gui.h"

#include <string>
#include <string_view>
#include <vector>

// Numbers as the editor shows them: at most 7 significant digits, no trailing zeros (1.5, 0, -3).
std::string REGeneralNumberText(float value);
bool REParseNumber(std::string_view text, float& out);

class REGUIFloatWidget {
public:
    REGUIFloatWidget(std::string name, float defaultValue);

    // Draws the field; returns the committed value.
    float OnDraw();
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    void ParseTextValue(const std::string& text);

    const std::string& Text() const { return m_TextString; }
    const std::string& ControlName() const { return m_UniqueName; }

private:
    std::string m_TextString;
    std::string m_PreviousTextString;
    // One name for the life of the field: a fresh name every drawing would take the focus away each frame.
    std::string m_UniqueName;
    std::string m_Name;
    std::string m_LabelText; // m_Name + ":", built once
    float m_Value = 0;
};

class REGUIVector3Widget {
public:
    REGUIVector3Widget();

    // Raised by the widget alone, when a typed coordinate changes the position.
    engine::OwnedSignal<REGUIVector3Widget, engine::Vec3> OnPositionChanged;

    engine::Vec3 Position() const { return m_Position; }
    void SetPosition(engine::Vec3 position);
    void UpdateStrings();
    void OnDraw();

    REGUIFloatWidget& X() { return m_XWidget; }
    REGUIFloatWidget& Y() { return m_YWidget; }
    REGUIFloatWidget& Z() { return m_ZWidget; }

private:
    void SendOnPositionChanged(engine::Vec3 position);

    REGUIFloatWidget m_XWidget{"X", 0};
    REGUIFloatWidget m_YWidget{"Y", 0};
    REGUIFloatWidget m_ZWidget{"Z", 0};
    engine::Vec3 m_Position{0, 0, 0};
};

class GUIPopup {
public:
    // Draws the drop-down in the layout and returns the chosen index. The box is accepted and not used.
    int List(const engine::GuiRect& box, const std::vector<std::string>& items);
    int GetSelectedItemIndex() const { return selectedItemIndex; }
    void SetSelectedItemIndex(int value) { selectedItemIndex = value; }
    bool IsVisible() const { return current == this; }

private:
    int selectedItemIndex = 0;
    bool isClicked = false;
    // The open popup, if any: one list is open at a time.
    static inline GUIPopup* current = nullptr;

public:
    ~GUIPopup() {
        if (current == this) current = nullptr;
    }
};

namespace EditorGUIWidget {
// A labelled number field without state: the parsed edit when the text changed, else defaultVal.
float FloatArea(std::string_view title, std::string& text, float defaultVal);
} // namespace EditorGUIWidget
