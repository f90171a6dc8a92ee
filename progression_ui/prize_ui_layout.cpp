// The layouts the prize screens share: a prize's picture, the gift boxes' pop-up and a screen's ad parts.
#include "progression_ui/prize_ui.h"

#include "menus/imenu.h"
#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// A prize picture's parts, as parts of its size: the disc and icon within the badge, the caption under it.
constexpr struct {
    // These three scale with the picture. At the default size of 150 the disc is 129 across, which
    // leaves a ring 10.5 wide, the icon is 90 and the caption 240 wide.
    float disc = 0.86f, icon = 0.6f, captionWidth = 1.6f;
    // These stay fixed whatever the picture's size, so a small picture keeps a caption of the same
    // height and font.
    float captionHeight = 44, captionFont = 34, captionGap = 26;
} kPicture{};

// Where the gift box pop-up's parts stand: positions from the sheet's centre (y up), sizes, in the 640-wide
// frame; the box's own parts are measured in the box's size, which each gift box gives.
constexpr struct {
    Vec2 sheetSize{600, 760};
    // The sheet's top edge is at 760 / 2 = 380, so a header 90 high centred at 370 straddles it,
    // from 325 to 415.
    Vec2 header{0, 370}, headerSize{460, 90}, headerTextSize{440, 70};
    float headerFont = 44;
    Vec2 holder{0, 50}, holderSize{500, 400};
    float tapFont = 10, closedLift = 60;
    // Widths are shares of the box's width and lidY a share of its height, while lidHeight and
    // bowLift are plain units. A box of 300 by 240 gets a ribbon 51 wide and a lid 330 wide at y
    // 132, with a bow of 126 at y 187.
    float ribbonWidth = 0.17f, lidWidth = 1.1f, lidHeight = 72, lidY = 0.55f, bowSize = 0.42f, bowLift = 55;
    float openedY = -60, openBoxHeight = 0.7f, openBoxY = -40;
    // Here flungLidX is a share of the box's width but flungLidY is in plain units: for a box 300
    // wide the lid lands at x -165, y 70.
    float flungLidWidth = 0.9f, flungLidHeight = 64, flungLidX = -0.55f, flungLidY = 70, flungLidTilt = 25;
    // The tap prompt and the won text take nearly the same place, y -215 and -205, so they are
    // meant to be shown in turn.
    Vec2 tap{0, -215}, tapSize{500, 60};
    float tapTextFont = 40;
    Vec2 won{0, -205}, wonSize{500, 60};
    float wonFont = 44;
    Vec2 cont{0, -305}, contSize{320, 90};
    float contFont = 40;
} kGiftBoxFrame{};

// A screen's ad parts: the label measured from the centre, the banner's place from the bottom edge.
constexpr struct {
    Vec2 label{0, -548}, labelSize{300, 24};
    float labelFont = 16;
    Vec2 banner{0, 50}, bannerSize{640, 100};
} kAdParts{};

} // namespace

// The badge is the parent of the disc, the icon and the caption, so switching the returned object
// shows or hides the whole picture. The disc is created before the icon because later siblings are
// drawn over earlier ones.
engine::GameObject* PrizeUi::Picture(std::string_view name, engine::Transform* parent, std::string_view icon,
                                     const engine::Color& color, std::string_view caption, float size) {
    // A pale disc with a ring of the prize's colour, the prize's icon in that colour on it.
    engine::Widget* badge = Icon(name, parent, "circle", Vec2(size), color);
    badge->setRaycastTarget(false);
    Icon("Disc", badge->transform(), "circle", Vec2(size * kPicture.disc), White);
    Icon("Icon", badge->transform(), icon, Vec2(size * kPicture.icon), color);
    engine::Label* text =
        Text("Caption", badge->transform(), caption,
             Vec2(size * kPicture.captionWidth, kPicture.captionHeight), kPicture.captionFont, Ink);
    // Half the size reaches the badge's lower edge and the gap goes below it: at 150 the caption's
    // y is -75 - 26 = -101.
    at(text->getComponent<engine::Widget>(), 0, -size * 0.5f - kPicture.captionGap);
    // The picture starts hidden; whoever receives it has to activate it.
    badge->gameObject()->setActive(false);
    return badge->gameObject();
}

// Builds the pop-up in its unopened state and returns pointers to the parts a screen drives.
// AdoptGiftBox copies most of them into the screen's fields but not header or wonText, so a caller
// that needs those two must take them from the layout itself.
PrizeUi::GiftBoxLayout PrizeUi::GiftBox(std::string_view name, engine::Transform* parent,
                                        const GiftBoxLook& look) {
    const auto& k = kGiftBoxFrame;
    GiftBoxLayout l;
    engine::Widget* root = ScreenRoot(name, parent);
    root->setRaycastTarget(true); // the screen beneath stays in view but takes no presses
    l.root = root->gameObject();
    DimBackground("Dim", root->transform());
    // The sheet and all that stands on it go under this body, beside the dim and not inside it.
    // Moving mainPanel therefore slides the pop-up while the dim stays put, and AdoptGiftBox
    // records this object's position as the place of rest.
    engine::Widget* body = engine::createWidget("mainPanel", root->transform(), k.sheetSize);
    body->setRaycastTarget(false);
    l.mainPanel = body->gameObject();
    engine::Widget* sheet = MenuStyle::Panel("Sheet", body->transform(), k.sheetSize, Cream);
    engine::Widget* head =
        at(MenuStyle::Panel("Header", body->transform(), k.headerSize, look.color), k.header.x, k.header.y);
    // Created empty; the wording is left to whoever holds the layout.
    l.header = Text(look.headerName, head->transform(), "", k.headerTextSize, k.headerFont, White);
    engine::Widget* holder =
        at(engine::createWidget("BoxHolder", sheet->transform(), k.holderSize), k.holder.x, k.holder.y);
    holder->setRaycastTarget(false);
    l.holder = holder->transform();

    // Makes a rounded, coloured block that takes no presses, for the lids and the opened box.
    const auto block = [](std::string_view n, engine::Transform* p, Vec2 size, const engine::Color& color,
                          float x, float y) {
        engine::Widget* w = at(engine::createWidget(n, p, size), x, y);
        Image(w, "rounded", color, true);
        w->setRaycastTarget(false);
        return w;
    };
    const Vec2 box = look.box;
    // The button's own face is the body of the wrapped parcel, in the box's colour, and the
    // ribbon, lid and bow are its children. Hiding unopenedGO alone would leave that coloured face
    // in view.
    l.tapBtn = TextButton("tapBtn", l.holder, "", box, look.color, k.tapFont);
    engine::Widget* closed =
        engine::createWidget("unopenedGO", l.tapBtn->transform(), Vec2(box.x, box.y + k.closedLift));
    closed->setRaycastTarget(false);
    Icon("RibbonV", closed->transform(), "white", Vec2(box.x * k.ribbonWidth, box.y), Gold);
    block("Lid", closed->transform(), Vec2(box.x * k.lidWidth, k.lidHeight), look.lid, 0, box.y * k.lidY);
    at(Icon("RibbonLid", closed->transform(), "white", Vec2(box.x * k.ribbonWidth, k.lidHeight), Gold), 0,
       box.y * k.lidY);
    at(Icon("Bow", closed->transform(), "star", Vec2(box.x * k.bowSize), Gold), 0,
       box.y * k.lidY + k.bowLift);
    l.unopened = closed->gameObject();
    // A sibling of the tap button and not its child, so the opened parcel can show while the
    // button is hidden.
    engine::Widget* open = at(engine::createWidget("openedGO", l.holder, Vec2(box.x, box.y)), 0, k.openedY);
    open->setRaycastTarget(false);
    // The opened box is lower than the wrapped one: a height of 240 gives 168 here, and the ribbon
    // uses the same height and y so that it runs over the whole front.
    block("Box", open->transform(), Vec2(box.x, box.y * k.openBoxHeight), look.color, 0, k.openBoxY);
    at(Icon("RibbonV", open->transform(), "white", Vec2(box.x * k.ribbonWidth, box.y * k.openBoxHeight),
            Gold),
       0, k.openBoxY);
    // The lid flung up and tilted.
    engine::Widget* lid = block("Lid", open->transform(), Vec2(box.x * k.flungLidWidth, k.flungLidHeight),
                                look.lid, k.flungLidX * box.x, k.flungLidY);
    lid->transform()->setLocalEulerAngles(engine::Vec3(0, 0, k.flungLidTilt));
    l.opened = open->gameObject();
    l.opened->setActive(false);

    engine::Label* tap = Text("tapText", sheet->transform(), "TAP THE BOX!", k.tapSize, k.tapTextFont, Ink);
    at(tap->getComponent<engine::Widget>(), k.tap.x, k.tap.y);
    l.tapText = tap->gameObject();
    engine::Label* won = Text(look.wonName, sheet->transform(), "YOU WON!", k.wonSize, k.wonFont, Orange);
    at(won->getComponent<engine::Widget>(), k.won.x, k.won.y);
    l.wonText = won->gameObject();
    l.wonText->setActive(false);
    l.continueBtn = TextButton("continueBtn", sheet->transform(), "CONTINUE", k.contSize, Green, k.contFont);
    at(l.continueBtn->getComponent<engine::Widget>(), k.cont.x, k.cont.y);
    // Hidden like the opened parcel and the won text, so that a new pop-up offers just the tap.
    l.continueBtn->gameObject()->setActive(false);
    return l;
}

// Stores the label and the banner in the menu's fields and the cover in the caller's ref, which is
// the only handle given out for it. The banner kept here is the one BannerFrame later looks up.
void PrizeUi::AdParts(IMenu* menu, engine::Transform* r, engine::Ref<engine::GameObject>& blocker) {
    engine::Widget* adLabel =
        at(Text("AdLabel", r, "ADVERTISEMENT", kAdParts.labelSize, kAdParts.labelFont, White)
               ->getComponent<engine::Widget>(),
           kAdParts.label.x, kAdParts.label.y);
    menu->AdLabel = adLabel->gameObject();
    adLabel->gameObject()->setActive(false);
    // Anchored to the bottom edge, whereas the label above hangs from the centre, so the distance
    // between the two changes with the frame's height.
    engine::Widget* banner =
        at(engine::createWidget("Banner", r, kAdParts.bannerSize, engine::Anchor::Bottom), kAdParts.banner.x,
           kAdParts.banner.y);
    banner->setRaycastTarget(false);
    menu->Banner = banner;
    banner->gameObject()->setActive(false);
    // Created after the label and banner so that it lies over them. Parts added to the same root
    // after this call would lie over the blocker.
    engine::Widget* cover = DimBackground("intBlocker", r);
    blocker = cover->gameObject();
    cover->gameObject()->setActive(false);
}
