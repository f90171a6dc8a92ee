/*
 * Converts a widget's place inside a scroll view into a normalised scroll value, and copies atlas
 * frames into textures of their own. The vertical and horizontal variants share centre(), which
 * first checks that the item hangs below the view's content and then compares canvas rectangles.
 * The other two helpers pass on a widget's screen rectangle and search the transform's parents for
 * a canvas.
 */
#include "foundation/ui_helpers.h"

#include "foundation/editor_debug.h"

#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/widget.h"

#include <algorithm>

namespace {

// The climb starts at the item's own transform, so the content widget counts as inside itself.
bool insideContent(const engine::Widget* item, const engine::Widget* content) {
    for (const engine::Transform* t = item->transform(); t; t = t->parent())
        if (content && t == content->transform()) return true;
    return false;
}

// Axis 1 vertical (distance from the content's top), 0 horizontal (from its left).
float centre(const engine::Widget* item, const engine::ScrollView& view, int axis) {
    if (!item) {
        EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was null");
        return 0.0f;
    }
    const engine::Widget* content = view.content();
    if (!content || !insideContent(item, content)) {
        EditorDebug::LogError("GetNormalizedVerticalPosition:/ Item passed was outside of scrollview");
        return 0.0f;
    }
    // The viewport is the scroll view's own widget.
    const engine::Widget* viewport = view.getComponent<engine::Widget>();
    if (!viewport) return 0.0f;
    engine::UiRect c = content->canvasRect(), v = viewport->canvasRect(), i = item->canvasRect();
    float fromStart = axis == 1 ? c.max().y - i.center().y : i.center().x - c.min.x;
    // Half the viewport is the nearest an item's centre can be to either end and still be centred.
    // With content 1000 high, a viewport of 200 and an item centre 300 below the top, h is 100,
    // range is 800 and the result is (300 - 100) / 800 = 0.25.
    float h = (axis == 1 ? v.size.y : v.size.x) * 0.5f;
    float range = (axis == 1 ? c.size.y : c.size.x) - 2.0f * h;
    if (range == 0.0f) return 0.0f;
    // Items closer to an end than half the viewport cannot be centred, so they stick at 0 or 1: in
    // the same layout a centre 50 below the top gives -0.0625, clamped to 0.
    return std::clamp((fromStart - h) / range, 0.0f, 1.0f);
}

} // namespace

namespace ZXUtils {

float UI::ScrollRect_GetVerticalNormalizedCentre(const engine::Widget* item,
                                                 const engine::ScrollView& scrollRect) {
    return centre(item, scrollRect, 1);
}

float UI::ScrollRect_GetHorizontalNormalizedCentre(const engine::Widget* item,
                                                   const engine::ScrollView& scrollRect) {
    return centre(item, scrollRect, 0);
}

engine::UiRect UI::GetScreenCoordinates(const engine::Widget& uiElement) {
    return uiElement.screenRect();
}

engine::Canvas* UI::GetCanvasRectTransform(const engine::Transform* transform) {
    engine::Canvas* outer = nullptr;
    // The loop runs on to the root, and each canvas found higher up replaces the nearer one.
    for (const engine::Transform* t = transform; t; t = t->parent())
        if (auto* c = t->gameObject()->getComponent<engine::Canvas>()) outer = c;
    return outer;
}

} // namespace ZXUtils

std::shared_ptr<engine::Texture> SpriteExtension::TextureFromSprite(const engine::SpriteAtlas& atlas,
                                                                    const engine::SpriteFrame& frame) {
    const engine::Image& img = atlas.pixels();
    bool whole = frame.width == atlas.width();
    int x0 = whole ? 0 : frame.x, y0 = whole ? 0 : frame.y;
    int w = whole ? atlas.width() : frame.width, h = whole ? atlas.height() : frame.height;
    // x0 + w may equal the image width, because the last column read is x0 + w - 1; the same holds
    // for rows.
    if (w <= 0 || h <= 0 || img.empty() || x0 < 0 || y0 < 0 || x0 + w > img.width || y0 + h > img.height) {
        EditorDebug::LogWarning("SpriteExtension.TextureFromSprite: frame \"" + frame.name +
                                "\" has no pixels");
        return nullptr;
    }
    auto tex = std::make_shared<engine::Texture>(w, h, frame.name);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel, row after row: in an image 10 wide, pixel (3, 2) starts at
            // byte (2 * 10 + 3) * 4 = 92.
            const uint8_t* p = &img.pixels[static_cast<size_t>(((y0 + y) * img.width + (x0 + x)) * 4)];
            tex->setPixel(x, h - 1 - y, p[0], p[1], p[2],
                          p[3]); // image rows run top down, texture rows bottom up
        }
    }
    return tex;
}
