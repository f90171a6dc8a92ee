/*
 * Draws labels and buttons in the editor's styles through the engine's layout calls and answers
 * small questions about held keys and mouse presses.
 */
#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/input/input.h"

bool REUtility::CommandControlHeld() {
    return engine::Input::getKey(engine::Key::LeftCtrl) || engine::Input::getKey(engine::Key::RightCtrl);
}

void REUtility::Label(std::string_view text, const engine::Color& colour) {
    engine::gui::layoutLabelOutlined(text, colour, engine::Color::black());
}

void REUtility::Label(std::string_view text, const REGuiStyle& style) {
    engine::gui::layoutLabelShadowed(text, style.textColor, engine::Color::black(), style.font);
}

bool REUtility::Button(std::string_view label, const REGuiStyle& style, float width, float height) {
    // The style is pushed for this one button and popped in reverse order before returning, so
    // later controls keep their own colour and font.
    engine::gui::pushTextColour(style.textColor);
    engine::gui::pushFont(style.font);
    const bool pressed = engine::gui::layoutButton(label, width, height);
    engine::gui::popFont();
    engine::gui::popTextColour();
    return pressed;
}

engine::GuiRect REUtility::Add(const engine::GuiRect& rect, engine::Vec2 offset) {
    return engine::GuiRect{rect.x + offset.x, rect.y + offset.y, rect.width, rect.height};
}

void REUtility::CheckLastGUIObjectMouseDown(const std::function<void()>& action) {
    // The call must directly follow the control it is about; two mouse buttons pressed in the same
    // frame run the action twice.
    int presses = engine::gui::mouseButtonsPressedOverLast();
    for (int i = 0; i < presses; ++i)
        if (action) action();
}
