// UiDriver: drives the UI from tests and headless runs the way a finger would.
//
// Paths start with the screen object, found anywhere in the active or persistent scene (inactive ones
// too), then name children: "MenuDeath/PlayButton"; "Screen//name" finds a descendant at any depth.
// Presses go through the real hit test at the widget's centre; an action fails, saying why, when the
// widget is missing, inactive, disabled, off the screen, clipped by a scroll view or covered by another
// widget.
//
//   UiDriver ui;
//   UiResult r = ui.click("MenuDeath/PlayButton");
//   EXPECT_TRUE(r) << r.message;
#pragma once

#include "engine/core/math.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class UiEvents;
class Widget;

struct UiResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

class UiDriver {
public:
    // Uses the engine's UiSystem when there is one, else a pointer of its own.
    UiDriver();
    explicit UiDriver(UiEvents& events) : m_events(&events) {}
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    GameObject* find(std::string_view path) const;
    Widget* widget(std::string_view path) const;

    // Whether a press at the widget's centre would reach it; the message says what is in the way.
    UiResult reachable(std::string_view path) const;
    UiResult click(std::string_view path);
    UiResult press(std::string_view path);
    // Lets go over the widget's centre (it need not be the pressed one).
    UiResult release(std::string_view path);
    // Lets go at a screen point.
    void releaseAt(Vec2 screenPoint);
    // Drags the held pointer to a screen point.
    void dragTo(Vec2 screenPoint);

    // Readings; empty, false, 0 or the origin when there is no such object.
    std::string text(std::string_view path) const;
    bool active(std::string_view path) const;
    float alpha(std::string_view path) const;   // with the alphas above it
    Vec2 position(std::string_view path) const; // the widget's centre on screen, in pixels

private:
    UiEvents* m_events = nullptr;
    UiEvents* m_own = nullptr;
};

} // namespace engine
