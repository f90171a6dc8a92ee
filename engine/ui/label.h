// Label: UTF-8 text in a widget's rectangle: font and size, colour (the widget's), alignment, line
// breaks, word wrapping and overflow.
//
// A label adds a widget to its object when there is none; that widget is not a raycast target, so text
// over a button never takes its presses.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/canvas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Widget;

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Overflow: lines past the bottom of the rectangle still show; Truncate drops them.
enum class TextOverflow { Overflow, Truncate };

struct TextLine {
    size_t begin = 0, end = 0; // byte range in the text, line break excluded
    float width = 0.0f;
};

class Label : public Component {
public:
    static constexpr const char* TYPE_NAME = "Label";

    void Awake() override;

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    // Room for texts of up to `bytes` in `lines` lines, for a label whose text changes in play.
    void reserveText(size_t bytes, size_t lines = 2);
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size);
    // The default font when never set; setting null goes back to it.
    std::shared_ptr<Font> font() const;
    void setFont(std::shared_ptr<Font> font);
    Color color() const;
    void setColor(const Color& color);
    TextAlign alignment() const { return m_align; }
    void setAlignment(TextAlign align) { m_align = align; }
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool wrap);
    TextOverflow overflow() const { return m_overflow; }
    void setOverflow(TextOverflow overflow);

    // The lines as laid out in the widget's width (in design units), after wrapping and overflow.
    const std::vector<TextLine>& lines();
    // Width of the widest line and height of all lines, unwrapped when wrapping is off.
    Vec2 preferredSize();
    // Where line i's baseline starts, in the widget's canvas rectangle (design units).
    Vec2 lineOrigin(int line);
    // The same for the widget's canvas rectangle and scale known already (the renderer walks the tree
    // once); call lines() first.
    Vec2 lineOrigin(int line, const UiRect& canvasRect, Vec2 canvasScale) const;

private:
    void layout();
    Widget* widget() const;

    std::string m_text;
    float m_fontSize = 32.0f;
    std::shared_ptr<Font> m_font;
    TextAlign m_align = TextAlign::MiddleCenter;
    TextOverflow m_overflow = TextOverflow::Overflow;
    bool m_wrap = false;
    bool m_dirty = true;
    float m_laidOutWidth = -1.0f;
    std::vector<TextLine> m_lines;
};

} // namespace engine
