/*
 * Maps frame names to pixel rectangles in one image and converts them to texture coordinates.
 * Frames and pixels are set independently, each checked against the fixed atlas size. The default
 * atlas is painted on the CPU into a grid of cells: shapes are inside tests, sampled for coverage
 * and written as alpha over white, and each painted cell is then registered as a frame.
 */
#include "engine/ui/sprite_atlas.h"

#include "engine/core/log.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

// Sizes are raised to at least 1, so uv never divides by zero.
SpriteAtlas::SpriteAtlas(std::string name, int width, int height)
    : m_name(std::move(name)), m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1) {}

bool SpriteAtlas::addFrame(const SpriteFrame& f) {
    if (f.width <= 0 || f.height <= 0 || f.x < 0 || f.y < 0 || f.x + f.width > m_width ||
        f.y + f.height > m_height) {
        Log::warningf("Atlas '{}': frame '{}' ({}, {}, {}x{}) lies outside the {}x{} image", m_name, f.name,
                      f.x, f.y, f.width, f.height, m_width, m_height);
        return false;
    }
    // A known name is overwritten in place, so the frame keeps its position in the list and names
    // stay unique.
    for (SpriteFrame& existing : m_frames)
        if (existing.name == f.name) {
            existing = f;
            return true;
        }
    m_frames.push_back(f);
    return true;
}

// The pointer refers into m_frames: appending a frame may reallocate the vector and leave it
// dangling, so do not hold it across addFrame.
const SpriteFrame* SpriteAtlas::frame(std::string_view name) const {
    for (const SpriteFrame& f : m_frames)
        if (f.name == name) return &f;
    return nullptr;
}

UiRect SpriteAtlas::uv(const SpriteFrame& f) const {
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    // Rows count from the top but v counts from the bottom, so the minimum v comes from the
    // frame's lower edge. In a 256-pixel image, y 64 and height 64 give v = 1 - 128 / 256 = 0.5
    // and a v size of 0.25.
    return {{static_cast<float>(f.x) / w, 1.0f - static_cast<float>(f.y + f.height) / h},
            {static_cast<float>(f.width) / w, static_cast<float>(f.height) / h}};
}

} // namespace engine

namespace engine {

bool SpriteAtlas::setPixels(Image pixels) {
    // The buffer must hold exactly four bytes per pixel, as well as match in width and height.
    if (pixels.width != m_width || pixels.height != m_height ||
        pixels.pixels.size() != static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4) {
        Log::warningf("Atlas '{}': a {}x{} image does not fit the {}x{} atlas", m_name, pixels.width,
                      pixels.height, m_width, m_height);
        return false;
    }
    m_pixels = std::move(pixels);
    return true;
}

namespace {

constexpr int ATLAS_SIZE = 256;
constexpr int CELL = 64;

// Coverage of one pixel by a shape given as an inside test, from 4 by 4 samples.
template <typename Inside> float coverage(int px, int py, Inside inside) {
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis. A shape covering 8
    // of the 16 gives 0.5, which makes the soft edge.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4.0f),
                           (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4.0f))
                        ? 1
                        : 0;
    return static_cast<float>(hits) / 16.0f;
}

// Even-odd test: each edge crossed to the right of the point flips the result. Comparing with > on
// both ends counts a vertex shared by two edges consistently, and skips horizontal edges, which
// would divide by zero.
bool insidePolygon(const std::vector<Vec2>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Writes straight into the image with a row stride of ATLAS_SIZE and no bounds check, so the image
// must be that wide and the cell must lie inside it.
struct Painter {
    Image& image;
    // Paints a white shape in the cell whose top-left pixel is (cx, cy); inside takes cell coordinates.
    template <typename Inside> void cell(int cx, int cy, int w, int h, Inside inside) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = coverage(x, y, inside);
                const size_t i = (static_cast<size_t>(cy + y) * ATLAS_SIZE + static_cast<size_t>(cx + x)) * 4;
                // Colour is white even where alpha is 0, so filtering between neighbouring pixels
                // does not darken the edges.
                image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 255;
                // Adding 0.5 rounds to nearest: coverage 0.5 becomes 128.
                image.pixels[i + 3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
    }
};

std::vector<Vec2> arrow(float angleDegrees) {
    // Points right, then turned about the cell's centre.
    const Vec2 pts[] = {{8, 24}, {36, 24}, {36, 10}, {58, 32}, {36, 54}, {36, 40}, {8, 40}};
    const float a = glm::radians(angleDegrees), c = std::cos(a), s = std::sin(a);
    std::vector<Vec2> out;
    for (Vec2 p : pts) {
        const Vec2 d = p - Vec2(32);
        // At 90 degrees the tip (58, 32) has offset (26, 0), which turns to (0, 26) and lands at
        // (32, 58), the bottom of the cell.
        out.push_back(Vec2(32) + Vec2(d.x * c - d.y * s, d.x * s + d.y * c));
    }
    return out;
}

std::shared_ptr<SpriteAtlas> buildDefaultAtlas() {
    auto atlas = std::make_shared<SpriteAtlas>("default", ATLAS_SIZE, ATLAS_SIZE);
    Image img;
    img.width = img.height = ATLAS_SIZE;
    img.pixels.assign(static_cast<size_t>(ATLAS_SIZE) * ATLAS_SIZE * 4, 0);
    Painter p{img};
    // Takes grid columns and rows, while Painter::cell takes pixels; the two calls for a shape
    // must name the same cell.
    const auto add = [&](const char* name, int col, int row, int border = 0) {
        atlas->addFrame({name, col * CELL, row * CELL, CELL, CELL, border, border, border, border});
    };
    const auto disc = [](float r) {
        return [r](float x, float y) { return glm::length(Vec2(x, y) - Vec2(32)) <= r; };
    };

    p.cell(0, 0, CELL, CELL, [](float, float) { return true; });
    add("white", 0, 0);
    p.cell(CELL, 0, CELL, CELL, [](float x, float y) {
        const float r = 16.0f;
        // Distance beyond an inner box of half size 16. The middle of the left edge (0, 32) gives
        // 16 and is inside; the corner (0, 0) gives about 22.6 and is outside.
        const Vec2 q = glm::max(glm::abs(Vec2(x, y) - Vec2(32)) - Vec2(32 - r), Vec2(0.0f));
        return glm::length(q) <= r;
    });
    // The border equals the corner radius, so the curves lie wholly within the unscaled corners
    // when sliced.
    add("rounded_rect", 1, 0, 16);
    p.cell(2 * CELL, 0, CELL, CELL, disc(31));
    add("circle", 2, 0);
    p.cell(3 * CELL, 0, CELL, CELL, [](float x, float y) {
        const float d = glm::length(Vec2(x, y) - Vec2(32));
        return d <= 31 && d >= 23;
    });
    add("ring", 3, 0);

    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Outer and inner points alternate every 36 degrees. Starting at -90 puts the first one at
        // (32, 1), the top, since y runs down.
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? 31.0f : 12.5f;
        star.push_back(Vec2(32) + r * Vec2(std::cos(a), std::sin(a)));
    }
    p.cell(0, CELL, CELL, CELL, [&](float x, float y) { return insidePolygon(star, x, y); });
    add("star", 0, 1);

    const struct {
        const char* name;
        float angle; // image rows run downwards, so a positive turn is clockwise on screen
    } arrows[] = {{"arrow_right", 0}, {"arrow_down", 90}, {"arrow_left", 180}, {"arrow_up", 270}};
    // Starts after the star in row 1. The fourth arrow has col 4, which wraps to column 0 of row
    // 2, so the plus below begins at column 1.
    int col = 1;
    for (const auto& a : arrows) {
        const std::vector<Vec2> poly = arrow(a.angle);
        const int c = col % 4, r = 1 + col / 4;
        p.cell(c * CELL, r * CELL, CELL, CELL, [&](float x, float y) { return insidePolygon(poly, x, y); });
        add(a.name, c, r);
        ++col;
    }
    const auto bar = [](float x, float y) { return x >= 10 && x <= 54 && y >= 27 && y <= 37; };
    // The bar is centred on 32 on both axes, so swapping x and y gives the upright stroke of the
    // plus.
    p.cell(CELL, 2 * CELL, CELL, CELL, [&](float x, float y) { return bar(x, y) || bar(y, x); });
    add("plus", 1, 2);
    p.cell(2 * CELL, 2 * CELL, CELL, CELL, bar);
    add("minus", 2, 2);
    atlas->setPixels(std::move(img));
    return atlas;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::defaultAtlas() {
    // Built once, on the first call. Every caller shares this one atlas, so a frame replaced in it
    // changes for all of them.
    static const std::shared_ptr<SpriteAtlas> atlas = buildDefaultAtlas();
    return atlas;
}

} // namespace engine
