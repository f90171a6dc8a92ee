/*
 * Turns the widgets under the root canvases into textured meshes and draws them through an
 * orthographic camera measured in pixels. build() runs in fixed stages: collectUnder() flattens
 * the trees into entries, these are sorted into draw order, emitImage() and emitLabel() cut them
 * into clipped polygons grouped as elements, assignLayers() finds which elements may be reordered,
 * and makeBatches() joins them by texture. The stages share member vectors that are refilled each
 * frame. Slots tie a sprite atlas or font to its texture and material, and stay until their owner
 * is gone and another needs the place.
 */
#include "engine/ui/ui_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace engine {

namespace {

constexpr float CELL_PIXELS = 64.0f;
constexpr int MAX_CLIPPED = 16; // a convex polygon of up to 4 corners gains at most 4 against a rectangle

// Alpha blending without depth writes leaves the order of the draws to decide what covers what,
// which is why the batching below must keep overlapping elements in order.
std::shared_ptr<Material> uiMaterial() {
    auto m = std::make_shared<Material>("UI", ShadingModel::Unlit);
    m->setBlend(BlendMode::Alpha);
    m->setDepthWrite(false);
    m->setDoubleSided(true);
    return m;
}

// Gives null for an empty image. Pixels are four bytes each; with height 4, image row 0 lands in
// texture row 3.
std::shared_ptr<Texture> textureOf(const Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    auto t = std::make_shared<Texture>(image.width, image.height, name);
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t>& dst = t->editPixels();
    // Images run top down, textures bottom up.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&dst[stride * static_cast<size_t>(image.height - 1 - y)],
                    &image.pixels[stride * static_cast<size_t>(y)], stride);
    t->setWrap(TextureWrap::Clamp);
    t->markChanged();
    return t;
}

UiRect intersect(const UiRect& a, const UiRect& b) {
    const Vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return {lo, glm::max(hi - lo, Vec2(0.0f))};
}

} // namespace

// Holds one texture source, a sprite atlas or a font: glyphs is set for fonts, pixels and texture
// for atlases. The weak owner keeps nothing alive; it tells when key may be the address of a dead
// object. Elements refer to a slot by index, and that index is also what groups them into batches.
struct UiRenderer::Slot {
    const void* key = nullptr;
    std::weak_ptr<const void> owner;
    const void* pixels = nullptr; // the atlas image the texture was made from
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material = uiMaterial();
    std::unique_ptr<GlyphAtlas> glyphs;
    bool texelUv = false; // glyph places, normalised once the frame's glyphs are all baked
};

UiRenderer::UiRenderer() {
    m_view.orthographic = true;
    m_view.nearClip = -1.0f;
    m_view.farClip = 1.0f;
}

UiRenderer::~UiRenderer() = default;

// Clears only depth, so the UI lands over the colours already in the frame.
void UiRenderer::render(Renderer& renderer) {
    build(renderer.frameWidth(), renderer.frameHeight());
    if (m_draws.size() == 0) return;
    renderer.renderCamera(m_view, ClearFlags::DepthOnly, Color::clear(), m_draws, this);
}

void UiRenderer::build(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(std::max(screenWidth, 1)),
                h = static_cast<float>(std::max(screenHeight, 1));
    // A camera in pixels, origin bottom left, sitting on the plane it draws: fog, measured from the
    // camera, never reaches the UI.
    m_view.screenWidth = static_cast<int>(w);
    m_view.screenHeight = static_cast<int>(h);
    m_view.orthographicSize = h * 0.5f;
    m_view.position = {w * 0.5f, h * 0.5f, 0.0f};
    m_screen = {{0.0f, 0.0f}, {w, h}};

    m_stats = {};
    m_draws.clear();
    m_elements.clear();
    m_vertices.clear();
    m_indices.clear();
    m_entries.clear();
    // The hit test's canvases in the hit test's order (canvases nested in another are laid out, and drawn,
    // by the outer one).
    Canvas::rootCanvasesInOrder(m_canvases);
    for (Canvas* c : m_canvases) {
        // A root canvas can itself sit below other widgets, whose alphas still count. The loop
        // starts at the parent because collectUnder() applies the canvas object's own alpha.
        float alphaAbove = 1.0f;
        for (const Transform* t = c->transform()->parent(); t; t = t->parent())
            if (const Widget* w = t->gameObject()->getComponent<Widget>())
                alphaAbove *= w->alpha() * w->color().a;
        collectUnder(c->transform(), c, nullptr, Affine{}, Vec2(1.0f), alphaAbove, false, {});
    }
    // The same key as in UiEvents::raycast, where the greatest entry wins: here it is drawn last,
    // so the two orders must change together. sequence is unique, which leaves std::sort no ties.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.sortOrder, a.depth, a.sequence) < std::tie(b.sortOrder, b.depth, b.sequence);
    });
    for (const Entry& e : m_entries) {
        if (!(e.color.a > 0.0f)) continue;
        m_clip = e.clipped ? intersect(e.clip, m_screen) : m_screen;
        // Points into m_entries, which no longer changes while the elements are emitted.
        m_turn = &e.turn;
        if (e.image && e.image->enabled()) emitImage(e);
        if (e.label && e.label->enabled()) emitLabel(e);
    }
    assignLayers();
    makeBatches();
}

// One walk down each canvas: placements, alphas and clips follow from the parent's, so no widget walks
// back up to its canvas.
void UiRenderer::collectUnder(Transform* t, const Canvas* canvas, const UiPlacement* parent,
                              const Affine& turnAbove, Vec2 frameScaleAbove, float alphaAbove, bool clipped,
                              const UiRect& clip) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Widget* w = nullptr;
    SpriteImage* image = nullptr;
    Label* label = nullptr;
    for (const auto& c : go->components()) {
        Component* comp = c.get();
        if (!w && (w = dynamic_cast<Widget*>(comp))) continue;
        if (!image && (image = dynamic_cast<SpriteImage*>(comp))) continue;
        if (!label) label = dynamic_cast<Label*>(comp);
    }
    const UiPlacement place =
        parent ? childPlacement(*parent, t, w) : UiPlacement{canvas->rect(), {0.0f, 0.0f}, {1.0f, 1.0f}};
    // Both the widget's alpha and its colour's alpha pass down, even from a disabled widget: 0.5
    // above and 0.5 here leave 0.25 for the children. The tint is mixed in later and stays with
    // this widget alone.
    const float alpha = w ? alphaAbove * w->alpha() * w->color().a : alphaAbove;
    // A plain product of the local scales below the canvas, kept apart from place.scale because
    // slice borders are sized by this one and text by the other.
    const Vec2 frameScale =
        parent ? frameScaleAbove * Vec2(t->localScale().x, t->localScale().y) : frameScaleAbove;
    Affine turn = turnAbove;
    if (parent) {
        // Only the turn in the screen plane is used, read from where the local x axis ends up.
        // Rectangles stay upright; polygon() turns their corners when they are emitted.
        const Vec3 axis = t->localRotation() * Vec3(1.0f, 0.0f, 0.0f);
        const float angle = std::atan2(axis.y, axis.x);
        if (std::abs(angle) > 1e-6f) {
            // turnAbove after a turn about this object's pivot.
            const float c = std::cos(angle), sn = std::sin(angle);
            const Vec2 p = canvas->canvasToScreen(place.origin);
            // rx and ry are the turned axes and ro the offset that keeps the pivot in place. A
            // quarter turn about (100, 50) gives rx (0, 1), ry (-1, 0) and ro (150, -50), which
            // maps (100, 50) to itself.
            const Vec2 rx(c, sn), ry(-sn, c), ro = p - rx * p.x - ry * p.y;
            turn.x = turnAbove.x * rx.x + turnAbove.y * rx.y;
            turn.y = turnAbove.x * ry.x + turnAbove.y * ry.y;
            turn.o = turnAbove.x * ro.x + turnAbove.y * ro.y + turnAbove.o;
            turn.identity = false;
        }
    }
    UiRect childClip = clip;
    bool childClipped = clipped;
    if (w && w->enabled()) {
        const UiRect rect = canvas->canvasToScreen(place.rect);
        const Color& own = w->color();
        const Color& tint = w->tint();
        const Color color{own.r * tint.r, own.g * tint.g, own.b * tint.b, alpha * tint.a};
        // rect is in screen pixels and place.rect in canvas units, which the label layout needs.
        // The clip stored is the one from above, so a clipping widget is not cut by its own
        // rectangle.
        m_entries.push_back({w, image, label, canvas, rect, place.rect, glm::abs(place.scale),
                             glm::abs(frameScale), color, turn, canvas->sortOrder(), w->depth(),
                             static_cast<int>(m_entries.size()), clipped, clip});
        if (w->clipsChildren()) {
            childClip = clipped ? intersect(rect, clip) : rect;
            childClipped = true;
        }
    }
    for (Transform* child : t->children())
        collectUnder(child, canvas, &place, turn, frameScale, alpha, childClipped, childClip);
}

// ---- geometry ----

void UiRenderer::beginElement(int slot, const Color& color) {
    // The bounds start inverted so that the first polygon sets them.
    m_elements.push_back({static_cast<uint32_t>(m_vertices.size()), 0,
                          static_cast<uint32_t>(m_indices.size()), 0, slot, 0, Vec2(1e30f), Vec2(-1e30f),
                          color});
    // Valid only until the next push_back, so one element must be ended before another begins.
    m_current = &m_elements.back();
}

void UiRenderer::endElement() {
    // An element whose polygons were all empty or clipped away has added no vertices or indices,
    // so removing it disturbs no other range.
    if (m_current->vertexCount == 0) m_elements.pop_back();
    m_current = nullptr;
}

// Takes a convex polygon of 3 or 4 corners in screen pixels, turns it, clips it to m_clip and
// appends it to the current element as a triangle fan. Clipping the vertices here is what lets
// widgets with different clips share one draw call.
void UiRenderer::polygon(const Vert* in, int n) {
    Vert turned[4];
    if (m_turn && !m_turn->identity && n <= 4) {
        for (int i = 0; i < n; ++i)
            turned[i] = {m_turn->apply(in[i].pos), in[i].uv};
        in = turned;
    }
    Vec2 lo = in[0].pos, hi = in[0].pos;
    for (int i = 1; i < n; ++i)
        lo = glm::min(lo, in[i].pos), hi = glm::max(hi, in[i].pos);
    const Vec2 cmin = m_clip.min, cmax = m_clip.max();
    if (hi.x <= cmin.x || hi.y <= cmin.y || lo.x >= cmax.x || lo.y >= cmax.y) return;
    Vert bufA[MAX_CLIPPED], bufB[MAX_CLIPPED];
    const Vert* poly = in;
    if (lo.x < cmin.x || lo.y < cmin.y || hi.x > cmax.x || hi.y > cmax.y) {
        // Sutherland-Hodgman against the four edges; uv follows the position linearly.
        std::copy(in, in + n, bufA);
        Vert* src = bufA;
        Vert* dst = bufB;
        for (int edge = 0; edge < 4 && n > 0; ++edge) {
            // Edges 0 to 3 are left, bottom, right and top.
            const int axis = edge & 1;
            const bool isMin = edge < 2;
            const float bound = isMin ? cmin[axis] : cmax[axis];
            const auto inside = [&](const Vert& v) {
                return isMin ? v.pos[axis] >= bound : v.pos[axis] <= bound;
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const Vert& a = src[i];
                const Vert& b = src[(i + 1) % n];
                const bool ina = inside(a), inb = inside(b);
                if (ina) dst[m++] = a;
                if (ina != inb) {
                    // The two ends lie on opposite sides of the bound, so the divisor is not zero.
                    // From x -10 to 30 with the bound at 0, t is 10 / 40 = 0.25, and the uv moves
                    // a quarter of the way too.
                    const float t = (bound - a.pos[axis]) / (b.pos[axis] - a.pos[axis]);
                    dst[m++] = {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t};
                }
            }
            n = m;
            std::swap(src, dst);
        }
        if (n < 3) return;
        poly = src;
        // The bounds must shrink to the clipped shape, or assignLayers() would count overlaps that
        // are not visible.
        lo = hi = poly[0].pos;
        for (int i = 1; i < n; ++i)
            lo = glm::min(lo, poly[i].pos), hi = glm::max(hi, poly[i].pos);
    }
    const uint32_t base = m_current->vertexCount;
    m_vertices.insert(m_vertices.end(), poly, poly + n);
    // n corners give n - 2 triangles: a rectangle cut to 5 corners becomes 3 triangles, 9 indices.
    // base counts from the element's own start, since makeBatches() moves elements to new places.
    for (int i = 1; i + 1 < n; ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + static_cast<uint32_t>(i));
        m_indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
    m_current->vertexCount += static_cast<uint32_t>(n);
    m_current->indexCount += static_cast<uint32_t>((n - 2) * 3);
    m_current->min = glm::min(m_current->min, lo);
    m_current->max = glm::max(m_current->max, hi);
}

void UiRenderer::quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
    // Empty pieces vanish here, such as the border slices of a sprite without borders.
    if (max.x <= min.x || max.y <= min.y) return;
    const Vert v[4] = {{min, uvMin},
                       {{min.x, max.y}, {uvMin.x, uvMax.y}},
                       {max, uvMax},
                       {{max.x, min.y}, {uvMax.x, uvMin.y}}};
    polygon(v, 4);
}

void UiRenderer::emitImage(const Entry& e) {
    const SpriteImage& image = *e.image;
    const SpriteFrame* f = image.frame();
    if (!f) return;
    const Color color = e.color;
    const UiRect r = e.rect;
    if (!(r.size.x > 0.0f && r.size.y > 0.0f)) return;
    const SpriteAtlas& atlas = *image.atlas();
    const UiRect uv = atlas.uv(*f);
    beginElement(atlasSlot(image.atlas()), color);
    const Vec2 lo = r.min, hi = r.max();
    switch (image.type) {
    case SpriteImageType::Simple:
        quad(lo, hi, uv.min, uv.max());
        break;
    case SpriteImageType::Sliced: {
        // Borders keep their frame pixels, one design unit each (also in a sprite space, whose units
        // are a hundred frame pixels), shrunk together when they would meet.
        const Vec2 ppu = e.frameScale * e.canvas->scale();
        float bl = static_cast<float>(f->borderLeft) * ppu.x, br = static_cast<float>(f->borderRight) * ppu.x;
        float bb = static_cast<float>(f->borderBottom) * ppu.y, bt = static_cast<float>(f->borderTop) * ppu.y;
        // Borders of 20 and 20 pixels in a width of 30 get k = 0.75 and become 15 each. The uv
        // borders below stay whole, so the corner art shrinks rather than being cut off.
        if (bl + br > r.size.x) {
            const float k = r.size.x / (bl + br);
            bl *= k, br *= k;
        }
        if (bb + bt > r.size.y) {
            const float k = r.size.y / (bb + bt);
            bb *= k, bt *= k;
        }
        const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
        const float xs[4] = {lo.x, lo.x + bl, hi.x - br, hi.x};
        const float ys[4] = {lo.y, lo.y + bb, hi.y - bt, hi.y};
        const float us[4] = {uv.min.x, uv.min.x + static_cast<float>(f->borderLeft) / aw,
                             uv.max().x - static_cast<float>(f->borderRight) / aw, uv.max().x};
        const float vs[4] = {uv.min.y, uv.min.y + static_cast<float>(f->borderBottom) / ah,
                             uv.max().y - static_cast<float>(f->borderTop) / ah, uv.max().y};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                quad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        break;
    }
    case SpriteImageType::Filled: {
        const float fill = image.fillAmount();
        if (!(fill > 0.0f)) break;
        if (image.fillMethod == FillMethod::Horizontal) {
            quad(lo, {lo.x + r.size.x * fill, hi.y}, uv.min, {uv.min.x + uv.size.x * fill, uv.max().y});
        } else if (image.fillMethod == FillMethod::Vertical) {
            quad(lo, {hi.x, lo.y + r.size.y * fill}, uv.min, {uv.max().x, uv.min.y + uv.size.y * fill});
        } else {
            // Clockwise from the top, a fan from the centre through the rectangle's edge.
            const Vec2 c = r.center(), half = r.size * 0.5f;
            // The angle runs clockwise from straight up, hence sine for x and cosine for y. The
            // nearer of the two sides is where the ray leaves the rectangle; 1e30 rules out a side
            // the ray runs parallel to.
            const auto edgeAt = [&](float angle) {
                const Vec2 d(std::sin(angle), std::cos(angle));
                const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
                const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
                const Vec2 p = c + d * std::min(tx, ty);
                return Vert{p, uv.min + (p - lo) / r.size * uv.size};
            };
            const float corner = std::atan2(half.x, half.y);
            const float pi = 3.14159265f;
            // Breaking the sweep at the corners keeps each triangle's outer edge on the
            // rectangle's side. For a square the stops are 45, 135, 225, 315 and 360 degrees, so a
            // fill of 0.25 ends at 90 and gives triangles from 0 to 45 and from 45 to 90.
            const float stops[5] = {corner, pi - corner, pi + corner, 2.0f * pi - corner, 2.0f * pi};
            const float end = 2.0f * pi * fill;
            const Vert centre{c, uv.min + uv.size * 0.5f};
            float from = 0.0f;
            for (float stop : stops) {
                const float to = std::min(stop, end);
                if (to > from) {
                    const Vert tri[3] = {centre, edgeAt(from), edgeAt(to)};
                    polygon(tri, 3);
                }
                from = to;
                if (to >= end) break;
            }
        }
        break;
    }
    }
    endElement();
}

void UiRenderer::emitLabel(const Entry& e) {
    Label& label = *e.label;
    if (label.text().empty()) return;
    const std::shared_ptr<Font> font = label.font();
    if (!font) return;
    const Color color = e.color;
    const Canvas* canvas = e.canvas;
    const Vec2 ppu = e.scale * canvas->scale(); // pixels per unit of the font size
    if (!(ppu.x > 0.0f && ppu.y > 0.0f)) return;
    const float size = label.fontSize();
    // Size 24 at 1.3 pixels per unit is 31.2 pixels: glyphs are baked at 31 and stretched by 31.2
    // / 31. When the size is clamped, the stretch makes up the rest.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(size * ppu.y)), 1, GlyphAtlas::MAX_PIXEL_SIZE);
    // The bitmaps are baked at a whole pixel size; stretch them to the exact size the layout measured.
    const float qx = size * ppu.x / static_cast<float>(pixelSize),
                qy = size * ppu.y / static_cast<float>(pixelSize);
    const int slot = fontSlot(font);
    GlyphAtlas& glyphs = *m_slots[static_cast<size_t>(slot)]->glyphs;
    const std::string& text = label.text();
    const std::vector<TextLine>& lines = label.lines();
    const int lineCount = static_cast<int>(lines.size());
    beginElement(slot, color);
    for (int i = 0; i < lineCount; ++i) {
        const TextLine& line = lines[static_cast<size_t>(i)];
        // Whole-pixel baselines: sharp text, and two labels at one place land on the same pixels.
        const Vec2 origin = glm::round(canvas->canvasToScreen(label.lineOrigin(i, e.canvasRect, e.scale)));
        float pen = origin.x;
        uint32_t prev = 0;
        const std::string_view s(text.data() + line.begin, line.end - line.begin);
        for (size_t pos = 0; pos < s.size();) {
            const uint32_t cp = nextCodepoint(s, pos);
            // Kerning and advance scale with the exact size, not the baked one, so the rounding of
            // pixelSize does not add up along the line.
            if (prev) pen += glyphs.kerning(prev, cp) * size * ppu.x;
            prev = cp;
            // Characters without a picture, such as a space, draw nothing but still advance the
            // pen.
            if (const Glyph* g = glyphs.glyph(cp, pixelSize); g && g->width > 0) {
                const float x0 = pen + static_cast<float>(g->xOffset) * qx;
                const float y1 = origin.y - static_cast<float>(g->yOffset) * qy;
                const Vec2 lo(x0, y1 - static_cast<float>(g->height) * qy);
                const Vec2 hi(x0 + static_cast<float>(g->width) * qx, y1);
                // Texel places from the top left: (x, y + height) is the bottom left.
                quad(lo, hi, {static_cast<float>(g->x), static_cast<float>(g->y + g->height)},
                     {static_cast<float>(g->x + g->width), static_cast<float>(g->y)});
            }
            pen += glyphs.advance(cp) * size * ppu.x;
        }
    }
    endElement();
}

// ---- textures ----

int UiRenderer::atlasSlot(const std::shared_ptr<SpriteAtlas>& atlas) {
    int reusable = -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = *m_slots[i];
        // Expiry is tested before the key, because a new object can be given the address of a
        // destroyed one. The first dead slot is remembered and taken over only when the whole
        // search finds no match.
        if (s.owner.expired()) {
            if (reusable < 0) reusable = static_cast<int>(i);
            continue;
        }
        if (s.key != atlas.get()) continue;
        // New art is recognised by the address of the pixel buffer; the contents are not compared.
        if (s.pixels != atlas->pixels().pixels.data()) { // new art for the atlas
            s.pixels = atlas->pixels().pixels.data();
            s.texture = textureOf(atlas->pixels(), atlas->name());
        }
        return static_cast<int>(i);
    }
    if (reusable < 0) {
        m_slots.push_back(std::make_unique<Slot>());
        reusable = static_cast<int>(m_slots.size() - 1);
    }
    Slot& s = *m_slots[static_cast<size_t>(reusable)];
    s = Slot{};
    s.key = atlas.get();
    s.owner = atlas;
    s.pixels = atlas->pixels().pixels.data();
    s.texture = textureOf(atlas->pixels(), atlas->name());
    return reusable;
}

// Works as atlasSlot() does, but sets no texture: glyphs are baked while labels are emitted, and
// makeBatches() asks the glyph atlas for its texture afterwards.
int UiRenderer::fontSlot(const std::shared_ptr<Font>& font) {
    int reusable = -1;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = *m_slots[i];
        if (s.owner.expired()) {
            if (reusable < 0) reusable = static_cast<int>(i);
            continue;
        }
        if (s.key == font.get() && s.glyphs) return static_cast<int>(i);
    }
    if (reusable < 0) {
        m_slots.push_back(std::make_unique<Slot>());
        reusable = static_cast<int>(m_slots.size() - 1);
    }
    Slot& s = *m_slots[static_cast<size_t>(reusable)];
    s = Slot{};
    s.key = font.get();
    s.owner = font;
    s.glyphs = std::make_unique<GlyphAtlas>(font);
    s.texelUv = true;
    return reusable;
}

// Gives the atlas that labels draw from, making the slot when the font has none yet. The reference
// must not be used after the font is gone, as its slot may then be taken over.
GlyphAtlas& UiRenderer::glyphs(const std::shared_ptr<Font>& font) {
    return *m_slots[static_cast<size_t>(fontSlot(font))]->glyphs;
}

// ---- batching ----

void UiRenderer::assignLayers() {
    // An element goes on the lowest layer above every earlier element it overlaps that has another
    // texture, and not below those it overlaps with its own: drawing layer by layer, texture by texture,
    // then keeps every overlap in order while elements that do not touch share one call.
    const int cx = std::max(1, static_cast<int>(std::ceil(m_screen.size.x / CELL_PIXELS)));
    const int cy = std::max(1, static_cast<int>(std::ceil(m_screen.size.y / CELL_PIXELS)));
    // A screen of 1080 by 1920 needs 17 by 30 cells. The grid only grows, and surplus cells are
    // cleared with the rest.
    if (static_cast<int>(m_cells.size()) < cx * cy) m_cells.resize(static_cast<size_t>(cx * cy));
    for (auto& cell : m_cells)
        cell.clear();
    // Each element stamps the ones it has examined with its own index, so an earlier element found
    // in several cells is tested once and the marks need no clearing in between.
    m_seen.assign(m_elements.size(), UINT32_MAX);
    int topLayer = -1;
    for (uint32_t i = 0; i < m_elements.size(); ++i) {
        Element& el = m_elements[i];
        // On a screen 1024 wide a right edge at 1024 gives cell 16 of 0 to 15, hence the clamp.
        const int x0 = std::clamp(static_cast<int>(el.min.x / CELL_PIXELS), 0, cx - 1);
        const int x1 = std::clamp(static_cast<int>(el.max.x / CELL_PIXELS), 0, cx - 1);
        const int y0 = std::clamp(static_cast<int>(el.min.y / CELL_PIXELS), 0, cy - 1);
        const int y1 = std::clamp(static_cast<int>(el.max.y / CELL_PIXELS), 0, cy - 1);
        int layer = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (uint32_t j : m_cells[static_cast<size_t>(y * cx + x)]) {
                    if (m_seen[j] == i) continue;
                    m_seen[j] = i;
                    const Element& o = m_elements[j];
                    if (o.max.x <= el.min.x || el.max.x <= o.min.x || o.max.y <= el.min.y ||
                        el.max.y <= o.min.y)
                        continue;
                    // An image, a label on it and a second image over the label get layers 0, 1
                    // and 2; an image elsewhere from the same atlas stays on 0 and shares the
                    // first one's call.
                    layer = std::max(layer, o.layer + (o.slot == el.slot ? 0 : 1));
                }
        el.layer = layer;
        topLayer = std::max(topLayer, layer);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_cells[static_cast<size_t>(y * cx + x)].push_back(i);
    }
    m_stats.layers = topLayer + 1;
}

void UiRenderer::makeBatches() {
    m_order.resize(m_elements.size());
    for (uint32_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    // The index comes last so that elements of one layer and slot keep their draw order.
    std::sort(m_order.begin(), m_order.end(), [this](uint32_t a, uint32_t b) {
        const Element& x = m_elements[a];
        const Element& y = m_elements[b];
        return std::tie(x.layer, x.slot, a) < std::tie(y.layer, y.slot, b);
    });
    m_stats.elements = static_cast<int>(m_elements.size());
    const Mat4 identity(1.0f);
    size_t batch = 0;
    for (size_t start = 0; start < m_order.size();) {
        const int slotIndex = m_elements[m_order[start]].slot;
        size_t end = start;
        // A run goes on across a layer boundary when the slot stays the same: slots 0 and 1 on
        // layer 0, then 1 and 2 on layer 1, make three batches, not four.
        while (end < m_order.size() && m_elements[m_order[end]].slot == slotIndex)
            ++end;
        // Meshes are kept from frame to frame and held by pointer, so those already handed to
        // m_draws stay put when the vector grows.
        if (batch == m_meshes.size()) m_meshes.push_back(std::make_unique<Mesh>("UiBatch"));
        Mesh& mesh = *m_meshes[batch++];
        Slot& slot = *m_slots[static_cast<size_t>(slotIndex)];
        const float texel = slot.glyphs ? 1.0f / static_cast<float>(slot.glyphs->size()) : 1.0f;
        std::vector<Vertex>& verts = mesh.editVertices();
        std::vector<uint32_t>& idx = mesh.editIndices();
        verts.clear();
        idx.clear();
        for (size_t k = start; k < end; ++k) {
            const Element& el = m_elements[m_order[k]];
            const uint32_t base = static_cast<uint32_t>(verts.size());
            for (uint32_t i = 0; i < el.vertexCount; ++i) {
                const Vert& v = m_vertices[el.firstVertex + i];
                // Glyph uvs arrive in texels counted from the top, and the atlas size is settled
                // only once all labels are emitted. Row 32 of 256 becomes v = 1 - 32 / 256 =
                // 0.875.
                const Vec2 uv = slot.texelUv ? Vec2(v.uv.x * texel, 1.0f - v.uv.y * texel) : v.uv;
                verts.push_back({{v.pos.x, v.pos.y, 0.0f}, {0.0f, 0.0f, -1.0f}, uv, el.color});
            }
            for (uint32_t n = 0; n < el.indexCount; ++n)
                idx.push_back(base + m_indices[el.firstIndex + n]);
        }
        mesh.markChanged();
        m_stats.vertices += verts.size();
        // Set for each batch, since the texture behind a slot can change between frames.
        slot.material->setMainTexture(slot.glyphs ? slot.glyphs->texture() : slot.texture);
        m_draws.add(&mesh, slot.material.get(), identity);
        start = end;
    }
    m_stats.batches = static_cast<int>(batch);
}

void UiRenderSystem::render() {
    if (m_graphics.isNull()) return;
    m_renderer.render(m_graphics.renderer());
}

} // namespace engine
