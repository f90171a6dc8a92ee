// GlyphAtlas: the glyphs of one font baked on demand, at whole pixel sizes, into one texture, so every
// label of that font draws from a single texture whatever its size.
//
// Glyph places are kept in texels from the top left; the texture may grow (its size then changes, the
// places stay) or, once at MAX_SIZE and full, start again empty (generation() counts those restarts).
#pragma once

#include "engine/render/texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

struct Glyph {
    int x = 0, y = 0;             // texels from the top left of the texture
    int width = 0, height = 0;    // zero for glyphs with no ink
    int xOffset = 0, yOffset = 0; // bitmap's top left from the pen on the baseline, y down
};

class GlyphAtlas {
public:
    static constexpr int START_SIZE = 512;
    static constexpr int MAX_SIZE = 2048;
    static constexpr int MAX_PIXEL_SIZE = 256; // larger text is drawn from this size, scaled up

    explicit GlyphAtlas(std::shared_ptr<Font> font);

    // Bakes the glyph when it is new; null only when the font is gone.
    const Glyph* glyph(uint32_t codepoint, int pixelSize);
    // The font's advance and kerning at a size of one, remembered: stb_truetype looks them up slowly.
    float advance(uint32_t codepoint);
    float kerning(uint32_t left, uint32_t right);
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    int size() const { return m_size; }
    int generation() const { return m_generation; }
    size_t glyphCount() const { return m_glyphs.size(); }

private:
    bool place(int w, int h, int& x, int& y);
    void grow();
    void restart();

    std::weak_ptr<Font> m_font;
    std::shared_ptr<Texture> m_texture;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::unordered_map<uint32_t, float> m_advances;
    std::unordered_map<uint64_t, float> m_kerning;
    std::vector<unsigned char> m_bitmap;
    int m_size = START_SIZE;
    int m_cursorX = 1, m_cursorY = 1, m_shelfHeight = 0;
    int m_generation = 0;
};

} // namespace engine
