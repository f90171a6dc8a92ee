// SpriteAtlas: named frames of one atlas image, with the borders that sliced images keep unscaled.
#pragma once

#include "engine/ui/canvas.h"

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

private:
    std::string m_name;
    int m_width = 0, m_height = 0;
    std::vector<SpriteFrame> m_frames;
};

} // namespace engine
