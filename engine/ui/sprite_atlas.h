// SpriteAtlas: named frames of one atlas image, with the borders that sliced images keep unscaled.
// The default atlas is drawn in code at first use (rounded rectangles, circles, a ring, a star, arrows and
// plus and minus icons), so screens have shapes before any art; art can replace it frame by frame.
#pragma once

#include "engine/data/image.h"
#include "engine/ui/canvas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // pixels in the atlas image, origin top left
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
};

class SpriteAtlas {
public:
    SpriteAtlas(std::string name, int width, int height);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Refuses (logs) frames outside the image or with no area; a frame of a known name replaces it.
    bool addFrame(const SpriteFrame& frame);
    const SpriteFrame* frame(std::string_view name) const;
    const std::vector<SpriteFrame>& frames() const { return m_frames; }
    // Texture coordinates of a frame, 0..1 with the origin at the bottom left.
    UiRect uv(const SpriteFrame& frame) const;

    // The atlas's pixels (may be empty: frames only).
    const Image& pixels() const { return m_pixels; }
    // Refused (logged) unless the size matches the atlas.
    bool setPixels(Image pixels);

    // Frames: "white", "rounded_rect" (sliced, borders 16), "circle", "ring", "star", "arrow_left",
    // "arrow_right", "arrow_up", "arrow_down", "plus", "minus"; white shapes with soft edges in 256 by 256.
    static std::shared_ptr<SpriteAtlas> defaultAtlas();

private:
    std::string m_name;
    int m_width = 0, m_height = 0;
    std::vector<SpriteFrame> m_frames;
    Image m_pixels;
};

} // namespace engine
