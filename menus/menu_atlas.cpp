// The menus' atlas, drawn in code: white shapes shaded in greys, so a widget's colour tints them and the
// shading (the lower rim of a button, the facets of a gem) stays. Frames are padded apart so bilinear
// filtering never reads a neighbour.
#include "menus/menu_style.h"

#include "engine/data/image.h"
#include "engine/ui/sprite_atlas.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using engine::Vec2;

constexpr int ATLAS_W = 1024;
constexpr int ATLAS_H = 1024;
// The packing cursor also starts at PAD, so frames keep this gap from the atlas's left and top
// edges as well as from each other.
constexpr int PAD = 4;

// A sample of a shape: inside or not, and its grey (1 white).
struct Ink {
    // A default Ink means outside the shape; paint skips such samples, so their shade never
    // counts.
    bool in = false;
    float shade = 1.0f;
};
using Shape = std::function<Ink(Vec2)>; // p in 0..1 across the frame, y down

// Projects p onto the line through a and b and clamps t to 0..1, so beyond an end the distance is
// to that end point, which gives a capsule its round caps. The points must differ, because the
// division is by the segment's squared length.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Even-odd test: a ray running right from p flips the answer at each edge it crosses. j starts at
// the last point, so the closing edge counts without repeating the first point in the list.
bool inPolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // The first condition holds only when the edge's ends lie on different sides of p.y, so
        // horizontal edges drop out and the division by b.y - a.y never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Signed distance to a rounded rectangle centred at c with half size h and corner radius r.
float roundRectDistance(Vec2 p, Vec2 c, Vec2 h, float r) {
    // q is measured from the inner rectangle left after shrinking by r. For a centre of 0.5, half
    // size 0.5 and r 0.34, the frame's corner gives q = (0.34, 0.34) and a distance of about 0.48
    // - 0.34 = 0.14, outside; the middle of the top edge gives 0.34 - 0.34 = 0, on the edge.
    const Vec2 q = glm::abs(p - c) - (h - Vec2(r));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

bool disc(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) <= r;
}
bool ring(Vec2 p, Vec2 c, float r0, float r1) {
    const float d = glm::length(p - c);
    return d >= r0 && d <= r1;
}
bool capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    return segmentDistance(p, a, b) <= r;
}
bool box(Vec2 p, Vec2 min, Vec2 max) {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

// Packs frames left to right in rows and paints each into one RGBA image. The calls run add and
// addSoft in any mix, then finish once, since finish moves the image out.
class AtlasPainter {
public:
    AtlasPainter() : m_atlas(std::make_shared<engine::SpriteAtlas>("menus", ATLAS_W, ATLAS_H)) {
        m_image.width = ATLAS_W;
        m_image.height = ATLAS_H;
        // Zero bytes leave the whole image transparent, so paint needs to write only the pixels a
        // shape touches.
        m_image.pixels.assign(static_cast<size_t>(ATLAS_W) * ATLAS_H * 4, 0);
    }

    // Starts a new row when the frame and its padding would pass the right edge. In build, the
    // first eight frames and icon_coin bring m_x to 976; icon_gem needs 96 + 4 more, so it moves
    // to x 4, y 4 + 128 + 4 = 136. Only the width is tested, so the set of frames has to fit the
    // height; the present one ends at y 332.
    void add(const char* name, int w, int h, int border, const Shape& shape) {
        if (m_x + w + PAD > ATLAS_W) {
            m_x = PAD;
            m_y += m_rowHeight + PAD;
            m_rowHeight = 0;
        }
        paint(m_x, m_y, w, h, shape);
        // The border is in pixels and the same on all four sides, so it must cover the corner's
        // curve for corners to stay whole when a frame is stretched.
        m_atlas->addFrame({name, m_x, m_y, w, h, border, border, border, border});
        m_x += w + PAD;
        // The tallest frame so far sets where the next row begins, so small and large frames may
        // share a row.
        m_rowHeight = std::max(m_rowHeight, h);
    }
    // A soft-edged frame: alpha from a signed distance (negative inside), fading over `soft` of the frame.
    void addSoft(const char* name, int size, int border, float soft, const std::function<float(Vec2)>& sd) {
        add(name, size, size, border, [](Vec2) { return Ink{}; }); // reserve its place
        // add has already moved the cursor on, so the frame's place is read back from the atlas.
        const engine::SpriteFrame* f = m_atlas->frame(name);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // One sample at the pixel's centre is enough here, because the fade itself smooths
                // the edge.
                const Vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
                // The ramp is centred on the outline: 1 at soft / 2 inside, 0.5 on it and 0 at
                // soft / 2 outside. Squaring then thins the outer part, so the outline itself ends
                // at alpha 0.25.
                const float a = std::clamp(0.5f - sd(p) / soft, 0.0f, 1.0f);
                write(f->x + x, f->y + y, 1.0f, a * a);
            }
    }

    std::shared_ptr<engine::SpriteAtlas> finish() {
        m_atlas->setPixels(std::move(m_image));
        return m_atlas;
    }

private:
    // Takes 4 x 4 samples per pixel. The share that hits becomes alpha, and the shade is averaged
    // over the hits alone, so an edge pixel fades without darkening: 4 hits of shade 0.66 give
    // shade 0.66 and alpha 0.25.
    void paint(int x0, int y0, int w, int h, const Shape& shape) {
        constexpr int S = 4;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int hits = 0;
                float shade = 0.0f;
                for (int sy = 0; sy < S; ++sy)
                    for (int sx = 0; sx < S; ++sx) {
                        const Vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / S) /
                                         static_cast<float>(w),
                                     (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / S) /
                                         static_cast<float>(h));
                        const Ink ink = shape(p);
                        if (!ink.in) continue;
                        ++hits;
                        shade += ink.shade;
                    }
                if (hits)
                    write(x0 + x, y0 + y, shade / static_cast<float>(hits),
                          static_cast<float>(hits) / (S * S));
            }
    }
    // Takes atlas pixel coordinates, which the caller must keep inside the image. Values are
    // clamped and then rounded by the added 0.5, so 0.72 is stored as 184.
    void write(int x, int y, float shade, float alpha) {
        const size_t i = (static_cast<size_t>(y) * ATLAS_W + static_cast<size_t>(x)) * 4;
        const auto byte = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        m_image.pixels[i] = m_image.pixels[i + 1] = m_image.pixels[i + 2] = byte(shade);
        m_image.pixels[i + 3] = byte(alpha);
    }

    std::shared_ptr<engine::SpriteAtlas> m_atlas;
    engine::Image m_image;
    // The next frame's top left corner, and the height of the tallest frame in the current row.
    int m_x = PAD, m_y = PAD, m_rowHeight = 0;
};

Ink solid(bool in, float shade = 1.0f) {
    return {in, shade};
}

// Ten points 36 degrees apart, outer and inner by turns. Since y runs down, starting at -90
// degrees puts the first outer point at the top.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    return pts;
}

// The lambdas capture this function's locals by reference, which works because add paints before
// it returns. Inside a shape the first matching test wins, so details are tested ahead of the body
// they lie on.
void paintIcons(AtlasPainter& a) {
    constexpr int I = 96;
    const Vec2 C(0.5f);
    a.add("icon_coin", I, I, 0, [&](Vec2 p) {
        if (!disc(p, C, 0.46f)) return Ink{};
        if (ring(p, C, 0.31f, 0.37f) || box(p, {0.45f, 0.30f}, {0.55f, 0.70f})) return solid(true, 0.72f);
        return solid(true, p.y < 0.5f ? 1.0f : 0.9f);
    });
    const std::vector<Vec2> gem{
        {0.12f, 0.38f}, {0.30f, 0.16f}, {0.70f, 0.16f}, {0.88f, 0.38f}, {0.5f, 0.88f}};
    a.add("icon_gem", I, I, 0, [&](Vec2 p) {
        if (!inPolygon(gem, p)) return Ink{};
        // The gem's widest points lie at y 0.38, so the split there and the one at x 0.5 make four
        // facets, darkest at the lower right.
        if (p.y < 0.38f) return solid(true, p.x < 0.5f ? 1.0f : 0.86f);
        return solid(true, p.x < 0.5f ? 0.92f : 0.72f);
    });
    a.add("icon_settings", I, I, 0, [&](Vec2 p) {
        const Vec2 d = p - C;
        const float r = glm::length(d);
        // Turns the angle into eighths of a turn and keeps the fraction; floor brings negative
        // angles into 0..1 too. A tooth fills the middle 0.4 of each eighth, 18 degrees: at 22.5
        // degrees ang is 0.5, a tooth, and at 45 degrees it is 0, a gap.
        float ang = std::atan2(d.y, d.x) / glm::two_pi<float>() * 8.0f;
        ang -= std::floor(ang);
        const bool tooth = r <= 0.47f && std::abs(ang - 0.5f) < 0.2f;
        return solid((r <= 0.34f || tooth) && r >= 0.14f);
    });
    const std::vector<Vec2> speaker{{0.10f, 0.37f}, {0.28f, 0.37f}, {0.50f, 0.16f},
                                    {0.50f, 0.84f}, {0.28f, 0.63f}, {0.10f, 0.63f}};
    a.add("icon_sound", I, I, 0, [&](Vec2 p) {
        if (inPolygon(speaker, p)) return solid(true);
        const Vec2 d = p - Vec2(0.50f, 0.5f);
        // Keeps the part of the rings within about 51 degrees of the rightward direction, so the
        // sound waves open away from the speaker.
        const bool right = d.x > std::abs(d.y) * 0.8f;
        return solid(right && (ring(p, {0.50f, 0.5f}, 0.15f, 0.22f) || ring(p, {0.50f, 0.5f}, 0.30f, 0.37f)));
    });
    a.add("icon_sound_off", I, I, 0, [&](Vec2 p) {
        if (inPolygon(speaker, p)) return solid(true);
        return solid(capsule(p, {0.62f, 0.36f}, {0.88f, 0.64f}, 0.055f) ||
                     capsule(p, {0.62f, 0.64f}, {0.88f, 0.36f}, 0.055f));
    });
    a.add("icon_characters", I, I, 0, [&](Vec2 p) {
        // Dividing by the two radii turns the ellipse into a unit circle, so the large pad needs
        // only a dot product compared with 1.
        const Vec2 e = (p - Vec2(0.5f, 0.66f)) / Vec2(0.22f, 0.18f);
        return solid(glm::dot(e, e) <= 1.0f || disc(p, {0.24f, 0.42f}, 0.095f) ||
                     disc(p, {0.40f, 0.24f}, 0.10f) || disc(p, {0.60f, 0.24f}, 0.10f) ||
                     disc(p, {0.76f, 0.42f}, 0.095f));
    });
    a.add("icon_shop", I, I, 0, [&](Vec2 p) {
        if (roundRectDistance(p, {0.5f, 0.62f}, {0.32f, 0.27f}, 0.06f) <= 0)
            return solid(true, p.y < 0.45f ? 0.85f : 1.0f);
        return solid(p.y < 0.38f && ring(p, {0.5f, 0.36f}, 0.12f, 0.185f));
    });
    a.add("icon_wheel", I, I, 0, [&](Vec2 p) {
        const Vec2 d = p - C;
        const float r = glm::length(d);
        if (r > 0.46f) return Ink{};
        if (r >= 0.39f || r <= 0.09f) return solid(true);
        // atan2 gives -4..4 eighths, and adding 8 makes that 4..12, so the remainder is taken of a
        // positive number. At -22.5 degrees the sum is 7.5, which floors to 7, an odd and
        // therefore darker sector.
        return solid(
            true, static_cast<int>(std::floor(std::atan2(d.y, d.x) / glm::two_pi<float>() * 8.0f + 8.0f)) % 2
                      ? 0.62f
                      : 0.9f);
    });
    const std::vector<Vec2> play{{0.30f, 0.16f}, {0.30f, 0.84f}, {0.84f, 0.5f}};
    a.add("icon_play", I, I, 0, [&](Vec2 p) { return solid(inPolygon(play, p)); });
    a.add("icon_close", I, I, 0, [&](Vec2 p) {
        return solid(capsule(p, {0.26f, 0.26f}, {0.74f, 0.74f}, 0.095f) ||
                     capsule(p, {0.26f, 0.74f}, {0.74f, 0.26f}, 0.095f));
    });
    const std::vector<Vec2> shield{{0.5f, 0.08f}, {0.86f, 0.2f},  {0.82f, 0.54f},
                                   {0.5f, 0.92f}, {0.18f, 0.54f}, {0.14f, 0.2f}};
    a.add("icon_shield", I, I, 0,
          [&](Vec2 p) { return solid(inPolygon(shield, p), p.x < 0.5f ? 1.0f : 0.8f); });
    a.add("icon_plus", I, I, 0, [&](Vec2 p) {
        return solid(capsule(p, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.11f) ||
                     capsule(p, {0.5f, 0.2f}, {0.5f, 0.8f}, 0.11f));
    });
    a.add("icon_daily", I, I, 0, [&](Vec2 p) {
        if (box(p, {0.28f, 0.08f}, {0.36f, 0.3f}) || box(p, {0.64f, 0.08f}, {0.72f, 0.3f}))
            return solid(true, 0.7f);
        if (roundRectDistance(p, {0.5f, 0.54f}, {0.38f, 0.34f}, 0.08f) > 0) return Ink{};
        if (p.y < 0.36f) return solid(true, 0.8f);
        // The remainders repeat one cell across the page: columns are 0.2 apart and filled for 55
        // percent, so the first runs from 0.20 to 0.31. The lower bounds are needed because fmod
        // of a negative number is negative and would pass the less-than tests.
        const bool cell = std::fmod((p.x - 0.2f) / 0.2f, 1.0f) < 0.55f &&
                          std::fmod((p.y - 0.44f) / 0.17f, 1.0f) < 0.6f && p.x > 0.2f && p.x < 0.8f &&
                          p.y > 0.44f && p.y < 0.8f;
        return solid(true, cell ? 0.62f : 1.0f);
    });
    a.add("icon_games", I, I, 0, [&](Vec2 p) {
        for (Vec2 c : {Vec2(0.29f, 0.29f), Vec2(0.71f, 0.29f), Vec2(0.29f, 0.71f), Vec2(0.71f, 0.71f)})
            if (roundRectDistance(p, c, {0.17f, 0.17f}, 0.06f) <= 0)
                return solid(true, c.x < 0.5f ? 1.0f : 0.82f);
        return Ink{};
    });
    a.add("icon_mail", I, I, 0, [&](Vec2 p) {
        if (roundRectDistance(p, C, {0.40f, 0.27f}, 0.05f) > 0) return Ink{};
        const bool flap = capsule(p, {0.14f, 0.30f}, {0.5f, 0.56f}, 0.04f) ||
                          capsule(p, {0.86f, 0.30f}, {0.5f, 0.56f}, 0.04f);
        return solid(true, flap ? 0.62f : 1.0f);
    });
    a.add("icon_doc", I, I, 0, [&](Vec2 p) {
        if (roundRectDistance(p, C, {0.28f, 0.38f}, 0.05f) > 0) return Ink{};
        const bool line = (std::abs(p.y - 0.34f) < 0.03f || std::abs(p.y - 0.5f) < 0.03f ||
                           std::abs(p.y - 0.66f) < 0.03f) &&
                          p.x > 0.32f && p.x < 0.68f;
        return solid(true, line ? 0.6f : 1.0f);
    });
    a.add("icon_check", I, I, 0, [&](Vec2 p) {
        // Both strokes share the point (0.42, 0.74), so their round caps merge into the corner of
        // the tick.
        return solid(capsule(p, {0.2f, 0.52f}, {0.42f, 0.74f}, 0.09f) ||
                     capsule(p, {0.42f, 0.74f}, {0.82f, 0.28f}, 0.09f));
    });
    const std::vector<Vec2> back{{0.12f, 0.5f},  {0.48f, 0.16f}, {0.48f, 0.36f}, {0.86f, 0.36f},
                                 {0.86f, 0.64f}, {0.48f, 0.64f}, {0.48f, 0.84f}};
    a.add("icon_back", I, I, 0, [&](Vec2 p) { return solid(inPolygon(back, p)); });
    a.add("icon_event", I, I, 0, [&](Vec2 p) {
        // The ribbon comes first to run over both box and lid; the box comes before the lid and
        // wins the thin strip where they overlap.
        if (box(p, {0.45f, 0.3f}, {0.55f, 0.88f})) return solid(true, 0.68f);
        if (box(p, {0.18f, 0.44f}, {0.82f, 0.88f})) return solid(true, 1.0f);
        if (box(p, {0.12f, 0.3f}, {0.88f, 0.45f})) return solid(true, 0.86f);
        return solid(ring(p, {0.37f, 0.2f}, 0.05f, 0.11f) || ring(p, {0.63f, 0.2f}, 0.05f, 0.11f), 0.86f);
    });
    // The centre sits a little below the middle because a star reaches further up than down: its
    // points run from y 0.07 to about 0.90.
    const std::vector<Vec2> star = starPoints({0.5f, 0.53f}, 0.46f, 0.2f);
    a.add("star", I, I, 0, [&](Vec2 p) { return solid(inPolygon(star, p)); });
}

std::shared_ptr<engine::SpriteAtlas> build() {
    AtlasPainter a;
    // A plain filled frame lets a widget draw a flat rectangle in its own colour.
    a.add("white", 8, 8, 0, [](Vec2) { return solid(true); });
    // The corner radius is 0.34 x 64, about 22 pixels, which the border of 24 covers; button and
    // panel keep the same relation with 43.5 under 46 and 38.4 under 44.
    a.add("rounded", 64, 64, 24,
          [](Vec2 p) { return solid(roundRectDistance(p, Vec2(0.5f), Vec2(0.5f), 0.34f) <= 0); });
    // The wide button: a lighter upper half and a darker rim along the bottom that reads as depth.
    a.add("button", 128, 128, 46, [](Vec2 p) {
        if (roundRectDistance(p, Vec2(0.5f), Vec2(0.5f), 0.34f) > 0) return Ink{};
        // The second rectangle shares the top edge but ends at y 0.9, so what lies outside it is
        // the bottom tenth, following the curve of the corners.
        if (roundRectDistance(p, Vec2(0.5f, 0.45f), Vec2(0.5f, 0.45f), 0.34f) > 0) return solid(true, 0.66f);
        return solid(true, p.y < 0.42f ? 1.0f : 0.9f);
    });
    a.add("panel", 128, 128, 44,
          [](Vec2 p) { return solid(roundRectDistance(p, Vec2(0.5f), Vec2(0.5f), 0.3f) <= 0); });
    a.add("circle", 128, 128, 0, [](Vec2 p) { return solid(disc(p, Vec2(0.5f), 0.49f)); });
    a.add("button_round", 128, 128, 0, [](Vec2 p) {
        if (!disc(p, Vec2(0.5f), 0.49f)) return Ink{};
        // Both discs touch at y 0.01, while the inner one ends at 0.91 and the outer at 0.99, so
        // the rim is thickest at the bottom and thins to nothing at the top.
        if (!disc(p, Vec2(0.5f, 0.46f), 0.45f)) return solid(true, 0.66f);
        return solid(true, p.y < 0.42f ? 1.0f : 0.9f);
    });
    a.add("ring", 128, 128, 0, [](Vec2 p) { return solid(ring(p, Vec2(0.5f), 0.4f, 0.49f)); });
    // The rectangle leaves 0.16 free on each side and the fade ends 0.08 outside it, so the shadow
    // reaches zero before the frame's edge.
    a.addSoft("shadow", 128, 48, 0.16f,
              [](Vec2 p) { return roundRectDistance(p, Vec2(0.5f), Vec2(0.34f), 0.2f); });
    paintIcons(a);
    return a.finish();
}

} // namespace

namespace MenuStyle {

const std::shared_ptr<engine::SpriteAtlas>& Atlas() {
    // Drawn once; the atlas is constant art, not game state.
    static const std::shared_ptr<engine::SpriteAtlas> atlas = build();
    return atlas;
}

} // namespace MenuStyle
