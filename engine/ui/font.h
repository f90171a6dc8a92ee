// Font: a TrueType font read with stb_truetype, measured at any pixel size; and UTF-8 decoding.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes the code point at text[pos] and moves pos past it; malformed bytes give U+FFFD, one byte each.
uint32_t nextCodepoint(std::string_view text, size_t& pos);

class Font {
public:
    // Null (and a logged error naming the file) when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::string& path);
    // Fonts/DejaVuSans.ttf under the resources, else the system's DejaVu Sans; null when neither loads.
    static std::shared_ptr<Font> defaultFont();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics in the units of size: the height in pixels from the lowest descender to the highest ascender.
    float ascent(float size) const;
    float descent(float size) const; // negative: below the baseline
    float lineHeight(float size) const;
    float advance(uint32_t codepoint, float size) const;
    float kerning(uint32_t left, uint32_t right, float size) const;
    // The width of one line of text (line breaks are not looked at).
    float measureWidth(std::string_view utf8, float size) const;

    // Renders one glyph's coverage at a pixel size into out (width * height bytes, rows top down, reused).
    // (xOffset, yOffset) is the bitmap's top left from the pen on the baseline, y pointing down. A glyph
    // with no ink (a space) gives a zero size.
    void rasterize(uint32_t codepoint, float pixelSize, std::vector<unsigned char>& out, int& width,
                   int& height, int& xOffset, int& yOffset) const;

private:
    Font() = default;
    struct Impl;
    std::vector<unsigned char> m_data;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
