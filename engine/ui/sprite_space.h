// SpriteSpace: the frame of the sprite toolkit's objects (sprites, text meshes, clickable items, pagers)
// inside a canvas. Put it on an object without a widget under the canvas; below it, local positions and
// widget sizes are in world units of PIXELS_PER_UNIT design units each, so a screen written with world
// positions (a pager's 2.8-unit spacing, a lift of a banner's height / 100) lines up with widgets placed
// in design units under the same canvas.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SpriteSpace final : public Component {
public:
    static constexpr const char* TYPE_NAME = "SpriteSpace";
    static constexpr float PIXELS_PER_UNIT = 100.0f;
    static constexpr float UNITS_PER_PIXEL = 1.0f / PIXELS_PER_UNIT;

    // A screen point (pixels, origin bottom left) in this space's units, relative to its object; the
    // origin when there is no canvas above.
    Vec2 screenToLocal(Vec2 screenPoint) const;
    Vec2 localToScreen(Vec2 localPoint) const;
    // Screen pixels per unit of this space.
    Vec2 pixelsPerUnit() const;
};

} // namespace engine
