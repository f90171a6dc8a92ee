/*
 * Bakes glyphs into one texture on first request and answers later requests from hash maps.
 * glyph() asks place() for a spot on the current shelf, a row filled from left to right; when that
 * fails it doubles the texture with grow(), or at MAX_SIZE empties it with restart(). Growth and
 * restarts both replace the texture object, so callers should fetch texture() and size() again
 * after asking for glyphs. A restart also voids glyph places and pointers handed out earlier.
 */
#include "engine/ui/glyph_atlas.h"

#include "engine/core/log.h"
#include "engine/ui/font.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int PADDING = 1; // keeps bilinear sampling from bleeding into the neighbours

std::shared_ptr<Texture> blankTexture(int size) {
    auto t = std::make_shared<Texture>(size, size, "GlyphAtlas");
    // White ink everywhere; coverage lives in alpha, so the label's colour multiplies straight in.
    std::vector<uint8_t>& px = t->editPixels();
    for (size_t i = 0; i < px.size(); i += 4)
        px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
    t->setWrap(TextureWrap::Clamp);
    t->markChanged();
    return t;
}

} // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<Font> font) : m_font(font), m_texture(blankTexture(START_SIZE)) {}

// Writes x and y only on success. A failed call may already have moved the cursor to a new shelf,
// and a retry after grow() carries on from there. In an empty atlas a glyph of 20 by 30 lands at
// (1, 1), moves the cursor to x = 22 and makes the shelf 30 high.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (m_cursorX + w + PADDING > m_size) {
        m_cursorX = PADDING;
        m_cursorY += m_shelfHeight + PADDING;
        m_shelfHeight = 0;
    }
    if (m_cursorY + h + PADDING > m_size || w + 2 * PADDING > m_size) return false;
    x = m_cursorX;
    y = m_cursorY;
    m_cursorX += w + PADDING;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

void GlyphAtlas::grow() {
    const int old = m_size;
    m_size *= 2;
    std::shared_ptr<Texture> bigger = blankTexture(m_size);
    // Rows run bottom up: the old texture's top rows become the top rows of the new one.
    const std::vector<uint8_t>& src = m_texture->pixels();
    // Going from 512 to 1024, old row 510 is copied to row 1022: both lie one row below the top,
    // so a glyph place with y = 1 stays right.
    std::vector<uint8_t>& dst = bigger->editPixels();
    const size_t oldStride = static_cast<size_t>(old) * 4, newStride = static_cast<size_t>(m_size) * 4;
    for (int row = 0; row < old; ++row)
        std::memcpy(&dst[static_cast<size_t>(row + m_size - old) * newStride],
                    &src[static_cast<size_t>(row) * oldStride], oldStride);
    bigger->markChanged();
    m_texture = std::move(bigger);
    // The free space right of the shelves is new too, but shelves only go on downwards: simpler, and
    // growth is rare.
}

void GlyphAtlas::restart() {
    Log::warningf("GlyphAtlas: {} glyphs filled {}x{} texels; starting again", m_glyphs.size(), m_size,
                  m_size);
    m_glyphs.clear();
    m_texture = blankTexture(m_size);
    m_cursorX = m_cursorY = PADDING;
    m_shelfHeight = 0;
    // Signals that earlier glyph places are void. The advance and kerning maps are kept, since
    // they do not depend on the texture.
    ++m_generation;
}

float GlyphAtlas::advance(uint32_t codepoint) {
    if (auto it = m_advances.find(codepoint); it != m_advances.end()) return it->second;
    const std::shared_ptr<Font> font = m_font.lock();
    const float a = font ? font->advance(codepoint, 1.0f) : 0.0f;
    m_advances.emplace(codepoint, a);
    return a;
}

float GlyphAtlas::kerning(uint32_t left, uint32_t right) {
    // The left code point fills the high half because the order of the pair matters: 'A' then 'V'
    // gives 0x4100000056.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    if (auto it = m_kerning.find(key); it != m_kerning.end()) return it->second;
    const std::shared_ptr<Font> font = m_font.lock();
    const float k = font ? font->kerning(left, right, 1.0f) : 0.0f;
    m_kerning.emplace(key, k);
    return k;
}

const Glyph* GlyphAtlas::glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    const std::shared_ptr<Font> font = m_font.lock();
    if (!font) return nullptr;
    Glyph g;
    font->rasterize(codepoint, static_cast<float>(pixelSize), m_bitmap, g.width, g.height, g.xOffset,
                    g.yOffset);
    if (g.width > 0 && g.height > 0) {
        // The loop ends because the size doubles only up to MAX_SIZE (512, 1024, 2048) and a
        // restart empties m_glyphs. A glyph that fails even then is stored with zero size, so
        // later requests find it in the map.
        while (!place(g.width, g.height, g.x, g.y)) {
            if (m_size < MAX_SIZE) {
                grow();
            } else if (!m_glyphs.empty()) {
                restart();
            } else {
                Log::warningf("GlyphAtlas: glyph U+{:04X} at {} pixels does not fit", codepoint, pixelSize);
                g.width = g.height = 0;
                break;
            }
        }
        // Fetched only after placing, because grow() and restart() swap in another texture.
        std::vector<uint8_t>& px = m_texture->editPixels();
        for (int row = 0; row < g.height; ++row) {
            const int texRow = m_size - 1 - (g.y + row);
            uint8_t* dst =
                &px[(static_cast<size_t>(texRow) * static_cast<size_t>(m_size) + static_cast<size_t>(g.x)) *
                    4];
            const unsigned char* src = &m_bitmap[static_cast<size_t>(row) * static_cast<size_t>(g.width)];
            for (int col = 0; col < g.width; ++col)
                dst[col * 4 + 3] = src[col];
        }
        m_texture->markChanged();
    }
    // Elements of an unordered_map keep their address through a rehash, so the pointer holds until
    // restart() clears the map.
    return &m_glyphs.emplace(key, g).first->second;
}

} // namespace engine
