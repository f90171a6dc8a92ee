// The HUD's layout: score and coins top left, the pause button top right, the power bars down the right
// edge, the coin-sprint gauge down the left, the shield stock and the head-start and rocket buttons at the
// bottom, the drop-down panel above the top edge and the tutorial prompt across the upper middle.
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/in_run_layout.h"
#include "menus/in_run/menu_play.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "player/power_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Anchor;
using engine::Vec2;
using namespace MenuStyle;

// Makes a bare widget, placed by its offset from the anchor. Centre is the default anchor; a
// caller that wants a corner or an edge passes one here or calls setAnchor on the result.
engine::Widget* box(std::string_view name, engine::Transform* parent, Vec2 size, float x, float y,
                    Anchor anchor = Anchor::Center) {
    engine::Widget* w = at(engine::createWidget(name, parent, size, anchor), x, y);
    // Nothing built through here takes pointer hits, so decoration lying over a button doesn't
    // swallow its taps. The real buttons come from IconButton and TextButton.
    w->setRaycastTarget(false);
    return w;
}

// A box with a sprite on it. It takes no anchor, so the result is centred until the caller moves
// it. Pass sliced for the "rounded" frame, whose corners would otherwise stretch with the size.
engine::Widget* picture(std::string_view name, engine::Transform* parent, std::string_view frame, Vec2 size,
                        float x, float y, const engine::Color& color, bool sliced = false) {
    engine::Widget* w = box(name, parent, size, x, y);
    Image(w, frame, color, sliced);
    return w;
}

// The label and its widget sit on the same object: Text sets the font and the size, and the
// position goes through the widget. The string is only what shows until the HUD writes its own.
engine::Label* text(std::string_view name, engine::Transform* parent, std::string_view s, Vec2 size,
                    float fontSize, float x, float y, const engine::Color& color = White,
                    engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::Label* l = Text(name, parent, s, size, fontSize, color, align);
    at(l->getComponent<engine::Widget>(), x, y);
    return l;
}

// The alpha is low enough for the track to show through. The tutorial panel uses the same blue at
// 0.8, since its text has to be read.
const engine::Color Glass{0.10f, 0.14f, 0.32f, 0.55f};

// Where the HUD's parts stand, in the 640-wide frame: each position is from the corner or edge the part is
// anchored to (y up), or from the screen's centre; sizes as drawn.
constexpr struct {
    // Half the width plus 15 gives x for both boxes on the left: 125 + 15 = 140 here and 100 + 15
    // = 115 for the coins. Change a width and its x has to follow to keep the shared margin.
    Vec2 score{140, -48}, scoreSize{250, 64}, scoreTextSize{230, 56};
    float scoreFont = 40;
    Vec2 coins{115, -116}, coinsSize{200, 54}, coinIcon{-74, 0}, coinIconSize{40, 40};
    Vec2 coinText{20, 0}, coinTextSize{140, 48};
    float coinFont = 32;
    Vec2 multi{296, -48}, multiSize{88, 54}, multiTextSize{84, 50};
    float multiFont = 32;
    Vec2 pause{-60, -60};
    float pauseSize = 86;
    Vec2 bars{-112, -20}, barsSize{200, 300};
    // Bar i stands at 116 - 58 * i, which gives 116, 58, 0, -58 and -116, so five bars are centred
    // in the holder. A bar is 52 high, which leaves 6 between neighbours.
    float barTopY = 116, barStep = 58;
    // The fill is 16 narrower and 20 shorter than the box, leaving a rim of 8 at the sides and 10
    // at the ends. The coin's centre at -160 is half a coin below the box's lower edge at -140, so
    // it hangs just under it.
    Vec2 gauge{40, 30}, gaugeSize{52, 280}, gaugeFillSize{36, 260}, gaugeCoin{0, -160}, gaugeCoinSize{40, 40};
    Vec2 sprint{0, 250}, sprintSize{400, 60};
    float sprintFont = 44;
    Vec2 shield{60, 150}, shieldSize{72, 72}, shieldGlyphSize{44, 44}, shieldBadge{26, -24},
        shieldBadgeSize{36, 36};
    Vec2 shieldTextSize{36, 32};
    float shieldFont = 22;
    Vec2 boost{-70, 150}, boostSize{250, 84};
    float boostFont = 30;
    // The bar's centre is 62 above the button's. Half the button (42) and half the bar (13) make
    // 55, so 7 stay free between them.
    Vec2 boostBar{-70, 212}, boostBarSize{250, 26}, boostArrowSize{24, 24};
    // The arrows come to -90, -50 and -10, in the left half of the bar; the caption is centred at
    // 60 and takes the right half.
    float boostArrowX = -90, boostArrowStep = 40;
    Vec2 boostText{60, 0}, boostTextSize{120, 26};
    float boostTextFont = 20;
    // Same place as the head-start button, so the smoke is centred on it.
    Vec2 smoke{-70, 150}, smokeSize{120, 120};
    Vec2 rocket{150, 160};
    float rocketSize = 84;
    Vec2 countdown{0, 60}, countdownSize{300, 240};
    float countdownFont = 200;
    Vec2 spraySize{150, 60};
    float sprayX = 60, sprayY = 20;
    // The panel is 120 high, so with its centre at 700 its lower edge is 640 above the middle of
    // the screen. A taller panel needs a higher resting place, or it would hang lower at rest.
    Vec2 drop{0, 700}, dropSize{560, 120}, dropCheck{-222, 0}, dropCheckSize{72, 72}, dropGlyphSize{44, 44};
    Vec2 dropText{40, 0}, dropTextSize{420, 100};
    float dropFont = 28;
    // These sizes are divided by three when drawn: the strip of 240 by 200 comes out as 80 by
    // about 67, and the font of 140 as about 47.
    Vec2 word{-200, 0}, wordStripSize{240, 200}, wordSize{1400, 200};
    float wordFont = 140;
    Vec2 tutorial{0, 260}, tutorialSize{520, 150}, tutorialTextSize{500, 140};
    float tutorialFont = 40;
    Vec2 tutArrow{0, 80}, tutArrowSize{120, 120};
    Vec2 tap{0, 90}, tapSize{200, 100}, tapRingSize{70, 70};
    float tapRingX = 40;
    // Centre 50 and height 100 fill the strip from the bottom edge up to 100. The ad label's
    // centre at 112 sits just over it.
    Vec2 banner{0, 50}, bannerSize{640, 100};
    Vec2 ad{0, 112}, adSize{80, 30};
    float adFont = 20;
} kHud{};

// A see-through backing behind its content: the backing is a child of its own, since colour alpha
// multiplies down the tree and the content must stay solid.
engine::Widget* glass(std::string_view name, engine::Transform* parent, Vec2 size, float x, float y,
                      const engine::Color& color = Glass) {
    // The returned widget has no image of its own. Callers hang their content on it, beside the
    // backing and not under it, or the content would take on the backing's alpha.
    engine::Widget* w = box(name, parent, size, x, y);
    engine::Widget* back = box("Back", w->transform(), size, 0, 0);
    Image(back, "rounded", color, true);
    return w;
}

// Arrows come from the engine's own shape atlas.
engine::Widget* arrowPicture(std::string_view name, engine::Transform* parent, std::string_view frame,
                             Vec2 size, float x, float y, const engine::Color& color) {
    // The picture begins with the plain "white" frame as a placeholder, because the arrow's name
    // belongs to another atlas that is set only below.
    engine::Widget* w = picture(name, parent, "white", size, x, y, color);
    engine::SpriteImage* image = w->gameObject()->getComponent<engine::SpriteImage>();
    // The atlas goes in before the name, so that the name is given against the atlas that holds
    // it.
    image->setAtlas(engine::SpriteAtlas::defaultAtlas());
    image->setSpriteName(frame);
    return w;
}

// Replaces a round button's icon by a drawn glyph: two bars (pause) or an upward arrow (rocket).
void pauseGlyph(engine::Button* button) {
    // The stock icon is only switched off, found by its name among the button's direct children;
    // the rest of the button stays as it was built.
    engine::Transform* t = button->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->child(i)->gameObject()->name() == "Icon") t->child(i)->gameObject()->setActive(false);
    // Two bars 14 wide at -11 and 11 leave a gap of 22 - 14 = 8 between them.
    picture("BarL", t, "rounded", {14, 40}, -11, 2, White, true);
    picture("BarR", t, "rounded", {14, 40}, 11, 2, White, true);
}

// One power bar: its five icons on the left and ten segments of time left.
PowerBar* powerBar(std::string_view name, engine::Transform* parent, float y) {
    // Builds one bar with all its possible icons, so that the same bar can serve whichever power
    // is running. The PowerBar component gets references to the icons and segments; nothing here
    // decides which of them show.
    engine::Widget* root = glass(name, parent, {196, 52}, 0, y);
    PowerBar* bar = root->gameObject()->addComponent<PowerBar>();
    struct Kind {
        const char* name;
        const char* frame;
        engine::Color color;
    };
    // The order here must match the slots below: icon i is stored through slots[i], and a swapped
    // pair would show one power under another's picture.
    const Kind kinds[5] = {{"Magnet", "ring", Red},
                           {"Shield", "icon_shield", Purple},
                           {"DoubleJump", "arrow_up", Green},
                           {"X2", "star", Yellow},
                           {"coinGO", "icon_coin", Gold}};
    engine::Ref<engine::GameObject>* slots[5] = {&bar->Magnet, &bar->Shield, &bar->DoubleJump, &bar->X2,
                                                 &bar->coinGO};
    // All five icons stand on the same spot at the left end and start hidden, so one of them can
    // be switched on without moving anything.
    for (int i = 0; i < 5; ++i) {
        engine::Widget* icon =
            picture(kinds[i].name, root->transform(), "circle", {44, 44}, -74, 0, kinds[i].color);
        // A test for "starts with arrow": such frames live in the engine's atlas and need
        // arrowPicture. Of the five kinds only DoubleJump's "arrow_up" takes this branch.
        if (std::string_view(kinds[i].frame).rfind("arrow", 0) == 0)
            arrowPicture("Glyph", icon->transform(), kinds[i].frame, {30, 30}, 0, 0, White);
        else
            picture("Glyph", icon->transform(), kinds[i].frame, {28, 28}, 0, 0, White);
        *slots[i] = icon->gameObject();
        icon->gameObject()->setActive(false);
    }
    for (int i = 0; i < 10; ++i) {
        // Segment i is centred at -36 + 13.5 * i, from -36 to 85.5. At 11 wide they leave gaps of
        // 2.5, and the last ends at 91, inside the bar's half width of 98.
        engine::Widget* seg = picture("Segment" + std::to_string(i), root->transform(), "rounded", {11, 30},
                                      -36 + i * 13.5f, 0, Yellow, true);
        // Stored from left to right, so an index in bars is also a place along the bar.
        bar->bars.emplace_back(seg->gameObject());
    }
    // The whole bar starts hidden while its segments stay active inside it, so switching on the
    // root brings up a full row.
    root->gameObject()->setActive(false);
    return bar;
}

} // namespace

// Builds the HUD's tree once and stores each part the HUD drives later in a field of MenuPlay.
// Parts that need an occasion are switched off as they are built, and the root is switched off at
// the end.
MenuPlay* BuildMenuPlay(const MenuScene& scene) {
    engine::Widget* root = nullptr;
    // The call also fills in root, so root is usable only from here on.
    MenuPlay* hud = in_run_layout::screen<MenuPlay>("MenuPlay", scene.screens, root);
    hud->topBar = scene.topBar;
    hud->showTopBar = false;
    hud->showBanner = false;
    engine::Transform* r = root->transform();

    // Score, coins and the multiplier, top left.
    engine::Widget* scoreBox = glass("ScoreBox", r, kHud.scoreSize, kHud.score.x, kHud.score.y);
    // glass gives a centred widget; the offsets in kHud for this box count from the corner, so the
    // anchor has to be changed to match.
    scoreBox->setAnchor(Anchor::TopLeft);
    hud->ScoreText = text("ScoreText", scoreBox->transform(), "0", kHud.scoreTextSize, kHud.scoreFont, 0, 0,
                          White, engine::TextAlign::MiddleRight);
    engine::Widget* coinBar = glass("CoinBar", r, kHud.coinsSize, kHud.coins.x, kHud.coins.y);
    coinBar->setAnchor(Anchor::TopLeft);
    hud->CoinBar = coinBar->gameObject();
    picture("CoinIcon", coinBar->transform(), "icon_coin", kHud.coinIconSize, kHud.coinIcon.x,
            kHud.coinIcon.y, Gold);
    hud->CoinText = text("CoinText", coinBar->transform(), "0", kHud.coinTextSize, kHud.coinFont,
                         kHud.coinText.x, kHud.coinText.y, Gold, engine::TextAlign::MiddleRight);
    engine::Widget* multi =
        picture("multiHolder", r, "rounded", kHud.multiSize, kHud.multi.x, kHud.multi.y, Orange, true);
    multi->setAnchor(Anchor::TopLeft);
    hud->multiHolder = multi->gameObject();
    hud->ScoreMultiplierText =
        text("ScoreMultiplierText", multi->transform(), "X2", kHud.multiTextSize, kHud.multiFont, 0, 0);

    // Pause, top right.
    engine::Button* pause = IconButton("PauseButton", r, "white", kHud.pauseSize, Blue);
    pauseGlyph(pause);
    engine::Widget* pw = pause->getComponent<engine::Widget>();
    pw->setAnchor(Anchor::TopRight);
    at(pw, kHud.pause.x, kHud.pause.y);
    hud->PauseButton = pause->gameObject();
    // Hidden until the HUD turns it on; the root's own state doesn't bring it back.
    pause->gameObject()->setActive(false);

    // The power bars down the right edge, lifted over the banner.
    engine::Widget* bars = box("powerBarsHolder", r, kHud.barsSize, kHud.bars.x, kHud.bars.y, Anchor::Right);
    // One holder for all five, so they can be hidden or moved together.
    hud->powerBarsHolder = bars->gameObject();
    // The names count from 1 while the array counts from 0: "powerBar1" is powerBars[0], the
    // topmost.
    for (int i = 0; i < 5; ++i)
        hud->powerBars[i] =
            powerBar("powerBar" + std::to_string(i + 1), bars->transform(), kHud.barTopY - i * kHud.barStep);

    // The coin-sprint gauge down the left edge: one picture per fill, the last one the running sprint.
    engine::Widget* stamina = glass("staminaBarHolder", r, kHud.gaugeSize, kHud.gauge.x, kHud.gauge.y);
    stamina->setAnchor(Anchor::Left);
    hud->staminaBarHolder = stamina->gameObject();
    // Pictures 0 to 9 are filled to 0.1, 0.2 and so on up to 1.0, and number 10 is the full pink
    // one. They lie on top of each other, so a level is shown by switching on its picture and not
    // by changing a fill.
    for (int k = 0; k < 11; ++k) {
        engine::Widget* seg =
            box("staminaGauge" + std::to_string(k), stamina->transform(), kHud.gaugeFillSize, 0, 0);
        engine::SpriteImage* fill = Image(seg, "white", k == 10 ? Pink : Yellow);
        fill->type = engine::SpriteImageType::Filled;
        fill->fillMethod = engine::FillMethod::Vertical;
        fill->setFillAmount(k == 10 ? 1.0f : (k + 1) / 10.0f);
        hud->staminaGauge[k] = seg->gameObject();
        // Only the lowest fill starts on, so an unused gauge shows a tenth and not all eleven at
        // once.
        seg->gameObject()->setActive(k == 0);
    }
    picture("GaugeCoin", stamina->transform(), "icon_coin", kHud.gaugeCoinSize, kHud.gaugeCoin.x,
            kHud.gaugeCoin.y, Gold);
    engine::Label* sprint = text("CoinBoostTxt", r, "COIN SPRINT!", kHud.sprintSize, kHud.sprintFont,
                                 kHud.sprint.x, kHud.sprint.y, Pink);
    hud->CoinBoostTxt = sprint->gameObject();
    sprint->gameObject()->setActive(false);

    // The shield stock, bottom left.
    engine::Widget* shield =
        picture("shields", r, "circle", kHud.shieldSize, kHud.shield.x, kHud.shield.y, Purple);
    shield->setAnchor(Anchor::BottomLeft);
    picture("Glyph", shield->transform(), "icon_shield", kHud.shieldGlyphSize, 0, 0, White);
    // The badge is a child of the shield picture, so the count moves and hides with it.
    engine::Widget* shieldBadge = picture("Badge", shield->transform(), "circle", kHud.shieldBadgeSize,
                                          kHud.shieldBadge.x, kHud.shieldBadge.y, Pink);
    hud->shieldTxt =
        text("shieldTxt", shieldBadge->transform(), "0", kHud.shieldTextSize, kHud.shieldFont, 0, 0);
    hud->shields = shield->gameObject();
    shield->gameObject()->setActive(false);

    // The head start, bottom middle, with its gauge, level arrows and caption; the rocket beside it.
    engine::Button* boost =
        TextButton("SuperBoostButton", r, "HEAD START", kHud.boostSize, Orange, kHud.boostFont);
    engine::Widget* bw = boost->getComponent<engine::Widget>();
    bw->setAnchor(Anchor::Bottom);
    at(bw, kHud.boost.x, kHud.boost.y);
    hud->SuperBoostButton = boost->gameObject();
    engine::Widget* gauge = glass("boostBarSprite", r, kHud.boostBarSize, kHud.boostBar.x, kHud.boostBar.y);
    gauge->setAnchor(Anchor::Bottom);
    hud->boostBarSprite = gauge->gameObject();
    // The three arrows go to three separate fields, i = 0 to boostArrow1 and so on, so each can be
    // switched by itself.
    for (int i = 0; i < 3; ++i) {
        engine::Widget* arrow =
            arrowPicture("boostArrow" + std::to_string(i + 1), gauge->transform(), "arrow_up",
                         kHud.boostArrowSize, kHud.boostArrowX + i * kHud.boostArrowStep, 0, Yellow);
        (i == 0 ? hud->boostArrow1 : i == 1 ? hud->boostArrow2 : hud->boostArrow3) = arrow->gameObject();
    }
    engine::Label* boostCaption = text("boostTxt", gauge->transform(), "BOOST!", kHud.boostTextSize,
                                       kHud.boostTextFont, kHud.boostText.x, kHud.boostText.y, Yellow);
    // The HUD gets the caption's object and not its label: it can be shown or hidden, and its
    // wording stays as given here.
    hud->boostTxt = boostCaption->gameObject();
    engine::Widget* smoke =
        picture("m_Smoke", r, "circle", kHud.smokeSize, kHud.smoke.x, kHud.smoke.y, {1, 1, 1, 0.5f});
    smoke->setAnchor(Anchor::Bottom);
    hud->m_Smoke = smoke->gameObject();
    // The smoke is an effect for a moment of play, so it starts off.
    smoke->gameObject()->setActive(false);
    engine::Button* rocket = IconButton("DeathRocketButton", r, "star", kHud.rocketSize, Red, "ROCKET");
    engine::Widget* rw = rocket->getComponent<engine::Widget>();
    rw->setAnchor(Anchor::Bottom);
    at(rw, kHud.rocket.x, kHud.rocket.y);
    // The head-start button, its gauge and this rocket are left active, unlike the pause button or
    // the shields: they show as soon as the root does, unless the HUD switches them off.
    hud->DeathRocketButton = rocket->gameObject();

    // The resume countdown in the middle.
    engine::Label* countdown = text("ResumeCountdownLabel", r, "3", kHud.countdownSize, kHud.countdownFont,
                                    kHud.countdown.x, kHud.countdown.y, Yellow);
    // Kept as a label and not as an object, so the number can be rewritten while it counts.
    hud->ResumeCountdownLabel = countdown;
    countdown->gameObject()->setActive(false);

    // Spray from the front corners while the HUD shows.
    for (int side = 0; side < 2; ++side) {
        // The right side mirrors the left: x changes sign and the anchor changes corner, so both
        // stand 60 in from their own edge.
        engine::Widget* spray =
            picture(side == 0 ? "frontSprayL" : "frontSprayR", r, "circle", kHud.spraySize,
                    side == 0 ? kHud.sprayX : -kHud.sprayX, kHud.sprayY, {0.85f, 0.95f, 1.0f, 0.12f});
        spray->setAnchor(side == 0 ? Anchor::BottomLeft : Anchor::BottomRight);
        (side == 0 ? hud->frontSprayL : hud->frontSprayR) = spray->gameObject();
    }

    // The drop-down, resting above the top edge.
    engine::Widget* drop = Panel("NotificationObject", r, kHud.dropSize, Cream);
    // Panel doesn't go through box, so taps have to be let through by hand; otherwise the panel
    // would catch them while it is down.
    drop->setRaycastTarget(false);
    at(drop, kHud.drop.x, kHud.drop.y);
    hud->NotificationObject = drop->gameObject();
    engine::Widget* check = picture("notificationCheck", drop->transform(), "circle", kHud.dropCheckSize,
                                    kHud.dropCheck.x, kHud.dropCheck.y, Green);
    picture("Glyph", check->transform(), "icon_check", kHud.dropGlyphSize, 0, 0, White);
    hud->notificationCheck = check->gameObject();
    hud->NotificationDescription = text("NotificationDescription", drop->transform(), "", kHud.dropTextSize,
                                        kHud.dropFont, kHud.dropText.x, kHud.dropText.y, Ink);
    // The word strip is laid out in units three times smaller than the screen's, as its sizes say.
    engine::Widget* wordRoot = box("WordRoot", drop->transform(), {0, 0}, kHud.word.x, kHud.word.y);
    // Scaling this empty parent shrinks the strip and both words together, and positions set on
    // them later are in the larger units too.
    wordRoot->transform()->setLocalScale(engine::Vec3{1.0f / 3.0f});
    engine::Widget* strip =
        picture("notificationWord", wordRoot->transform(), "rounded", kHud.wordStripSize, 0, 0, Navy, true);
    hud->notificationWord = strip->gameObject();
    // Both words share one size, font and left alignment, so equal beginnings lie exactly over
    // each other.
    hud->WordBlack = text("WordBlack", wordRoot->transform(), "", kHud.wordSize, kHud.wordFont, 0, 0,
                          {0.1f, 0.1f, 0.15f, 1}, engine::TextAlign::MiddleLeft);
    hud->WordWhite = text("WordWhite", wordRoot->transform(), "", kHud.wordSize, kHud.wordFont, 0, 0, White,
                          engine::TextAlign::MiddleLeft);
    // The tick stays on and the strip goes off, which is the state for a plain notification.
    strip->gameObject()->setActive(false);

    // The tutorial prompt and its arrow, upper middle.
    engine::Widget* tut = glass("tutorial", r, kHud.tutorialSize, kHud.tutorial.x, kHud.tutorial.y,
                                {0.10f, 0.14f, 0.32f, 0.8f});
    hud->tutorial = tut->gameObject();
    hud->tutorialText = text("tutorialText", tut->transform(), "Lets Race!", kHud.tutorialTextSize,
                             kHud.tutorialFont, 0, 0, White);
    // The arrow and the tap hint hang on the root and not on the tutorial panel, so each can show
    // while the panel is hidden.
    engine::Widget* arrow = arrowPicture("tutArrow", r, "arrow_right", kHud.tutArrowSize, kHud.tutArrow.x,
                                         kHud.tutArrow.y, Yellow);
    hud->tutArrow = arrow->gameObject();
    arrow->gameObject()->setActive(false);
    engine::Widget* tap = box("tapClip", r, kHud.tapSize, kHud.tap.x, kHud.tap.y);
    picture("Tap1", tap->transform(), "ring", kHud.tapRingSize, -kHud.tapRingX, 0, White);
    picture("Tap2", tap->transform(), "ring", kHud.tapRingSize, kHud.tapRingX, 0, White);
    engine::Button* tapButton = tap->gameObject()->addComponent<engine::Button>();
    // The hint is a picture of tapping and not a control, so its button must not react.
    tapButton->setInteractable(false);
    hud->tapClip = tap->gameObject();
    tap->gameObject()->setActive(false);
    tut->gameObject()->setActive(false);

    // The banner's place and its label at the bottom.
    engine::Widget* banner = box("Banner", r, kHud.bannerSize, kHud.banner.x, kHud.banner.y, Anchor::Bottom);
    // The HUD keeps the widget itself here, so the place and size of the banner's strip can be
    // read from it as well.
    hud->Banner = banner;
    banner->gameObject()->setActive(false);
    engine::Label* ad =
        text("AdLabel", r, "Ad", kHud.adSize, kHud.adFont, kHud.ad.x, kHud.ad.y, {1, 1, 1, 0.7f});
    ad->getComponent<engine::Widget>()->setAnchor(Anchor::Bottom);
    hud->AdLabel = ad->gameObject();
    ad->gameObject()->setActive(false);

    // Switched off last, once all the fields are filled: the HUD stays unseen until it is shown.
    root->gameObject()->setActive(false);
    return hud;
}
