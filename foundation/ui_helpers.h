// ZXUtils::UI: layout helpers over the UI toolkit's widgets, and SpriteExtension::TextureFromSprite.
#pragma once

#include "engine/ui/canvas.h"

#include <memory>

namespace engine {
class Widget;
class ScrollView;
class Transform;
class Texture;
class SpriteAtlas;
struct SpriteFrame;
} // namespace engine

namespace ZXUtils {

class UI {
public:
    // The scroll position (0 to 1) that centres `item` in the scroll view; 0 for no item, an item outside
    // the view's content (both logged), or content exactly as large as the viewport.
    static float ScrollRect_GetVerticalNormalizedCentre(const engine::Widget* item,
                                                        const engine::ScrollView& scrollRect);
    static float ScrollRect_GetHorizontalNormalizedCentre(const engine::Widget* item,
                                                          const engine::ScrollView& scrollRect);
    // The element's rectangle on the screen, in pixels from the bottom left.
    static engine::UiRect GetScreenCoordinates(const engine::Widget& uiElement);
    // The outermost canvas above the transform (itself included); none without one.
    static engine::Canvas* GetCanvasRectTransform(const engine::Transform* transform);
};

} // namespace ZXUtils

class SpriteExtension {
public:
    // The frame's pixels as a texture of the frame's size (the whole atlas when the frame is as wide).
    static std::shared_ptr<engine::Texture> TextureFromSprite(const engine::SpriteAtlas& atlas,
                                                              const engine::SpriteFrame& frame);
};
