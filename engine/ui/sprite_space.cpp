/*
 * Converts points between the screen and this object's local units by way of the canvas. Each call
 * works out the object's placement afresh, so nothing needs updating when it moves.
 */
#include "engine/ui/sprite_space.h"

#include "engine/ui/widget.h"

namespace engine {

Vec2 SpriteSpace::screenToLocal(Vec2 screenPoint) const {
    UiPlacement p;
    const Canvas* canvas = nullptr;
    if (!uiPlacement(transform(), p, &canvas)) return {0.0f, 0.0f};
    // A collapsed axis divides by 1 instead of 0.
    const Vec2 scale(p.scale.x != 0.0f ? p.scale.x : 1.0f, p.scale.y != 0.0f ? p.scale.y : 1.0f);
    return (canvas->screenToCanvas(screenPoint) - p.origin) / scale;
}

Vec2 SpriteSpace::localToScreen(Vec2 localPoint) const {
    UiPlacement p;
    const Canvas* canvas = nullptr;
    if (!uiPlacement(transform(), p, &canvas)) return {0.0f, 0.0f};
    return canvas->canvasToScreen(p.origin + localPoint * p.scale);
}

Vec2 SpriteSpace::pixelsPerUnit() const {
    UiPlacement p;
    const Canvas* canvas = nullptr;
    if (!uiPlacement(transform(), p, &canvas)) return {PIXELS_PER_UNIT, PIXELS_PER_UNIT};
    // Absolute, so a mirrored space still reports positive sizes.
    return glm::abs(p.scale) * canvas->scale();
}

} // namespace engine
