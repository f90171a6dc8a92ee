/*
 * Turns a click or text entry on a labelled widget into primitive input steps in one shared queue,
 * which applyNextStep plays back in order, one step a call. The label is resolved to a rectangle
 * when the request is made, so a widget that moves before its steps play is still clicked at its
 * old place.
 */
#include "engine/gui/gui_driver.h"

#include "engine/gui/gui.h"

#include <deque>

namespace engine {
namespace {

struct Step {
    enum class Kind { Move, Down, Up, Text, KeyDown, KeyUp } kind;
    Vec2 at{0, 0};
    std::string text;
    Key key = Key::None;
};

std::deque<Step>& steps() {
    static std::deque<Step> s;
    return s;
}

bool find(std::string_view label, GuiRect& r, std::string* why) {
    if (Gui::widgetRect(label, r)) return true;
    if (why)
        *why = "no GUI widget \"" + std::string(label) +
               "\" in the last frame; there are: " + Gui::widgetLabels();
    return false;
}

// Three steps, so the pointer rests on the widget for a frame before the press.
void queueClick(const GuiRect& r) {
    Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    auto& s = steps();
    s.push_back({Step::Kind::Move, c, {}, Key::None});
    s.push_back({Step::Kind::Down, c, {}, Key::None});
    s.push_back({Step::Kind::Up, c, {}, Key::None});
}

void queueKey(Key key) {
    steps().push_back({Step::Kind::KeyDown, {}, {}, key});
    steps().push_back({Step::Kind::KeyUp, {}, {}, key});
}

} // namespace

bool GuiDriver::click(std::string_view label, std::string* why) {
    GuiRect r;
    if (!find(label, r, why)) return false;
    queueClick(r);
    return true;
}

// Queues twelve steps, so twelve frames: 3 for the click, 4 for Ctrl+A, 2 for Delete, 1 for the
// text and 2 for Return.
bool GuiDriver::type(std::string_view label, std::string_view text, std::string* why) {
    GuiRect r;
    if (!find(label, r, why)) return false;
    queueClick(r);
    // What the field held goes: select it all, then type over it.
    steps().push_back({Step::Kind::KeyDown, {}, {}, Key::LeftCtrl});
    queueKey(Key::A);
    steps().push_back({Step::Kind::KeyUp, {}, {}, Key::LeftCtrl});
    queueKey(Key::Delete);
    steps().push_back({Step::Kind::Text, {}, std::string(text), Key::None});
    queueKey(Key::Return);
    return true;
}

bool GuiDriver::idle() {
    return steps().empty();
}

void GuiDriver::clear() {
    steps().clear();
}

void GuiDriver::applyNextStep() {
    auto& s = steps();
    // Before the GUI is initialised the steps stay queued, and idle() stays false.
    if (s.empty() || !Gui::initialised()) return;
    Step step = std::move(s.front());
    s.pop_front();
    switch (step.kind) {
    case Step::Kind::Move:
        Gui::injectMousePosition(step.at);
        break;
    case Step::Kind::Down:
        // The position goes in again with the button, so the press lands on the centre even if the
        // pointer moved since the last step.
        Gui::injectMousePosition(step.at);
        Gui::injectMouseButton(0, true);
        break;
    case Step::Kind::Up:
        Gui::injectMousePosition(step.at);
        Gui::injectMouseButton(0, false);
        break;
    case Step::Kind::Text:
        Gui::injectText(step.text);
        break;
    case Step::Kind::KeyDown:
        Gui::injectKey(step.key, true);
        break;
    case Step::Kind::KeyUp:
        Gui::injectKey(step.key, false);
        break;
    }
}

} // namespace engine
