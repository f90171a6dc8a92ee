// The prize wheel's layout: the wheel with its eight segments, hub and pointer, the burst it throws when it
// stops, the prize pictures and text under it, the spin button and the home button at the foot.
#include "progression_ui/menu_wheel_spin.h"

#include "progression_ui/prize_effects.h"
#include "progression_ui/prize_ui.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// Where the wheel screen's parts stand: positions from the screen's centre (y up), sizes, in the 640-wide
// frame; a segment's parts are measured from the wheel's centre along the segment, and the button row from
// the bottom edge.
constexpr struct {
    Vec2 header{0, 420}, headerSize{440, 96}, titleSize{420, 70};
    float titleFont = 46;
    // The rim has a radius of 280 and the turning disc 260, which leaves a ring 20 wide around it.
    Vec2 wheel{0, 70}, wheelSize{560, 560}, spinnerSize{520, 520}, pinSize{10, 10};
    Vec2 tileSize{150, 150};
    // Tile centres 45 degrees apart at this radius are about 134 from each other, less than the
    // 150 of a tile, so such neighbours overlap; the low alpha lets both show through.
    float tileY = 175, tileAlpha = 0.35f;
    Vec2 iconSize{80, 80};
    float iconY = 180;
    Vec2 captionSize{120, 36};
    // The caption spans 97 to 133 from the centre, between the hub's edge at 60 and the picture's
    // inner edge at 140, give or take a few units.
    float captionY = 115, captionFont = 28;
    Vec2 hubSize{120, 120}, hubStarSize{80, 80};
    Vec2 pointer{0, 285}, pointerSize{80, 100}, tipSize{90, 90};
    Vec2 burst{0, 0};
    Vec2 rewards{0, -300}, rewardsSize{300, 160};
    float rewardPicture = 110;
    Vec2 prize{0, -225}, prizeSize{500, 60};
    float prizeFont = 44;
    Vec2 spin{0, -400}, spinSize{320, 100};
    float spinFont = 46;
    Vec2 bottom{0, 90}, bottomSize{640, 120};
    float homeX = -230, roundButton = 100;
} kWheel{};

} // namespace

// Takes only a parent and does not register the screen with a menu manager; the caller gets it
// through the returned pointer. The wheel's fixed and turning parts are kept under different
// parents, which the steps below depend on.
MenuWheelSpin* MenuWheelSpin::Build(engine::Transform* parent) {
    engine::Widget* root = ScreenRoot("MenuWheelSpin", parent);
    MenuWheelSpin* menu = root->gameObject()->addComponent<MenuWheelSpin>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    menu->showBanner = true;
    // Added to every spin's distance through spinnerOffset. Anything but a multiple of 360 would
    // stop the wheel off the drawn segment: 10 would carry it ten degrees too far.
    menu->distanceToSpin = 0;
    engine::Transform* r = root->transform();

    engine::Widget* header =
        at(MenuStyle::Panel("Header", r, kWheel.headerSize, Orange), kWheel.header.x, kWheel.header.y);
    Text("Title", header->transform(), "PRIZE WHEEL", kWheel.titleSize, kWheel.titleFont, White);

    // The wheel: eight coloured segments around a hub, each with its prize's picture at its stop angle.
    engine::Widget* holder =
        at(engine::createWidget("spinnerGOHolder", r, kWheel.wheelSize), kWheel.wheel.x, kWheel.wheel.y);
    holder->setRaycastTarget(false);
    menu->spinnerGOHolder = holder->gameObject();
    // A sibling of the turning disc, so both local rotations are measured from the same holder and
    // Show can copy one to the other.
    engine::Widget* rest = engine::createWidget("spinnerPos", holder->transform(), kWheel.pinSize);
    rest->setRaycastTarget(false);
    menu->spinnerPos = rest->gameObject();
    Icon("Rim", holder->transform(), "circle", kWheel.wheelSize, Navy)->setRaycastTarget(false);
    engine::Widget* wheel = Icon("spinner", holder->transform(), "circle", kWheel.spinnerSize, Cream);
    wheel->setRaycastTarget(false);
    menu->spinner = wheel->gameObject();
    struct Segment {
        int angle;
        const char* icon;
        engine::Color color;
        const char* caption;
    };
    // The angles must match the stop angles of the drawn prizes, or the wheel halts at a picture
    // other than the prize paid. For 340 the wheel turns 2140 degrees clockwise, which is five
    // full turns and 340, and this slot comes back to the top. The order of entries does not
    // affect the place on the wheel.
    const Segment segments[8] = {
        {340, "icon_coin", Yellow, "500"}, {25, "icon_coin", Orange, "5000"}, {295, "icon_coin", Gold, "100"},
        {240, "circle", Orange, "Food"},   {70, "circle", Red, "Food"},       {150, "circle", Orange, "Food"},
        {195, "circle", Blue, "Ball"},     {105, "circle", Pink, "Ball"},
    };
    const engine::Color tiles[2] = {Blue, Pink};
    for (int i = 0; i < 8; ++i) {
        const Segment& s = segments[i];
        // Standing `angle` degrees anticlockwise from the top, a segment comes under the pointer when the
        // wheel has turned that far clockwise.
        engine::Widget* slot =
            engine::createWidget("Segment" + std::to_string(i), wheel->transform(), kWheel.pinSize);
        slot->setRaycastTarget(false);
        // Turning the slot first lets every part be placed straight up its own y axis. With an
        // angle of 70, a tile at (0, 175) lands at about (-164, 60), left of the centre and a
        // little above it.
        slot->transform()->setLocalEulerAngles(Vec3(0, 0, static_cast<float>(s.angle)));
        // The tint follows the entry's place in the table and not its angle, so reordering the
        // table changes the colours.
        engine::Widget* tile = Icon("Tile", slot->transform(), "circle", kWheel.tileSize, tiles[i % 2]);
        tile->setRaycastTarget(false);
        tile->setAlpha(kWheel.tileAlpha);
        at(tile, 0, kWheel.tileY);
        engine::Widget* icon =
            at(Icon("Icon", slot->transform(), s.icon, kWheel.iconSize, s.color), 0, kWheel.iconY);
        icon->setRaycastTarget(false);
        engine::Label* cap =
            Text("Caption", slot->transform(), s.caption, kWheel.captionSize, kWheel.captionFont, Ink);
        at(cap->getComponent<engine::Widget>(), 0, kWheel.captionY);
    }
    at(Icon("Hub", wheel->transform(), "circle", kWheel.hubSize, Orange), 0, 0)->setRaycastTarget(false);
    at(Icon("HubStar", wheel->transform(), "star", kWheel.hubStarSize, Yellow), 0, 0)
        ->setRaycastTarget(false);
    // A child of the holder, not of the disc, so it stays at the top while the wheel turns. The
    // star is its child and leans with it when the spin tilts the pointer.
    engine::Widget* ptr = at(engine::createWidget("pointer", holder->transform(), kWheel.pointerSize),
                             kWheel.pointer.x, kWheel.pointer.y);
    ptr->setRaycastTarget(false);
    engine::Widget* tip = Icon("Tip", ptr->transform(), "star", kWheel.tipSize, Red);
    tip->setRaycastTarget(false);
    menu->pointer = ptr->gameObject();
    {
        // The stopped wheel throws coins, stars and sparkles out of its hub, over the wheel.
        using PrizeEffects::Layer;
        using PrizeEffects::Shape;
        const Layer win[] = {
            {Shape::Coin, Gold, 26, 0, {320, 640}, {1.0f, 1.5f}, {36, 54}, 50, 180, 40, 1},
            {Shape::Star, Yellow, 16, 0, {260, 560}, {0.9f, 1.3f}, {30, 46}, 40, 180, 40, 0.5f},
            {Shape::Sparkle, Pink, 20, 0, {200, 480}, {0.6f, 1.0f}, {16, 30}, 30, 180, 60, 0.2f},
        };
        // Also placed under the holder, so the burst keeps its direction whatever angle the wheel
        // stopped at.
        menu->spinnerParticles =
            PrizeEffects::Screen("spinnerParticles", holder->transform(), kWheel.burst, win);
    }

    // The prize pictures, under the wheel.
    engine::Widget* rewards =
        at(engine::createWidget("rewardGOHolder", r, kWheel.rewardsSize), kWheel.rewards.x, kWheel.rewards.y);
    rewards->setRaycastTarget(false);
    menu->rewardGOHolder = rewards->gameObject();
    // Indexed by a prize's pictureIndex, which is a different order from the segments: entry 5 is
    // the blue circle here but an orange one on the wheel. Reordering this table changes which
    // picture a prize shows.
    const struct {
        const char* icon;
        engine::Color color;
    } pictures[8] = {{"icon_coin", Yellow}, {"icon_coin", Orange}, {"icon_coin", Gold}, {"circle", Orange},
                     {"circle", Red},       {"circle", Blue},      {"circle", Pink},    {"star", Gold}};
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* pic =
            PrizeUi::Picture("Reward" + std::to_string(i), rewards->transform(), pictures[i].icon,
                             pictures[i].color, "", kWheel.rewardPicture);
        // The pictures share one holder and Spin leaves a single one active, so they need no
        // places of their own. The array has exactly eight entries, the same as this loop.
        menu->rewardSpriteArray[static_cast<size_t>(i)] = pic;
    }
    engine::Label* prizeText = Text("PrizeText", r, "", kWheel.prizeSize, kWheel.prizeFont, Yellow);
    at(prizeText->getComponent<engine::Widget>(), kWheel.prize.x, kWheel.prize.y);
    menu->PrizeText = prizeText;
    // Starts empty and hidden; Spin fills in the text and it is shown when the wheel stops, so the
    // result is not given away early.
    prizeText->gameObject()->setActive(false);

    engine::Button* spin =
        TextButton("TapToSpin", r, "SPIN", kWheel.spinSize, Green, kWheel.spinFont, "icon_play");
    at(spin->getComponent<engine::Widget>(), kWheel.spin.x, kWheel.spin.y);
    menu->TapToSpin = spin;
    // HomeBtn must stay a direct child of this panel: Start lifts the button's parent above the
    // banner, and with another parent it would lift that instead. The spin button hangs from the
    // root and is lifted by itself.
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kWheel.bottomSize, engine::Anchor::Bottom), kWheel.bottom.x,
           kWheel.bottom.y);
    bottom->setRaycastTarget(false);
    engine::Button* home = IconButton("HomeBtn", bottom->transform(), "icon_back", kWheel.roundButton, Red);
    at(home->getComponent<engine::Widget>(), kWheel.homeX, 0);
    menu->HomeBtn = home;

    // The menu's own intBlocker field is handed over here; it is the object that TapToSpinOnClick
    // gives to the video flow and that SpinFromVideo and CutShort hide.
    PrizeUi::AdParts(menu, r, menu->intBlocker);
    root->gameObject()->setActive(false);
    return menu;
}
