// What the prize screens share: small show/text helpers, prize pictures (an icon with its amount under
// it), the gift boxes' layout, the ad parts and the "No Video Available" notice.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <string_view>

class IMenu;
namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

namespace PrizeUi {

void show(engine::GameObject* go, bool on);
template <typename T> void show(const engine::Ref<T>& ref, bool on) {
    if (T* t = ref.get()) show(t->gameObject(), on);
}
inline void show(const engine::Ref<engine::GameObject>& ref, bool on) {
    show(ref.get(), on);
}
// Writes the label only when its text changes.
void setText(const engine::Ref<engine::Label>& label, std::string_view text);
// A prize picture: a round badge with an icon and its caption.
engine::GameObject* Picture(std::string_view name, engine::Transform* parent, std::string_view icon,
                            const engine::Color& color, std::string_view caption, float size = 150);
// A gift box's pop-up: the dimmed root, the sheet that slides, its header, the box (a wrapped parcel that
// is its own tap button, and the parcel opened) and the tap prompt, won text and continue button.
struct GiftBoxLayout {
    engine::GameObject* root = nullptr;
    engine::GameObject* mainPanel = nullptr;
    engine::Label* header = nullptr;
    engine::Transform* holder = nullptr;
    engine::Button* tapBtn = nullptr;
    engine::GameObject* unopened = nullptr;
    engine::GameObject* opened = nullptr;
    engine::GameObject* tapText = nullptr;
    engine::GameObject* wonText = nullptr;
    engine::Button* continueBtn = nullptr;
};
struct GiftBoxLook {
    const char* headerName;
    const char* wonName;
    engine::Color color, lid;
    engine::Vec2 box;
};
GiftBoxLayout GiftBox(std::string_view name, engine::Transform* parent, const GiftBoxLook& look);
// Gives a gift box screen the layout's parts under the fields both boxes share.
template <typename Box> Box* AdoptGiftBox(const GiftBoxLayout& l) {
    Box* menu = l.root->addComponent<Box>();
    menu->Panel = l.root;
    menu->showTopBar = true;
    menu->mainPanel = l.mainPanel;
    menu->origMainPanelPos = l.mainPanel->transform()->localPosition();
    menu->BoxHolder = l.holder->gameObject();
    menu->tapBtn = l.tapBtn;
    menu->unopenedGO = l.unopened;
    menu->openedGO = l.opened;
    menu->tapText = l.tapText;
    menu->continueBtn = l.continueBtn;
    return menu;
}
// A screen's ad label and banner placeholder at the bottom, both hidden, and a blocker that covers the
// screen while a video is asked for.
void AdParts(IMenu* menu, engine::Transform* root, engine::Ref<engine::GameObject>& blocker);
// The object of a screen's banner placeholder, which the reward flow hides and shows (none without one).
engine::GameObject* BannerFrame(const IMenu& menu);
// The message the prize screens show when no rewarded video can be shown (one box at a time).
void NoVideoAvailable();

} // namespace PrizeUi
