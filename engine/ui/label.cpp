/*
 * Splits text into lines and finds where their baselines start. Setters that affect the split only
 * raise m_dirty; lines() runs layout() when that flag is set or the widget's width has changed, so
 * several edits in a row cost one pass. lineOrigin() applies the alignment to the stored lines
 * when asked, which is why changing the alignment needs no new layout. The box and the colour
 * belong to the widget, not to the label.
 */
#include "engine/ui/label.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Label::Awake() {
    // A widget that is already there keeps its own raycast setting.
    if (!getComponent<Widget>()) gameObject()->addComponent<Widget>()->setRaycastTarget(false);
}

Widget* Label::widget() const {
    return getComponent<Widget>();
}

void Label::setText(std::string_view text) {
    if (text == m_text) return;
    m_text = text;
    m_dirty = true;
}

void Label::reserveText(size_t bytes, size_t lines) {
    m_text.reserve(bytes);
    m_lines.reserve(lines);
}

void Label::setFontSize(float size) {
    // The negated test also catches NaN, and isfinite() catches infinity; the old size stays in
    // use.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::warningf("Label '{}': font size {} refused", name(), size);
        return;
    }
    m_fontSize = size;
    m_dirty = true;
}

std::shared_ptr<Font> Label::font() const {
    return m_font ? m_font : Font::defaultFont();
}

void Label::setFont(std::shared_ptr<Font> font) {
    m_font = std::move(font);
    m_dirty = true;
}

Color Label::color() const {
    const Widget* w = widget();
    return w ? w->color() : Color::white();
}

void Label::setColor(const Color& color) {
    if (Widget* w = widget()) w->setColor(color);
}

void Label::setWordWrap(bool wrap) {
    m_wrap = wrap;
    m_dirty = true;
}

void Label::setOverflow(TextOverflow overflow) {
    m_overflow = overflow;
    m_dirty = true;
}

const std::vector<TextLine>& Label::lines() {
    const Widget* w = widget();
    const float width = w ? w->size().x : 0.0f;
    if (m_dirty || width != m_laidOutWidth) layout();
    return m_lines;
}

void Label::layout() {
    m_dirty = false;
    m_lines.clear();
    const Widget* w = widget();
    const Vec2 box = w ? w->size() : Vec2(0.0f);
    m_laidOutWidth = box.x;
    const std::shared_ptr<Font> f = font();
    // Without a font each width is 0, so nothing wraps and the text splits at line breaks alone.
    const auto width = [&](size_t b, size_t e) {
        return f ? f->measureWidth(std::string_view(m_text).substr(b, e - b), m_fontSize) : 0.0f;
    };
    size_t start = 0;
    // Using <= gives an empty text one empty line, and a text that ends in a line break an empty
    // last line.
    while (start <= m_text.size()) {
        size_t end = m_text.find('\n', start);
        if (end == std::string::npos) end = m_text.size();
        size_t lineStart = start;
        // Break at the last space that keeps the line inside the width; a word longer than the width
        // stays whole on its own line.
        while (m_wrap && box.x > 0.0f && width(lineStart, end) > box.x) {
            // For "aa bb cc" in a box that holds just "aa bb", the spaces at 2 and 5 both fit, so
            // cut ends as 5. The line covers bytes 0 to 5 (end excluded) and the next starts at 6,
            // dropping the space.
            size_t cut = std::string::npos;
            for (size_t sp = m_text.find(' ', lineStart); sp != std::string::npos && sp < end;
                 sp = m_text.find(' ', sp + 1)) {
                if (width(lineStart, sp) > box.x) break;
                cut = sp;
            }
            if (cut == std::string::npos || cut == lineStart) {
                // The first word alone is too wide: it takes a line to itself and the rest wraps on.
                cut = m_text.find(' ', lineStart + 1);
                // No further space before the line break: the rest stays whole and is added after
                // the loop.
                if (cut == std::string::npos || cut >= end) break;
            }
            m_lines.push_back({lineStart, cut, width(lineStart, cut)});
            lineStart = cut + 1;
        }
        size_t trimmedEnd = end;
        if (trimmedEnd > lineStart && m_text[trimmedEnd - 1] == '\r') --trimmedEnd;
        m_lines.push_back({lineStart, trimmedEnd, width(lineStart, trimmedEnd)});
        start = end + 1;
    }
    if (m_overflow == TextOverflow::Truncate && f) {
        const float lh = f->lineHeight(m_fontSize);
        // At least one line is kept. A box 100 high with lines of 40 keeps floor(2.5) = 2; the
        // small addend saves the last line when rounding puts an exact fit just below a whole
        // number.
        const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::floor(box.y / lh + 1e-4f)));
        if (m_lines.size() > fit) m_lines.resize(fit);
    }
}

Vec2 Label::preferredSize() {
    const std::shared_ptr<Font> f = font();
    if (!f) return {0.0f, 0.0f};
    float w = 0.0f;
    for (const TextLine& l : lines())
        w = std::max(w, l.width);
    return {w, f->lineHeight(m_fontSize) * static_cast<float>(m_lines.size())};
}

Vec2 Label::lineOrigin(int line) {
    const Widget* w = widget();
    if (!w) return {0.0f, 0.0f};
    // Called for its effect: the overload below reads m_lines as it stands and cannot refresh it.
    lines();
    return lineOrigin(line, w->canvasRect(), w->canvasScale());
}

Vec2 Label::lineOrigin(int line, const UiRect& r, Vec2 s) const {
    const std::shared_ptr<Font> f = font();
    const std::vector<TextLine>& ls = m_lines;
    if (!f || line < 0 || line >= static_cast<int>(ls.size())) return {0.0f, 0.0f};
    // Text is laid out in the widget's own units; scales above it (a tween, a sprite space) stretch it.
    const int a = static_cast<int>(m_align);
    const float lh = f->lineHeight(m_fontSize) * s.y;
    const float blockHeight = lh * static_cast<float>(ls.size());
    // TextAlign runs in rows of three, so the remainder is the column and the quotient the row:
    // MiddleRight is 5, which gives h = 1 and v = 0.5.
    const float h = static_cast<float>(a % 3) * 0.5f;
    const float v = static_cast<float>(a / 3) * 0.5f; // 0 top, 1 bottom
    // With a rectangle from y = 0 to 100 and a block 40 high, v = 0.5 gives 100 - 60 * 0.5 = 70. A
    // block taller than the rectangle makes the difference negative, so when centred it sticks out
    // equally above and below.
    const float top = r.max().y - (r.size.y - blockHeight) * v;
    const float x = r.min.x + (r.size.x - ls[static_cast<size_t>(line)].width * s.x) * h;
    return {x, top - lh * static_cast<float>(line) - f->ascent(m_fontSize) * s.y};
}

} // namespace engine
