/*
 * Reads a TrueType file into memory, hands it to stb_truetype and turns the font's own units into
 * pixels. load() stores the vertical metrics and the scale for a height of one pixel; the metric
 * methods and rasterize() multiply that scale by the requested size, so one loaded font serves
 * different sizes. measureWidth() walks its text through nextCodepoint() and adds up advances and
 * kerning.
 */
#include "engine/ui/font.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerPixelHeight = 1.0f; // scale for a size of 1 pixel
};

// pos must be below s.size() on entry. The lead byte gives the number of continuation bytes, and
// each of those adds six bits: for E2 82 AC the lead leaves 2, then comes 0x82, then 0x20AC, and
// pos moves on by 3.
uint32_t nextCodepoint(std::string_view s, size_t& pos) {
    constexpr uint32_t BAD = 0xFFFD;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(pos);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++pos;
        return BAD;
    }
    // The text ends inside the sequence. As in the other failures only the lead byte is skipped,
    // so decoding resumes at the very next byte and a caller's loop still advances.
    if (pos + static_cast<size_t>(extra) >= s.size()) {
        ++pos;
        return BAD;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char cc = byte(pos + static_cast<size_t>(i));
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return BAD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t MIN_FOR_LENGTH[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past the Unicode range and UTF-16 surrogates. C0 80, for
    // example, decodes to 0, below the 0x80 that a two-byte form must reach.
    if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return BAD;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::errorf("Font: cannot open '{}'", path);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    // stb_truetype keeps a pointer into this buffer, not a copy, so m_data must stay unchanged for
    // as long as the font info is used.
    f->m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->m_impl = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(f->m_data.data(), 0);
    if (f->m_data.size() < 12 || offset < 0 || !stbtt_InitFont(&f->m_impl->info, f->m_data.data(), offset)) {
        Log::errorf("Font: '{}' is not a TrueType font", path);
        return nullptr;
    }
    Impl& im = *f->m_impl;
    stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
    im.unitsPerPixelHeight = stbtt_ScaleForPixelHeight(&im.info, 1.0f);
    return f;
}

std::shared_ptr<Font> Font::defaultFont() {
    static std::mutex mutex;
    static std::shared_ptr<Font> font;
    static bool tried = false;
    std::lock_guard lock(mutex);
    if (!tried) {
        // Set before loading, so a failure is remembered too and later calls return null without
        // trying the files again.
        tried = true;
        const std::string packaged = App::resourcesPath() + "/Fonts/DejaVuSans.ttf";
        std::error_code ec;
        if (std::filesystem::exists(packaged, ec)) font = load(packaged);
        if (!font) font = load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    }
    return font;
}

float Font::ascent(float size) const {
    return static_cast<float>(m_impl->ascent) * m_impl->unitsPerPixelHeight * size;
}

float Font::descent(float size) const {
    return static_cast<float>(m_impl->descent) * m_impl->unitsPerPixelHeight * size;
}

float Font::lineHeight(float size) const {
    const Impl& im = *m_impl;
    // The descent is negative, so subtracting it adds to the height: 1900 - (-500) + 0 gives 2400
    // font units.
    return static_cast<float>(im.ascent - im.descent + im.lineGap) * im.unitsPerPixelHeight * size;
}

float Font::advance(uint32_t codepoint, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_impl->info, static_cast<int>(codepoint), &adv, &lsb);
    return static_cast<float>(adv) * m_impl->unitsPerPixelHeight * size;
}

float Font::kerning(uint32_t left, uint32_t right, float size) const {
    const int k =
        stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(k) * m_impl->unitsPerPixelHeight * size;
}

float Font::measureWidth(std::string_view text, float size) const {
    float w = 0.0f;
    uint32_t prev = 0;
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t cp = nextCodepoint(text, pos);
        // Zero stands for "no previous character", so the first code point gets no kerning.
        if (prev) w += kerning(prev, cp, size);
        w += advance(cp, size);
        prev = cp;
    }
    return w;
}

void Font::rasterize(uint32_t codepoint, float pixelSize, std::vector<unsigned char>& out, int& width,
                     int& height, int& xOffset, int& yOffset) const {
    const float scale = m_impl->unitsPerPixelHeight * pixelSize;
    const int cp = static_cast<int>(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&m_impl->info, cp, scale, scale, &x0, &y0, &x1, &y1);
    width = std::max(0, x1 - x0);
    height = std::max(0, y1 - y0);
    xOffset = x0;
    yOffset = y0;
    // An empty box empties the buffer and skips the rendering below. Shrinking keeps the vector's
    // capacity, so a caller that reuses it avoids repeated allocations.
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (width > 0 && height > 0)
        stbtt_MakeCodepointBitmap(&m_impl->info, out.data(), width, height, width, scale, scale, cp);
}

} // namespace engine
