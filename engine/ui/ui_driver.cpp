/*
 * Resolves text paths to scene objects and plays pointer events at the centre of the widgets
 * found. Calls that take a path go through find(), and press() first asks reachable(), which tests
 * the conditions a real touch depends on and turns the first one that fails into a message. The
 * events go to a single UiEvents, the engine's when its UiSystem exists, so a press made here
 * shares its state with real input.
 */
#include "engine/ui/ui_driver.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Finishes one root and everything below it before the next, so a match deep under the first root
// wins over a later root of that name.
Transform* findNamed(Scene* scene, std::string_view name) {
    if (!scene) return nullptr;
    for (GameObject* root : scene->roots()) {
        if (root->name() == name) return root->transform();
        if (Transform* t = root->transform()->findRecursive(name)) return t;
    }
    return nullptr;
}

std::string pathOf(const Widget* w) {
    return w ? objectPath(w->gameObject()) : std::string("nothing");
}

UiResult fail(std::string message) {
    return {false, std::move(message)};
}

} // namespace

// m_own stays null when the engine's events are used, so the destructor deletes only an instance
// made here.
UiDriver::UiDriver() {
    if (Engine* e = Engine::instance())
        if (UiSystem* s = e->system<UiSystem>()) m_events = &s->events();
    if (!m_events) m_events = m_own = new UiEvents();
}

UiDriver::~UiDriver() {
    delete m_own;
}

GameObject* UiDriver::find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view screen = path.substr(0, slash);
    if (screen.empty()) return nullptr;
    Transform* t = findNamed(SceneManager::activeScene(), screen);
    if (!t) t = findNamed(SceneManager::persistentScene(), screen);
    if (!t || slash == std::string_view::npos) return t ? t->gameObject() : nullptr;
    std::string_view rest = path.substr(slash + 1);
    // "Screen//name/child": name is a descendant of the screen at any depth.
    while (t && rest.starts_with('/')) {
        // With "Menu//List/Row" rest is "/List/Row" here: List is searched at any depth, and "Row"
        // is left for the child lookup below. A later double slash runs the loop again.
        rest.remove_prefix(1);
        const size_t next = rest.find('/');
        t = t->findRecursive(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    if (t && !rest.empty()) t = t->find(rest);
    return t ? t->gameObject() : nullptr;
}

Widget* UiDriver::widget(std::string_view path) const {
    GameObject* go = find(path);
    return go ? go->getComponent<Widget>() : nullptr;
}

UiResult UiDriver::reachable(std::string_view path) const {
    const std::string p(path);
    GameObject* go = find(path);
    if (!go) return fail("no object at '" + p + "'");
    if (!go->activeInHierarchy()) return fail("'" + p + "' is inactive");
    Widget* w = go->getComponent<Widget>();
    if (!w) return fail("'" + p + "' has no widget");
    if (!w->enabled()) return fail("'" + p + "' has its widget disabled");
    if (!w->canvas()) return fail("'" + p + "' is not under a canvas");
    const Vec2 c = w->screenCenter();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(App::screenWidth()) ||
        c.y > static_cast<float>(App::screenHeight()))
        return fail(fmt::format("'{}' is off the screen, its centre at ({}, {})", p, c.x, c.y));
    // Checked ahead of the hit test so that the message names the clipping widget, not whatever
    // else lies under the point.
    for (const Transform* t = w->transform()->parent(); t; t = t->parent())
        if (const Widget* clip = t->gameObject()->getComponent<Widget>();
            clip && clip->clipsChildren() && !clip->screenRect().contains(c))
            return fail("'" + p + "' is clipped by '" + pathOf(clip) + "'");
    Widget* hit = m_events->raycast(c);
    Component* mine = UiEvents::listenerOf(w);
    if (!hit)
        return fail("'" + p + "' is not a raycast target and nothing under its centre takes the pointer");
    Component* theirs = UiEvents::listenerOf(hit);
    // With a listener, any widget that leads to the same one will do, such as a caption lying over
    // its button; without one the hit must be this very widget.
    if (mine ? theirs != mine : hit != w) return fail("'" + p + "' is covered by '" + pathOf(hit) + "'");
    if (auto* l = dynamic_cast<PointerListener*>(mine); l && !l->acceptsPointer())
        return fail("'" + p + "' is disabled");
    return {};
}

UiResult UiDriver::press(std::string_view path) {
    UiResult r = reachable(path);
    if (r) m_events->pointerDown(widget(path)->screenCenter());
    return r;
}

// Needs a held pointer but makes no reachability test: success means the release was sent, not
// that a click followed.
UiResult UiDriver::release(std::string_view path) {
    const std::string p(path);
    Widget* w = widget(path);
    if (!w) return fail("no widget at '" + p + "'");
    if (!m_events->isDown()) return fail("nothing is pressed to release over '" + p + "'");
    m_events->pointerUp(w->screenCenter());
    return {};
}

// The path is looked up again for the release, so a press handler that moves the widget moves the
// release point too.
UiResult UiDriver::click(std::string_view path) {
    UiResult r = press(path);
    if (!r) return r;
    return release(path);
}

void UiDriver::releaseAt(Vec2 p) {
    m_events->pointerUp(p);
}

void UiDriver::dragTo(Vec2 p) {
    m_events->pointerMove(p);
}

std::string UiDriver::text(std::string_view path) const {
    GameObject* go = find(path);
    const Label* l = go ? go->getComponent<Label>() : nullptr;
    return l ? l->text() : std::string();
}

bool UiDriver::active(std::string_view path) const {
    GameObject* go = find(path);
    return go && go->activeInHierarchy();
}

float UiDriver::alpha(std::string_view path) const {
    const Widget* w = widget(path);
    return w ? w->alphaInHierarchy() : 0.0f;
}

Vec2 UiDriver::position(std::string_view path) const {
    const Widget* w = widget(path);
    return w ? w->screenCenter() : Vec2(0.0f);
}

} // namespace engine
