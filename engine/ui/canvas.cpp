/*
 * Converts between screen pixels and design units, and keeps the list of enabled canvases. The
 * conversions all go through scale(), which asks App for the screen height on each call, so no
 * converted value is cached here. OnEnable and OnDisable maintain the list that
 * rootCanvasesInOrder() filters and sorts.
 */
#include "engine/ui/canvas.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/render_registry.h"

#include <utility>

namespace engine {

void Canvas::setDesignHeight(float height) {
    // Written as a negated test so that NaN is refused too; scale() divides by this height, so it
    // must stay above zero.
    if (!(height > 0.0f)) {
        Log::warningf("Canvas '{}': design height {} refused, keeping {}", name(), height, m_designHeight);
        return;
    }
    m_designHeight = height;
}

float Canvas::scale() const {
    const int h = App::screenHeight();
    return h > 0 ? static_cast<float>(h) / m_designHeight : 1.0f;
}

Vec2 Canvas::designSize() const {
    // On a 1600x800 screen with a design height of 400, scale() is 2 and the size is 800x400.
    return {static_cast<float>(App::screenWidth()) / scale(), m_designHeight};
}

UiRect Canvas::rect() const {
    const Vec2 s = designSize();
    return {-s * 0.5f, s};
}

Vec2 Canvas::canvasToScreen(Vec2 p) const {
    const Vec2 centre(App::screenWidth() * 0.5f, App::screenHeight() * 0.5f);
    return centre + p * scale();
}

Vec2 Canvas::screenToCanvas(Vec2 p) const {
    const Vec2 centre(App::screenWidth() * 0.5f, App::screenHeight() * 0.5f);
    return (p - centre) / scale();
}

UiRect Canvas::canvasToScreen(const UiRect& r) const {
    return {canvasToScreen(r.min), r.size * scale()};
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return LiveList<Canvas>::items();
}

void Canvas::rootCanvasesInOrder(std::vector<Canvas*>& out) {
    out.clear();
    const Scene* active = SceneManager::activeScene();
    const Scene* persistent = SceneManager::persistentScene();
    for (Canvas* c : enabledCanvases()) {
        const Scene* scene = c->gameObject()->scene();
        // The null test matters when there is no active or persistent scene: a canvas without a
        // scene would otherwise compare equal to that null.
        if (!scene || (scene != active && scene != persistent)) continue;
        if (c->isActiveAndEnabled() && rootOf(c->transform()) == c) out.push_back(c);
    }
    // An insertion sort keeps equals in their order without the buffer a stable sort takes: warm frames
    // allocate nothing, and there are only a few canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortOrder() > out[j]->sortOrder(); --j)
            std::swap(out[j - 1], out[j]);
}

void Canvas::OnEnable() {
    LiveList<Canvas>::add(this);
}

void Canvas::OnDisable() {
    LiveList<Canvas>::remove(this);
}

void Canvas::OnDestroy() {
    LiveList<Canvas>::remove(this);
}

Canvas* Canvas::rootOf(const Transform* t) {
    Canvas* found = nullptr;
    // The walk goes on to the top instead of stopping at the first canvas, so the outermost one
    // wins and a canvas nested in another is not its own root.
    for (; t; t = t->parent())
        if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
    return found;
}

} // namespace engine
