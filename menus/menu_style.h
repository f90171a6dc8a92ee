// The menus' one look: palette, font, the generated menu atlas, and builders for the pieces every screen is
// made of (panels, text, round icon buttons, wide buttons, the dimming background), plus the screens'
// animations: slides with ease-in-out over 0.3 s, pop-ups that scale in over 0.3 s.
//
// A screen's builder reads like its layout:
//   Widget* panel = MenuStyle::Panel("Window", root, {560, 640}, MenuStyle::Cream);
//   Button* close = MenuStyle::IconButton("CloseButton", panel->transform(), "icon_close", 84,
//   MenuStyle::Red);
#pragma once

#include "engine/core/math.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <memory>
#include <string_view>

namespace engine {
class Button;
class Font;
class GameObject;
class SpriteAtlas;
class SpriteImage;
class Transform;
} // namespace engine

namespace MenuStyle {

// Palette.
inline const engine::Color Green{0.30f, 0.78f, 0.29f, 1};
inline const engine::Color Orange{1.00f, 0.58f, 0.12f, 1};
inline const engine::Color Yellow{1.00f, 0.80f, 0.16f, 1};
inline const engine::Color Blue{0.20f, 0.56f, 0.95f, 1};
inline const engine::Color Purple{0.55f, 0.33f, 0.86f, 1};
inline const engine::Color Pink{0.98f, 0.38f, 0.62f, 1};
inline const engine::Color Red{0.93f, 0.27f, 0.25f, 1};
inline const engine::Color Teal{0.12f, 0.72f, 0.75f, 1};
inline const engine::Color Cream{1.00f, 0.97f, 0.90f, 1};
inline const engine::Color Navy{0.16f, 0.20f, 0.38f, 1};
inline const engine::Color Ink{0.24f, 0.22f, 0.30f, 1};
inline const engine::Color Gold{1.00f, 0.78f, 0.10f, 1};
inline const engine::Color Gem{0.36f, 0.86f, 0.98f, 1};
inline const engine::Color White{1, 1, 1, 1};
inline const engine::Color Dim{0.04f, 0.05f, 0.12f, 0.6f};
inline const engine::Color Shadow{0.0f, 0.0f, 0.0f, 0.25f};

// The canvas's design height: one unit is one pixel on a 640 by 1136 screen.
constexpr float DESIGN_HEIGHT = 1136.0f;
constexpr float SLIDE_TIME = 0.3f;
constexpr float SCALE_TIME = 0.3f;

// The menus' atlas, drawn in code on first use: "white", "rounded" (sliced), "button" (sliced, shaded),
// "panel" (sliced), "circle", "ring", "star", and the icons "icon_coin", "icon_gem", "icon_settings",
// "icon_sound", "icon_sound_off", "icon_characters", "icon_shop", "icon_wheel", "icon_play", "icon_close",
// "icon_shield", "icon_plus", "icon_daily", "icon_games", "icon_mail", "icon_doc", "icon_check",
// "icon_back", "icon_event".
const std::shared_ptr<engine::SpriteAtlas>& Atlas();
// DejaVu Sans Bold (packaged, else the system's; else the default font).
const std::shared_ptr<engine::Font>& Font();

engine::SpriteImage* Image(engine::Widget* widget, std::string_view frame, const engine::Color& color,
                           bool sliced = false);
// A rounded panel with a soft shadow below it.
engine::Widget* Panel(std::string_view name, engine::Transform* parent, engine::Vec2 size,
                      const engine::Color& color, engine::Anchor anchor = engine::Anchor::Center);
engine::Widget* Icon(std::string_view name, engine::Transform* parent, std::string_view frame,
                     engine::Vec2 size, const engine::Color& color = White);
engine::Label* Text(std::string_view name, engine::Transform* parent, std::string_view text,
                    engine::Vec2 size, float fontSize, const engine::Color& color = White,
                    engine::TextAlign align = engine::TextAlign::MiddleCenter);
// A wide shaded button with a caption (and an icon left of it when given).
engine::Button* TextButton(std::string_view name, engine::Transform* parent, std::string_view caption,
                           engine::Vec2 size, const engine::Color& color, float fontSize = 40,
                           std::string_view icon = {});
// A round shaded button with an icon; a caption, when given, sits under it.
engine::Button* IconButton(std::string_view name, engine::Transform* parent, std::string_view icon,
                           float diameter, const engine::Color& color, std::string_view caption = {});
// A full-screen dimming rectangle that takes every press from what lies beneath it.
engine::Widget* DimBackground(std::string_view name, engine::Transform* parent,
                              const engine::Color& color = Dim);
// A full-screen, unseen, empty rectangle to build a screen in.
engine::Widget* ScreenRoot(std::string_view name, engine::Transform* parent);

engine::Widget* at(engine::Widget* widget, float x, float y);

// Slides the object from rest + offset to rest (in), or from where it stands to rest + offset (out).
void SlideIn(engine::GameObject* go, const engine::Vec3& rest, const engine::Vec3& offset,
             float time = SLIDE_TIME);
void SlideOut(engine::GameObject* go, const engine::Vec3& rest, const engine::Vec3& offset,
              float time = SLIDE_TIME);
// Pop-ups: from `from` times their size to full size.
void ScaleIn(engine::GameObject* go, float time = SCALE_TIME, float from = 0.25f);

} // namespace MenuStyle
