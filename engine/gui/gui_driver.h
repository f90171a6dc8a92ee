// GuiDriver: clicks and types into the immediate-mode GUI by widget label, headless, the way a person
// would: the pointer moves onto the widget's centre, presses and releases over the next frames, and typed
// text ends with Enter. Labels are those recorded by the last finished GUI frame (Gui::widgetRect).
//
//   std::string why;
//   if (!GuiDriver::click("Download", &why)) FAIL() << why;
//   harness.stepUntil([] { return GuiDriver::idle(); }, 10);
#pragma once

#include <string>
#include <string_view>

namespace engine {

class GuiDriver {
public:
    // Queues a click on the widget; false (with why, naming the labels there are) when none has the label.
    static bool click(std::string_view label, std::string* why = nullptr);
    // Clicks the field, selects what it holds, types the text and presses Enter.
    static bool type(std::string_view label, std::string_view text, std::string* why = nullptr);
    // Nothing queued is waiting for a frame.
    static bool idle();
    static void clear();

    // Called by the GUI at the start of each of its frames.
    static void applyNextStep();
};

} // namespace engine
