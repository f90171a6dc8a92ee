/*
 * Builds the widgets the menus are made of and starts their slide and scale animations. Panels,
 * icons and buttons begin as bare widgets from the engine; Image then gives them a sprite from the
 * shared atlas and a colour. The button builders add press behaviour through makeButton and their
 * writing through caption, which itself builds on Text. Shadows, icons and the dimming shade give
 * up raycasts, so that a press goes to the widget they decorate. The only state kept here is the
 * font, chosen on first use.
 */
#include "menus/menu_style.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/tweener.h"

#include <filesystem>
#include <string>

namespace MenuStyle {

using engine::Vec2;

// The font is chosen once, on the first call, and the same pointer is returned from then on; a
// font file that appears later is not picked up.
const std::shared_ptr<engine::Font>& Font() {
    static const std::shared_ptr<engine::Font> font = [] {
        std::shared_ptr<engine::Font> f;
        // The packaged file is tried before the system's. The test on f keeps the first font that
        // loads, and a file that exists but gives no font still lets the next path have its turn.
        for (const std::string& path : {engine::App::resourcesPath() + "/Fonts/DejaVuSans-Bold.ttf",
                                        std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")})
            if (!f && std::filesystem::exists(path)) f = engine::Font::load(path);
        return f ? f : engine::Font::defaultFont();
    }();
    return font;
}

engine::SpriteImage* Image(engine::Widget* widget, std::string_view frame, const engine::Color& color,
                           bool sliced) {
    // An image already on the object is reused, so calling this again changes the picture instead
    // of stacking a second one.
    engine::SpriteImage* image = widget->gameObject()->getComponent<engine::SpriteImage>();
    if (!image) image = widget->gameObject()->addComponent<engine::SpriteImage>();
    image->setAtlas(Atlas());
    image->setSpriteName(frame);
    image->type = sliced ? engine::SpriteImageType::Sliced : engine::SpriteImageType::Simple;
    // The colour belongs to the widget, not to the image, so a later setColor on the widget
    // replaces the tint given here.
    widget->setColor(color);
    return image;
}

// Returns the same widget so that creation and placement fit in one expression. Any z the widget
// had is replaced by 0.
engine::Widget* at(engine::Widget* widget, float x, float y) {
    widget->transform()->setLocalPosition({x, y, 0});
    return widget;
}

engine::Widget* Panel(std::string_view name, engine::Transform* parent, Vec2 size, const engine::Color& color,
                      engine::Anchor anchor) {
    // The shadow is 40 units larger than the panel both ways and sits 12 lower: a 520 by 380
    // window gets a 560 by 420 shadow.
    engine::Widget* panel = engine::createWidget(name, parent, size, anchor);
    // The shadow is the panel's first child, so the panel's own content draws over it.
    engine::Widget* shadow =
        at(engine::createWidget("Shadow", panel->transform(), size + Vec2(40, 40)), 0, -12);
    Image(shadow, "shadow", Shadow, true);
    shadow->setRaycastTarget(false);
    shadow->setDepth(-1);
    Image(panel, "panel", color, true);
    return panel;
}

engine::Widget* Icon(std::string_view name, engine::Transform* parent, std::string_view frame, Vec2 size,
                     const engine::Color& color) {
    engine::Widget* w = engine::createWidget(name, parent, size);
    Image(w, frame, color);
    w->setRaycastTarget(false);
    return w;
}

engine::Label* Text(std::string_view name, engine::Transform* parent, std::string_view text, Vec2 size,
                    float fontSize, const engine::Color& color, engine::TextAlign align) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    engine::Label* label = go->addComponent<engine::Label>();
    // The size is set through the Widget component, which is looked up only after the label has
    // been added to the object.
    go->getComponent<engine::Widget>()->setSize(size);
    label->setFont(Font());
    label->setFontSize(fontSize);
    label->setColor(color);
    label->setAlignment(align);
    label->setText(text);
    return label;
}

namespace {
engine::Button* makeButton(engine::Widget* w) {
    engine::Button* b = w->gameObject()->addComponent<engine::Button>();
    b->pressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    b->disabledColor = {0.6f, 0.6f, 0.6f, 0.6f};
    // Comes after both colours are set, so that the refreshed tint is worked out from them.
    b->refreshTint();
    return b;
}
// Text on buttons carries a darker copy a little below it, so white captions read on bright colours.
void caption(engine::Transform* parent, std::string_view text, Vec2 size, float fontSize, float x, float y) {
    // The dark copy is made before the white one, so the white text draws over it.
    engine::Label* shadow = Text("CaptionShadow", parent, text, size, fontSize, {0, 0, 0, 0.35f});
    at(shadow->getComponent<engine::Widget>(), x, y - 3);
    engine::Label* label = Text("Caption", parent, text, size, fontSize, White);
    at(label->getComponent<engine::Widget>(), x, y);
}
} // namespace

engine::Button* TextButton(std::string_view name, engine::Transform* parent, std::string_view text, Vec2 size,
                           const engine::Color& color, float fontSize, std::string_view icon) {
    engine::Widget* w = engine::createWidget(name, parent, size);
    Image(w, "button", color, true);
    engine::Button* b = makeButton(w);
    // Without an icon the caption stays centred at 0.
    float textX = 0;
    if (!icon.empty()) {
        // Icon, a gap of 14 and text are centred as one group. With a height of 100 and text 130
        // wide, the icon is 56 and the group 200: the icon's centre lands at -100 + 28 = -72 and
        // the text's at -100 + 56 + 14 + 65 = 35.
        const float s = size.y * 0.56f;
        engine::Widget* iconWidget = Icon("Icon", w->transform(), icon, {s, s});
        const float textWidth = Font() ? Font()->measureWidth(text, fontSize) : 0.0f;
        const float total = s + 14.0f + textWidth;
        at(iconWidget, -total * 0.5f + s * 0.5f, 4);
        textX = -total * 0.5f + s + 14.0f + textWidth * 0.5f;
    }
    caption(w->transform(), text, {size.x, size.y}, fontSize, textX, 4);
    return b;
}

engine::Button* IconButton(std::string_view name, engine::Transform* parent, std::string_view icon,
                           float diameter, const engine::Color& color, std::string_view text) {
    engine::Widget* w = engine::createWidget(name, parent, {diameter, diameter});
    Image(w, "button_round", color);
    engine::Button* b = makeButton(w);
    // Everything scales with the diameter: at 100 the icon is 56 wide and raised by 3. The caption
    // below has a fixed font size and stands 18 under the button's lower edge, at y = -68.
    at(Icon("Icon", w->transform(), icon, {diameter * 0.56f, diameter * 0.56f}), 0, diameter * 0.03f);
    if (!text.empty()) caption(w->transform(), text, {diameter * 1.6f, 30}, 22, 0, -diameter * 0.5f - 18);
    return b;
}

engine::Widget* DimBackground(std::string_view name, engine::Transform* parent, const engine::Color& color) {
    // The shade is a child: colour alphas multiply down the tree, and what stands on the dim stays solid.
    engine::Widget* w = engine::createWidget(name, parent, {4000, 4000});
    // Only this child carries the colour. The returned parent has no image, but keeps its raycast
    // setting and its larger area, so it is the one that meets presses.
    engine::Widget* shade = engine::createWidget("Shade", w->transform(), {1400, 1400});
    Image(shade, "white", color);
    shade->setRaycastTarget(false);
    return w;
}

engine::Widget* ScreenRoot(std::string_view name, engine::Transform* parent) {
    // The width follows from a 9 by 16 frame: 1136 * 0.5625 = 639.
    engine::Widget* w = engine::createWidget(name, parent, {DESIGN_HEIGHT * 0.5625f, DESIGN_HEIGHT});
    // The root covers the whole frame, so as a raycast target it would catch presses meant for
    // what lies behind its empty parts.
    w->setRaycastTarget(false);
    return w;
}

void SlideIn(engine::GameObject* go, const engine::Vec3& rest, const engine::Vec3& offset, float time) {
    if (!go) return;
    // The object jumps to its starting place before the tween begins, so it is not seen at rest
    // first. With rest at x = 0 and an offset of 640 it starts at 640 and ends at 0.
    go->transform()->setLocalPosition(rest + offset);
    engine::TweenPosition::Begin(go, time, rest)->ease = engine::Ease::EaseInOut;
}

void SlideOut(engine::GameObject* go, const engine::Vec3& rest, const engine::Vec3& offset, float time) {
    if (!go) return;
    // There is no jump here, so a slide in that is still under way turns back from where it is.
    // The object stays active once it is out.
    engine::TweenPosition::Begin(go, time, rest + offset)->ease = engine::Ease::EaseInOut;
}

void ScaleIn(engine::GameObject* go, float time, float from) {
    if (!go) return;
    // The small scale must be in place before the tween starts. The end is always full size,
    // whatever scale the object had before.
    go->transform()->setLocalScale(engine::Vec3(from));
    engine::TweenScale::Begin(go, time, engine::Vec3(1.0f))->ease = engine::Ease::EaseInOut;
}

} // namespace MenuStyle
