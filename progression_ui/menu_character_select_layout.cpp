// The character page's layout and its stage: the pages under the menus' canvas, and in the world the
// stage with its backdrop, the holder of the model and the camera that draws them.
#include "progression_ui/menu_character_select.h"

#include "progression_ui/prize_effects.h"

#include "menus/build_menus.h"
#include "menus/menu_main2.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "progression/character_rules.h"
#include "track/camera/cutscene_camera_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cstdio>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// The characters' own colours, for their buttons.
const engine::Color CHARACTER_COLOURS[] = {Pink, {0.55f, 0.6f, 0.7f, 1}, Gold, Orange, Navy, Blue, Purple,
                                           Teal};
// Token kinds one, two and three.
const engine::Color TOKEN_COLOURS[] = {Pink, Purple, Gold};

// Where the character page's parts stand: positions from the part's centre (y up), sizes, in the 640-wide
// frame; the button row and the "ADVERTISEMENT" label are measured from the bottom edge. The characters
// stand in two rows of four, the first at gridX, each gridStep further right.
constexpr struct {
    // The frame's origin is its middle, so x runs from -320 to 320 and y from -568 at the bottom
    // to 568 at the top. A part hung under another is measured from that part's centre: the
    // banner's y of 92 is counted on the card, which itself stands at -10, so on the page the
    // banner is at 82.
    Vec2 frameSize{640, 1136};
    Vec2 bubble{150, 360}, bubbleSize{280, 120}, speechSize{250, 100};
    float speechFont = 22;
    // The card spans y 85 down to -105, and the buy button, 100 high at -155, spans -105 down to
    // -205, so the two meet edge to edge. Changing the card's height or place means moving the
    // button with it.
    Vec2 card{0, -10}, cardSize{580, 190};
    Vec2 banner{0, 92}, bannerSize{360, 70}, nameSize{340, 56};
    float nameFont = 38;
    Vec2 description{0, -8}, descriptionSize{520, 90};
    float descriptionFont = 24;
    Vec2 locked{215, 92}, lockedSize{130, 44}, lockedTextSize{120, 36};
    float lockedFont = 22;
    // The tokens held, one pill a kind, and the hidden count the buy button reads.
    Vec2 tokensHeld{-215, 92}, tokensHeldSize{160, 44}, tokenPillSize{150, 44};
    Vec2 tokenIcon{-50, 0}, tokenIconSize{36, 36};
    Vec2 tokenText{18, 0}, tokenTextSize{96, 30};
    float tokenTextFont = 18;
    Vec2 tokenValue{0, -400}, tokenValueSize{60, 30};
    float tokenValueFont = 1;
    Vec2 buy{0, -155}, buySize{320, 100};
    float buyFont = 36;
    Vec2 cost{0, 4}, costSize{220, 60};
    float costFont = 40;
    Vec2 buyIcon{-100, 4}, buyIconSize{56, 56};
    Vec2 tokenHint{0, -222}, tokenHintSize{560, 30};
    float tokenHintFont = 20;
    // Four columns land at -210, -70, 70 and 210. They are centred because gridX is minus one and
    // a half steps, so a new gridStep needs a new gridX. Buttons of 96 leave 44 between columns
    // but just 8 between the rows, which are 104 apart.
    float gridX = -210.0f, gridStep = 140.0f, rowY[2] = {-268.0f, -372.0f};
    float characterButton = 96;
    Vec2 characterTick{38, 38};
    // The owned tick at a button's shoulder, on the page and the hat panel alike.
    Vec2 tickSize{40, 40}, tickIconSize{26, 26};
    Vec2 bottom{0, 92}, bottomSize{640, 130};
    // Five centres 125 apart: the 96-wide buttons leave 29 between them, and the larger play
    // button ends at 306, inside the frame's edge at 320.
    float backX = -250, hatsX = -125, feedX = 0, giftX = 125, playX = 250;
    float roundButton = 96, playButton = 112;
    // A pop-up's header: narrower than its window by popupHeaderInset, on the window's top edge.
    Vec2 popupSize{520, 360};
    float popupHeaderInset = 120, popupHeaderHeight = 76;
    float popupTitleInset = 140, popupTitleHeight = 60, popupTitleFont = 32;
    Vec2 message{0, 20}, messageSize{440, 150};
    float messageFont = 28;
    Vec2 ok{0, -115}, okSize{220, 90};
    float okFont = 36;
    Vec2 confirmText{0, 30}, confirmTextSize{440, 120};
    float confirmTextFont = 44;
    Vec2 unlock{115, -115}, cancel{-115, -115}, confirmButtonSize{210, 90};
    float confirmButtonFont = 32;
    Vec2 ad{0, -548}, adSize{300, 24};
    float adFont = 16;
} kCharacter{};

// Where the hat panel's parts stand, in the same frame; its hats stand in two rows of four like the
// characters, and the wearing plate takes the buy button's place.
constexpr struct {
    Vec2 sheet{0, -215}, sheetSize{600, 500};
    Vec2 header{0, 250}, headerSize{320, 76}, titleSize{300, 60};
    float titleFont = 40;
    // The name boxes under the second row reach down to -77, and the size buttons, 70 high at
    // -110, begin at -75. The rows and the size buttons therefore have to be moved together.
    float gridX = -210.0f, gridStep = 140.0f, rowY[2] = {140.0f, 0.0f};
    float hatButton = 96;
    Vec2 name{0, -62}, nameSize{130, 30};
    float nameFont = 20;
    Vec2 tick{36, 36};
    Vec2 tiny{-110, -110}, massive{110, -110}, sizeButtonSize{200, 70};
    float sizeButtonFont = 30;
    // The plate is 90 high, so its lower edge is at -250, exactly the lower edge of the 500-high
    // sheet. A taller plate would hang out of the sheet.
    Vec2 buy{0, -205}, buySize{300, 90};
    float buyFont = 36;
    Vec2 buyText{22, 4}, buyTextSize{200, 56};
    float buyTextFont = 38;
    Vec2 buyIcon{-100, 4}, buyIconSize{52, 52};
    Vec2 wearingTextSize{260, 56};
    float wearingFont = 36;
    Vec2 bottom{0, 92}, bottomSize{640, 130};
    float backX = -250, roundButton = 96;
} kHats{};

// Where the feeding panel's parts stand, in the same frame; the gauge's fills grow from its left end
// (fillLeft) by tenths of fillWidth, and the four foods and toys stand itemStep apart from itemX.
constexpr struct {
    Vec2 sheet{0, -220}, sheetSize{600, 400};
    Vec2 header{0, 200}, headerSize{320, 76}, titleSize{300, 60};
    float titleFont = 40;
    Vec2 gaugeTitle{0, 150}, gaugeTitleSize{400, 40};
    float gaugeTitleFont = 28;
    Vec2 gauge{0, 100}, gaugeSize{500, 50};
    // fillLeft is minus half of fillWidth, which centres the full fill on its track; change one
    // and the other must follow. The 500 by 50 track then shows a border of 5 on every side of a
    // 490 by 40 fill.
    float fillWidth = 490.0f, fillLeft = -245, fillHeight = 40;
    float itemX = -210.0f, itemStep = 140.0f, itemY = -40;
    float itemButton = 104;
    Vec2 itemName{0, -68}, itemNameSize{130, 30};
    float itemNameFont = 22;
    Vec2 badge{38, 40}, badgeSize{52, 40}, countSize{48, 34};
    float countFont = 24;
    Vec2 bottom{0, 92}, bottomSize{640, 130};
    float backX = -250, roundButton = 96;
} kFeed{};

// Finds the Widget that stands on the same object as a label or button, since placing is done on
// the widget. The object must carry one: the callers here use the result without checking for
// null.
engine::Widget* widget(engine::Component* c) {
    return c->getComponent<engine::Widget>();
}

// Text takes no position, so the label is made first and then moved to (x, y), counted from the
// parent's centre. The label itself is returned, so that the page can keep it and change its text
// later.
engine::Label* label(const char* name, engine::Transform* parent, const char* text, Vec2 size, float font,
                     const engine::Color& colour, float x, float y) {
    engine::Label* l = Text(name, parent, text, size, font, colour);
    at(widget(l), x, y);
    return l;
}

// An icon button of one size d, placed after it is made. The caption may be left out; it is then
// null, and IconButton is handed an empty string in its place.
engine::Button* round(const char* name, engine::Transform* parent, const char* icon, float d,
                      const engine::Color& c, float x, float y, const char* caption = {}) {
    engine::Button* b = IconButton(name, parent, icon, d, c, caption ? caption : "");
    at(widget(b), x, y);
    return b;
}

// The counterpart of round for buttons with a text face and separate width and height. An empty
// caption is used where the page lays its own label over the button, as the two buy buttons do.
engine::Button* wide(const char* name, engine::Transform* parent, const char* caption, Vec2 size,
                     const engine::Color& c, float x, float y, float font) {
    engine::Button* b = TextButton(name, parent, caption, size, c, font);
    at(widget(b), x, y);
    return b;
}

// A small green tick at a button's shoulder, for what is owned.
engine::GameObject* tick(const char* name, engine::Transform* parent, Vec2 where) {
    // The tick is a child of its button, so it moves and hides with it. It lets presses through,
    // because otherwise the corner it covers would not press the button below. It is left switched
    // on here; showing it for owned things alone is up to the page.
    engine::Widget* t = at(engine::createWidget(name, parent, kCharacter.tickSize), where.x, where.y);
    Image(t, "circle", Green);
    t->setRaycastTarget(false);
    at(Icon("Icon", t->transform(), "icon_check", kCharacter.tickIconSize), 0, 0);
    return t->gameObject();
}

// A pop-up over the page: a dimmer that takes every press and a window that scales in.
engine::Widget* popup(const char* name, engine::Transform* parent, Vec2 size, const char* title,
                      const engine::Color& header) {
    // The window is a child of the dimmer, and the window is what gets returned. To show or hide
    // the whole pop-up a caller has to go up to the window's parent; switching the window alone
    // would leave the dimmer taking presses.
    engine::Widget* dim = DimBackground(name, parent);
    engine::Widget* win = MenuStyle::Panel("Window", dim->transform(), size, Cream);
    // For the 520 by 360 window the header is 400 by 76 with its centre at y 180, the window's top
    // edge, so half of it, 38, stands above the window. The title box, 380 by 60, stays inside the
    // header because its inset is 20 larger.
    engine::Widget* head =
        at(MenuStyle::Panel("Header", win->transform(),
                            {size.x - kCharacter.popupHeaderInset, kCharacter.popupHeaderHeight}, header),
           0, size.y * 0.5f);
    Text("Title", head->transform(), title,
         {size.x - kCharacter.popupTitleInset, kCharacter.popupTitleHeight}, kCharacter.popupTitleFont,
         White);
    return win; // the caller hides it once it is filled (labels need an active parent to be made)
}

// A new material is made on each call, so giving the backdrop its texture does not touch the
// pedestal or the rim.
std::shared_ptr<engine::Material> material(const engine::Color& c, engine::ShadingModel shading) {
    auto m = std::make_shared<engine::Material>("Stage", shading);
    m->setColor(c);
    return m;
}

// One piece of the stage: an object with a mesh, a material and the stage's layer. The layer is
// what makes it visible, because the page's camera draws nothing outside that layer. Both pointers
// are taken by value and moved on, so the new object's components hold them.
engine::GameObject* solid(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                          std::shared_ptr<engine::Material> mat) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    go->addComponent<engine::MeshFilter>()->setMesh(std::move(mesh));
    go->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(mat));
    go->setLayer(MenuCharacterSelect::CHAT_SELECT_LAYER);
    return go;
}

// The backdrop: a soft sea-blue glow, lighter where the character stands.
std::shared_ptr<engine::Texture> backdropTexture() {
    constexpr int W = 64, H = 64;
    auto t = std::make_shared<engine::Texture>(W, H, "StageBackdrop");
    // The pixels are a flat array, row after row, with four bytes a pixel: red, green, blue and
    // alpha.
    std::vector<uint8_t>& px = t->editPixels();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The half pixel samples the middle of each pixel and keeps the picture even: u runs
            // from about -0.492 to 0.492 around the centre column, and v from about 0.008 to
            // 0.992.
            const float u = (static_cast<float>(x) + 0.5f) / W - 0.5f, v = (static_cast<float>(y) + 0.5f) / H;
            // The glow is 1 at u 0, v 0.55 and falls off evenly with a stretched distance. Up and
            // down it is gone after 0.5; sideways it would need 0.577, so at the side edges about
            // 0.15 is left at that height. The clamp matters in the corners: there the value would
            // drop to about -0.38 and make red negative, and converting a negative float to a byte
            // is undefined.
            const float glow =
                std::max(0.0f, 1.0f - std::sqrt(u * u * 3.0f + (v - 0.55f) * (v - 0.55f) * 4.0f));
            // From no glow to full glow the colour runs from bytes 25, 89, 158 to 140, 216, 247.
            // The largest sum is 0.97, so the min below takes effect only if these weights are
            // raised; above 1 the byte conversion would be out of range.
            const float r = 0.10f + 0.45f * glow, g = 0.35f + 0.50f * glow, b = 0.62f + 0.35f * glow;
            uint8_t* p = &px[(static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(std::min(r, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::min(g, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::min(b, 1.0f) * 255);
            p[3] = 255;
        }
    // Called once after the last pixel is written, so that what it reports is the finished
    // picture.
    t->markChanged();
    return t;
}

// Makes the stage as separate objects in the world, not under the page's widgets, so hiding the
// page's panel does not hide them. The camera, the set and dolphinHolder start switched off and
// are handed to the menu, which has to switch them on; petHolder is made without a parent and
// stays on.
void buildStage(MenuCharacterSelect* menu) {
    // The page's camera takes the menu camera's costume pose (its angles and field of view) and stands far
    // enough back that the whole model fits the upper part of the screen, above the name card.
    const CutsceneCameraTransform& pose = CutsceneCameraTransform::YBR2_COSTUMES;
    const engine::Quat look = engine::quatFromEuler(pose.CamRotation);
    // The camera looks along its own +z, so forward and up are its axes in the world. Everything
    // placed by them below follows if the pose is changed.
    const Vec3 forward = look * Vec3(0, 0, 1), up = look * Vec3(0, 1, 0);
    const Vec3 stand = MenuCharacterSelect::STAGE_FAR;
    // The middle of the model, taken as 1.05 above the stage point: (-10.5, -0.65, -4.5).
    const Vec3 centre = stand + Vec3(0, 1.05f, 0);
    constexpr float DISTANCE = 12.5f;
    // The model's middle a quarter of the screen above its centre.
    const Vec3 aim = centre - up * (DISTANCE * 0.19f);

    // The object named dolphinTexture holds a camera, not a texture; the same object is later
    // given to the manager under that name.
    engine::GameObject* camObject = engine::GameObject::create("dolphinTexture");
    engine::Camera* camera = camObject->addComponent<engine::Camera>();
    // A mask with the single bit of layer 9, so the rest of the world is left out of the picture.
    // A model put on the stage has to be moved to that layer, children included, or it will not be
    // seen.
    camera->cullingMask = 1u << MenuCharacterSelect::CHAT_SELECT_LAYER;
    camera->clearFlags = engine::ClearFlags::SolidColor;
    // Close to the backdrop's unlit blue of 0.10, 0.35, 0.62, so a strip the backdrop does not
    // cover would hardly show.
    camera->backgroundColor = {0.12f, 0.36f, 0.62f, 1};
    camera->depth = 10;
    camera->fieldOfView = pose.CamFOV;
    camObject->transform()->setRotation(look);
    // The camera backs away from the aim point along its own view line, which keeps that point in
    // the middle of the screen. The model's centre is 12.5 * 0.19 = 2.375 above it. As that lift
    // grows with the distance, changing DISTANCE alters the model's size on screen but not its
    // height; changing the field of view alters both.
    camObject->transform()->setPosition(aim - forward * DISTANCE);
    camObject->setActive(false);
    menu->dolphinTexture = camObject;

    engine::GameObject* bg = engine::GameObject::create("charMenuBG");
    // Unlit and white, so the painted glow appears as it was painted, whatever lights are in the
    // scene.
    auto backdropMat = material(engine::Color::white(), engine::ShadingModel::Unlit);
    backdropMat->setMainTexture(backdropTexture());
    // Drawn from both sides, so the backdrop is seen whichever way the quad's face points after it
    // is turned.
    backdropMat->setDoubleSided(true);
    engine::GameObject* backdrop =
        solid("Backdrop", bg->transform(), engine::Mesh::quad(40, 40), backdropMat);
    backdrop->transform()->setRotation(look);
    // The quad has the camera's rotation and so stands square to the view, 8 behind the aim point
    // and 20.5 from the camera. At 40 across it fills the view up to roughly 44 degrees either
    // side of the middle; a longer DISTANCE or a wider lens needs a larger quad.
    backdrop->transform()->setPosition(aim + forward * 8.0f);
    engine::GameObject* pedestal = solid("Pedestal", bg->transform(), engine::Mesh::cylinder(1.1f, 0.24f, 40),
                                         material({1.0f, 0.92f, 0.72f, 1}, engine::ShadingModel::Lit));
    pedestal->transform()->setPosition(stand + Vec3(0, -0.1f, 0));
    engine::GameObject* rim = solid("Rim", bg->transform(), engine::Mesh::cylinder(1.25f, 0.18f, 40),
                                    material({0.98f, 0.45f, 0.62f, 1}, engine::ShadingModel::Lit));
    // The rim is wider than the pedestal, 1.25 against 1.1, and its centre is 0.14 lower, so it
    // shows as a band around the foot and does not cover the top.
    rim->transform()->setPosition(stand + Vec3(0, -0.24f, 0));
    // The backdrop, the pedestal and the rim are children of this object, so one switch shows or
    // hides the whole set.
    bg->setActive(false);
    menu->charMenuBG = bg;

    engine::GameObject* holder = engine::GameObject::create("dolphinHolder");
    holder->transform()->setPosition(MenuCharacterSelect::STAGE_FAR);
    holder->setActive(false);
    menu->dolphinHolder = holder;
    // The model turns three quarters towards the camera; its own offset on the holder is undone so it
    // stands on the middle of the pedestal.
    engine::GameObject* pet = engine::GameObject::create("petHolder");
    // Only the camera's yaw is used, so the model stays upright even when the camera is tilted.
    // The terms add up to the camera's yaw minus 173.6 degrees.
    const engine::Quat turn = engine::quatFromEuler({0, pose.CamRotation.y + 180.0f - 25.0f - 328.6f, 0});
    pet->transform()->setRotation(turn);
    // A child at local offset p ends at this position plus turn * p, so the offset is turned
    // before it is subtracted; subtracting it unturned would leave the model off the middle. In
    // height: -1.7 - 0.044 - 0.3 = -2.044 for the holder, and the model's own 0.044 brings it to
    // -2.0, that is 0.3 below the stage point.
    pet->transform()->setPosition(stand - turn * Vec3(-0.024f, 0.044f, 0.5f) + Vec3(0, -0.3f, 0));
    menu->petHolder = pet;
}

// The page's effects stand on the stage, drawn by its camera in front of the model; the back spray rises
// behind the main menu's pet in the pool, where the page returns to.
void buildEffects(MenuCharacterSelect* menu) {
    using PrizeEffects::Layer;
    using PrizeEffects::Shape;
    constexpr int STAGE = MenuCharacterSelect::CHAT_SELECT_LAYER;
    engine::GameObject* effects = engine::GameObject::create("StageEffects");
    effects->setLayer(STAGE);
    // The seven stage effects are children of this object and are placed relative to it, so moving
    // it carries them all.
    effects->transform()->setPosition(MenuCharacterSelect::STAGE_FAR);
    engine::Transform* e = effects->transform();
    // In front of the model, towards the stage's camera, so the model does not hide what it earned.
    const Vec3 toCamera =
        -(engine::quatFromEuler(CutsceneCameraTransform::YBR2_COSTUMES.CamRotation) * Vec3(0, 0, 1));
    // The height is dropped and the length brought back to 1, so the offsets below move an effect
    // forward by the full distance without lifting or lowering it. This needs a camera that does
    // not look straight up or down; there the vector would have no length to normalise.
    const Vec3 flat = glm::normalize(Vec3(toCamera.x, 0, toCamera.z));
    const Vec3 body = Vec3(0, 1.0f, 0) + flat * 1.2f, head = Vec3(0, 1.8f, 0) + flat * 1.0f,
               floor = Vec3(0, 0.15f, 0) + flat * 1.3f;

    // Previewing a character: a ring of sparkles and a few stars around it.
    const Layer select[] = {
        {Shape::Sparkle, White, 26, 0, {1.6f, 3.0f}, {0.5f, 0.8f}, {0.29f, 0.51f}, 0, 180, 0.7f, 0.2f},
        {Shape::Star, Gem, 8, 0, {1.4f, 2.4f}, {0.6f, 0.9f}, {0.22f, 0.34f}, 0.2f, 180, 0.6f, 0.4f},
    };
    // Choosing the character: stars thrown up from the pedestal.
    const Layer choose[] = {
        {Shape::Star, Gold, 14, 0, {3.5f, 5.5f}, {0.9f, 1.3f}, {0.24f, 0.4f}, 0.7f, 30, 0.4f, 0.5f},
        {Shape::Star, Pink, 10, 0, {3.0f, 5.0f}, {0.9f, 1.3f}, {0.2f, 0.34f}, 0.7f, 35, 0.4f, 0.5f},
        {Shape::Sparkle, White, 18, 0, {1.5f, 3.0f}, {0.5f, 0.8f}, {0.26f, 0.45f}, 0, 180, 0.8f, 0.2f},
    };
    // Buying it: a fountain of coins with gold sparkles.
    const Layer buy[] = {
        {Shape::Coin, Gold, 30, 0, {3.6f, 5.2f}, {0.9f, 1.2f}, {0.2f, 0.3f}, 1.3f, 30, 0.4f, 1},
        {Shape::Sparkle, Yellow, 24, 0, {2.0f, 3.5f}, {0.6f, 1.0f}, {0.29f, 0.48f}, 0.2f, 180, 0.8f, 0.2f},
        {Shape::Star, White, 8, 0, {3.0f, 4.5f}, {0.9f, 1.2f}, {0.22f, 0.32f}, 0.6f, 40, 0.4f, 0.5f},
    };
    // The vehicle chosen: sea-blue sparkles swirling up.
    const Layer car[] = {
        {Shape::Sparkle, Teal, 24, 0, {2.0f, 3.5f}, {0.7f, 1.0f}, {0.29f, 0.48f}, -0.1f, 60, 0.9f, 0.2f},
        {Shape::Gem, Gem, 8, 0, {2.5f, 3.5f}, {0.8f, 1.1f}, {0.22f, 0.3f}, 0.3f, 50, 0.6f, 0.6f},
    };
    // Feeding: crumbs of food and little hearts of stars tossed towards the mouth.
    const Layer food[] = {
        {Shape::Sparkle, Orange, 18, 0, {1.5f, 2.6f}, {0.6f, 0.9f}, {0.22f, 0.38f}, 0.8f, 50, 0.3f, 0.4f},
        {Shape::Sparkle, Green, 10, 0, {1.5f, 2.6f}, {0.6f, 0.9f}, {0.19f, 0.32f}, 0.8f, 50, 0.3f, 0.4f},
        {Shape::Star, Pink, 8, 0, {1.2f, 2.0f}, {0.8f, 1.1f}, {0.22f, 0.32f}, -0.1f, 30, 0.3f, 0.6f},
    };
    // Trying a hat: a twinkle about the head; wearing one: gold stars.
    const Layer tryHat[] = {
        {Shape::Sparkle, Purple, 20, 0, {1.2f, 2.2f}, {0.5f, 0.8f}, {0.32f, 0.52f}, 0, 180, 0.5f, 0.2f},
        {Shape::Sparkle, White, 10, 0, {1.0f, 2.0f}, {0.4f, 0.7f}, {0.19f, 0.35f}, 0, 180, 0.5f, 0.2f},
    };
    const Layer wearHat[] = {
        {Shape::Star, Gold, 14, 0, {2.0f, 3.5f}, {0.7f, 1.0f}, {0.22f, 0.34f}, 0.3f, 70, 0.3f, 0.4f},
        {Shape::Sparkle, Yellow, 14, 0, {1.2f, 2.4f}, {0.5f, 0.8f}, {0.22f, 0.38f}, 0, 180, 0.4f, 0.2f},
    };
    // Mind the names: selectParticleSystem is the preview of a character and charSelectParticles
    // is the choice of one. In the same way HatParticles goes with trying a hat and
    // HatSelectParticles with wearing it. All are made on the stage's layer; on another one the
    // page's camera would miss them.
    menu->selectParticleSystem = PrizeEffects::Stage("selectParticleSystem", e, body, select, STAGE);
    menu->charSelectParticles = PrizeEffects::Stage("charSelectParticles", e, floor, choose, STAGE);
    menu->charBuyParticles = PrizeEffects::Stage("charBuyParticles", e, floor, buy, STAGE);
    menu->carParticleSystem = PrizeEffects::Stage("carParticleSystem", e, floor, car, STAGE);
    // Placed 0.45 below the head point, so 1.35 above the stage point and 1.0 in front of it.
    menu->FoodParticles = PrizeEffects::Stage("FoodParticles", e, head - Vec3(0, 0.45f, 0), food, STAGE);
    menu->HatParticles = PrizeEffects::Stage("HatParticles", e, head, tryHat, STAGE);
    menu->HatSelectParticles = PrizeEffects::Stage("HatSelectParticles", e, head, wearHat, STAGE);

    // Water thrown up behind the main menu's pet, playing while it is shown.
    const engine::Color water{0.75f, 0.92f, 1.0f, 0.9f};
    const Layer spray[] = {
        {Shape::Sparkle, water, 0, 36, {2.4f, 3.4f}, {0.9f, 1.3f}, {0.08f, 0.16f}, 0.6f, 14, 0.15f, 0.5f},
        {Shape::Sparkle, White, 0, 10, {2.0f, 3.0f}, {0.8f, 1.1f}, {0.06f, 0.12f}, 0.6f, 18, 0.1f, 0.3f},
    };
    // This one has no parent and is on layer 0, so its position is in the world, the stage's
    // camera does not draw it, and switching the stage off does not stop it.
    menu->particleBackSpray =
        PrizeEffects::Stage("particleBackSpray", nullptr, {-1.7f, -0.1f, -5.5f}, spray, 0, {1, true});
}

// Builds the page as three branches under Panel: mainPanel, bottomPanel and the pop-ups. The
// pop-ups hang on Panel itself, so moving or hiding one of the other two branches leaves them
// where they are.
void buildCharacterPage(MenuCharacterSelect* menu, engine::Transform* root) {
    const auto& k = kCharacter;
    engine::Widget* panel = engine::createWidget("Panel", root, k.frameSize);
    // The panel covers the whole frame without drawing anything. If it took presses it would
    // swallow those meant for whatever lies behind it; the same holds for the other plain holders
    // below.
    panel->setRaycastTarget(false);
    menu->Panel = panel->gameObject();
    engine::Transform* p = panel->transform();

    // As large as Panel and centred on it, so positions inside it are still frame positions, while
    // the block can be moved as one.
    engine::Widget* main = engine::createWidget("mainPanel", p, k.frameSize);
    main->setRaycastTarget(false);
    menu->mainPanel = main->gameObject();
    engine::Transform* m = main->transform();

    // The speech bubble beside the model's head.
    engine::Widget* bubble =
        at(MenuStyle::Panel("speechBubble", m, k.bubbleSize, White), k.bubble.x, k.bubble.y);
    bubble->setRaycastTarget(false);
    engine::Label* speech =
        label("speechText", bubble->transform(), "", k.speechSize, k.speechFont, Ink, 0, 0);
    // Without wrapping, a longer sentence would run out of the bubble on one line; it now breaks
    // within the 250-wide box.
    speech->setWordWrap(true);
    menu->speechBubble = bubble->gameObject();
    menu->speechText = speech;

    // The name card.
    engine::Widget* card = at(MenuStyle::Panel("NameCard", m, k.cardSize, Cream), k.card.x, k.card.y);
    engine::Widget* banner =
        at(MenuStyle::Panel("NameBanner", card->transform(), k.bannerSize, Orange), k.banner.x, k.banner.y);
    menu->nameTxt = label("nameTxt", banner->transform(), "", k.nameSize, k.nameFont, White, 0, 0);
    engine::Label* desc = label("petDescription", card->transform(), "", k.descriptionSize, k.descriptionFont,
                                Ink, k.description.x, k.description.y);
    desc->setWordWrap(true);
    menu->petDescription = desc;
    engine::Widget* locked =
        at(MenuStyle::Panel("LockedGO", card->transform(), k.lockedSize, Navy), k.locked.x, k.locked.y);
    label("Text", locked->transform(), "LOCKED", k.lockedTextSize, k.lockedFont, White, 0, 0);
    menu->LockedGO = locked->gameObject();
    // Tokens held, by kind.
    engine::Widget* held = at(engine::createWidget("tokensHeld", card->transform(), k.tokensHeldSize),
                              k.tokensHeld.x, k.tokensHeld.y);
    held->setRaycastTarget(false);
    for (int t = 0; t < 3; ++t) {
        char name[32];
        // Names count from 1 and the arrays from 0: token1Con is tokenCon[0].
        std::snprintf(name, sizeof name, "token%dCon", t + 1);
        // The three pills stand on the same spot and are all left switched on, so the page has to
        // show one and hide the other two.
        engine::Widget* con = at(Panel(name, held->transform(), k.tokenPillSize, TOKEN_COLOURS[t]), 0, 0);
        at(Icon("Icon", con->transform(), "star", k.tokenIconSize, White), k.tokenIcon.x, k.tokenIcon.y);
        label("Text", con->transform(), "TOKENS", k.tokenTextSize, k.tokenTextFont, White, k.tokenText.x,
              k.tokenText.y);
        menu->tokenCon[static_cast<size_t>(t)] = con->gameObject();
    }
    engine::Label* tokens = label("tokenValueText", held->transform(), "0", k.tokenValueSize,
                                  k.tokenValueFont, White, k.tokenValue.x, k.tokenValue.y);
    widget(tokens)->gameObject()->setActive(true);
    // Hidden by its alpha, not by switching the object off: the label stays active, and its text
    // can go on being set and read.
    widget(tokens)->setAlpha(0.0f); // read by the buy button, not shown on its own
    menu->tokenValueText = tokens;

    // The buy or select button.
    engine::Widget* buyHolder = at(engine::createWidget("buyBtnGO", m, k.buySize), k.buy.x, k.buy.y);
    buyHolder->setRaycastTarget(false);
    // The menu keeps the holder as well as the button, so the button can be hidden with its icons
    // and text through one object.
    menu->buyBtnGO = buyHolder->gameObject();
    engine::Button* buy = wide("buyBtn", buyHolder->transform(), "", k.buySize, Green, 0, 0, k.buyFont);
    menu->buyBtn = buy;
    // The button's own caption is empty because this label is its face: it starts as "Select", and
    // the same place serves for a price.
    menu->costTxt =
        label("costTxt", buy->transform(), "Select", k.costSize, k.costFont, White, k.cost.x, k.cost.y);
    // The coin and the three token icons made below share one place at the left of the button, so
    // no more than one of the four should be on at a time.
    menu->coin = Icon("coin", buy->transform(), "icon_coin", k.buyIconSize, Gold)->gameObject();
    at(menu->coin->getComponent<engine::Widget>(), k.buyIcon.x, k.buyIcon.y);
    for (int t = 0; t < 3; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "token%d", t + 1);
        engine::Widget* icon = at(Icon(name, buy->transform(), "star", k.buyIconSize, TOKEN_COLOURS[t]),
                                  k.buyIcon.x, k.buyIcon.y);
        menu->token[static_cast<size_t>(t)] = icon->gameObject();
        std::snprintf(name, sizeof name, "token%dCollect", t + 1);
        engine::Label* hint = label(name, m, "Win tokens in the prize wheel and gift boxes!", k.tokenHintSize,
                                    k.tokenHintFont, White, k.tokenHint.x, k.tokenHint.y);
        // The hints hang on mainPanel, not on the button, so hiding the button does not hide them.
        // They too share one place, and here they also carry the same text.
        menu->tokenCollect[static_cast<size_t>(t)] = widget(hint)->gameObject();
    }

    // The eight characters, two rows of four.
    for (int i = 0; i < 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Character%d", i + 1);
        const float x = k.gridX + k.gridStep * static_cast<float>(i % 4);
        // The first four go in the upper row and the rest below. For i = 5 the button is
        // Character6, in column 5 % 4 = 1, at x -210 + 140 = -70 and y -372.
        const float y = k.rowY[i < 4 ? 0 : 1];
        engine::Button* b = round(name, m, "icon_characters", k.characterButton, CHARACTER_COLOURS[i], x, y);
        menu->Character[static_cast<size_t>(i)] = b;
        static const char* const TICKS[] = {"CharOneTick",  "CharTwoTick", "CharThreeTick", "CharFourTick",
                                            "CharFiveTick", "CharSixTick", "CharSevenTick", "CharEightTick"};
        // At (38, 38) on a button of half-width 48, the tick of half-width 20 reaches 58 and so
        // stands 10 out over the upper right corner. The order of TICKS must match the order of
        // the buttons.
        menu->CharTick[static_cast<size_t>(i)] = tick(TICKS[i], b->transform(), k.characterTick);
    }

    // The bottom row: back, hats, feeding, gift box, play.
    engine::Widget* bottom = at(engine::createWidget("bottomPanel", p, k.bottomSize, engine::Anchor::Bottom),
                                k.bottom.x, k.bottom.y);
    // The holder is anchored to the bottom edge, so the row keeps its distance from that edge when
    // the screen is taller than the frame.
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    engine::Transform* b = bottom->transform();
    menu->BackButton = round("BackButton", b, "icon_back", k.roundButton, Red, k.backX, 0);
    menu->CustomUIBtn = round("CustomUIBtn", b, "star", k.roundButton, Purple, k.hatsX, 0, "Hats");
    menu->FeedUIBtn = round("FeedUIBtn", b, "circle", k.roundButton, Orange, k.feedX, 0, "Feed");
    // The captions in this row are fixed text, the 750 included: no price is read here, so a
    // changed price has to be changed in this line too.
    menu->GiftBoxBtn = round("GiftBoxBtn", b, "icon_shop", k.roundButton, Pink, k.giftX, 0, "750");
    menu->EquipButton = round("EquipButton", b, "icon_play", k.playButton, Green, k.playX, 0, "Play");

    // Token pop-ups.
    engine::Widget* need = popup("unlockPetPanel", p, k.popupSize, "NOT ENOUGH TOKENS", Purple);
    engine::Label* needText = label("Message", need->transform(),
                                    "Win tokens in the prize wheel and gift boxes to unlock this dolphin!",
                                    k.messageSize, k.messageFont, Ink, k.message.x, k.message.y);
    needText->setWordWrap(true);
    // The parent of the window is the dimmer, which makes this reference the switch for the whole
    // pop-up.
    menu->unlockPetPanel = need->transform()->parent()->gameObject();
    menu->closeUnlockPetPanel =
        wide("closeUnlockPetPanel", need->transform(), "OK", k.okSize, Green, k.ok.x, k.ok.y, k.okFont);
    engine::Widget* confirm = popup("unlockConfirmPanel", p, k.popupSize, "UNLOCK", Purple);
    menu->unlockConfirmText = label("unlockConfirmText", confirm->transform(), "", k.confirmTextSize,
                                    k.confirmTextFont, Ink, k.confirmText.x, k.confirmText.y);
    menu->unlockConfirmPanel = confirm->transform()->parent()->gameObject();
    menu->unlockConfirmBtn = wide("unlockConfirmBtn", confirm->transform(), "UNLOCK", k.confirmButtonSize,
                                  Green, k.unlock.x, k.unlock.y, k.confirmButtonFont);
    menu->unlockConfirmCancleBtn =
        wide("unlockConfirmCancleBtn", confirm->transform(), "CANCEL", k.confirmButtonSize, Red, k.cancel.x,
             k.cancel.y, k.confirmButtonFont);
    // Both were left on while their labels were made and are hidden last; hiding them sooner would
    // break the making of the labels.
    menu->unlockPetPanel->setActive(false);
    menu->unlockConfirmPanel->setActive(false);
}

void buildHatPanel(MenuCharacterSelect* menu, engine::Transform* root) {
    const auto& k = kHats;
    // The panel hangs on the root beside Panel, not inside it. Hiding the page does not hide it,
    // so it is switched off separately at the end and opened and closed by the page.
    engine::Widget* panel = engine::createWidget("CustomPanel", root, kCharacter.frameSize);
    panel->setRaycastTarget(false);
    menu->CustomPanel = panel->gameObject();
    engine::Transform* p = panel->transform();
    engine::Widget* sheet = at(MenuStyle::Panel("Sheet", p, k.sheetSize, Cream), k.sheet.x, k.sheet.y);
    engine::Transform* s = sheet->transform();
    engine::Widget* head = at(MenuStyle::Panel("Header", s, k.headerSize, Purple), k.header.x, k.header.y);
    Text("Title", head->transform(), "HATS", k.titleSize, k.titleFont, White);
    // Entry 0 is no hat, which is why there are eight buttons and ticks but seven entries in the
    // menu's hats. The names, colours and ticks are matched by position, so a change of order must
    // be made in all three tables.
    static const char* const NAMES[] = {"None",  "Feather", "Lucky", "Post",
                                        "Crown", "Summer",  "Witch", "Wizard"};
    static const engine::Color COLOURS[] = {
        {0.7f, 0.7f, 0.75f, 1}, Teal, Green, Red, Gold, Orange, Purple, Blue};
    static const char* const TICKS[] = {"HatOneTick",  "HatTwoTick", "HatThreeTick", "HatFourTick",
                                        "HatFiveTick", "HatSixTick", "HatSevenTick", "HatEightTick"};
    for (int i = 0; i < 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Hat%dBtn", i + 1);
        const float x = k.gridX + k.gridStep * static_cast<float>(i % 4);
        const float y = k.rowY[i < 4 ? 0 : 1];
        engine::Button* b = round(name, s, i == 0 ? "icon_close" : "star", k.hatButton, COLOURS[i], x, y);
        label("Name", b->transform(), NAMES[i], k.nameSize, k.nameFont, Ink, k.name.x, k.name.y);
        menu->HatBtn[static_cast<size_t>(i)] = b;
        menu->HatTick[static_cast<size_t>(i)] = tick(TICKS[i], b->transform(), k.tick);
    }
    // The size buttons carry on the hat numbering as Hat9Btn and Hat10Btn, matching Hat9OnClick
    // and Hat10OnClick, which try size 1 and size 2. They are not further hats.
    menu->SizeTinyBtn =
        wide("Hat9Btn", s, "TINY", k.sizeButtonSize, Teal, k.tiny.x, k.tiny.y, k.sizeButtonFont);
    menu->SizeMassiveBtn =
        wide("Hat10Btn", s, "MASSIVE", k.sizeButtonSize, Orange, k.massive.x, k.massive.y, k.sizeButtonFont);
    engine::Button* buy = wide("BuyEquipHatBtn", s, "", k.buySize, Green, k.buy.x, k.buy.y, k.buyFont);
    menu->BuyEquipHatBtn = buy;
    // Shifted 22 to the right to make room for the coin at -100.
    menu->equipbuyHattext = label("equipbuyHattext", buy->transform(), "Select", k.buyTextSize, k.buyTextFont,
                                  White, k.buyText.x, k.buyText.y);
    menu->BuyEquipHatBtnSprite =
        Icon("BuyEquipHatBtnSprite", buy->transform(), "icon_coin", k.buyIconSize, Gold)->gameObject();
    at(menu->BuyEquipHatBtnSprite->getComponent<engine::Widget>(), k.buyIcon.x, k.buyIcon.y);
    // The same place and size as the buy button, and both start switched on. The page has to show
    // one of them: this plate for the hat being worn, the button otherwise.
    engine::Widget* worn = at(MenuStyle::Panel("SelectedHatObj", s, k.buySize, Navy), k.buy.x, k.buy.y);
    label("Text", worn->transform(), "WEARING", k.wearingTextSize, k.wearingFont, White, 0, 0);
    menu->SelectedHatObj = worn->gameObject();
    engine::Widget* bottom =
        at(engine::createWidget("bottom", p, k.bottomSize, engine::Anchor::Bottom), k.bottom.x, k.bottom.y);
    bottom->setRaycastTarget(false);
    menu->CloseCustomBtn =
        round("CloseCustomBtn", bottom->transform(), "icon_back", k.roundButton, Red, k.backX, 0);
    panel->gameObject()->setActive(false);
}

void buildFeedPanel(MenuCharacterSelect* menu, engine::Transform* root) {
    const auto& k = kFeed;
    engine::Widget* panel = engine::createWidget("FeedPanel", root, kCharacter.frameSize);
    panel->setRaycastTarget(false);
    menu->FeedPanel = panel->gameObject();
    engine::Transform* p = panel->transform();
    engine::Widget* sheet = at(MenuStyle::Panel("Sheet", p, k.sheetSize, Cream), k.sheet.x, k.sheet.y);
    engine::Transform* s = sheet->transform();
    engine::Widget* head = at(MenuStyle::Panel("Header", s, k.headerSize, Orange), k.header.x, k.header.y);
    Text("Title", head->transform(), "FEED ME", k.titleSize, k.titleFont, White);
    label("GaugeTitle", s, "HAPPINESS", k.gaugeTitleSize, k.gaugeTitleFont, Ink, k.gaugeTitle.x,
          k.gaugeTitle.y);
    // The gauge: eleven fills, one lit at a time, from a tenth to full.
    engine::Widget* track = at(engine::createWidget("needsGauge", s, k.gaugeSize), k.gauge.x, k.gauge.y);
    Image(track, "rounded", {0.85f, 0.82f, 0.78f, 1}, true);
    track->setRaycastTarget(false);
    for (int i = 0; i < PetCare::SEGMENTS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Segment%d", i);
        // Each fill is a tenth longer than the one before, and its centre is set half its width
        // from the left end, so they all start at the same edge. Segment 0 is 49 wide at x -220.5;
        // segment 9 is 490 wide at 0. Segment 10 is held at ten tenths, because 539 would run out
        // of the track, and so looks the same as segment 9.
        const float w = k.fillWidth * static_cast<float>(std::min(i + 1, 10)) / 10.0f;
        engine::Widget* fill =
            at(engine::createWidget(name, track->transform(), {w, k.fillHeight}), k.fillLeft + w * 0.5f, 0);
        // Segments 0 to 2 are red, 3 to 5 orange and the rest green.
        const engine::Color c = i < 3 ? Red : i < 6 ? Orange : Green;
        Image(fill, "rounded", c, true);
        fill->setRaycastTarget(false);
        // All fills start off, so the gauge is empty until the page lights one.
        fill->gameObject()->setActive(false);
        menu->needsGauge[static_cast<size_t>(i)] = fill->gameObject();
    }
    struct Item {
        const char* button;
        const char* amount;
        const char* caption;
        const char* icon;
        engine::Color colour;
        // References to the menu's own fields, so assigning through an item in the loop below
        // fills the menu directly. The menu has to outlive the table, which it does, as the table
        // is local to this function.
        engine::Ref<engine::Button>& btn;
        engine::Ref<engine::Label>& count;
    };
    Item items[] = {
        {"Food1Btn", "Food1Amount", "Fish", "icon_characters", Orange, menu->Food1Btn, menu->Food1Amount},
        {"Food2Btn", "Food2Amount", "Squid", "icon_characters", Pink, menu->Food2Btn, menu->Food2Amount},
        {"Ball1Btn", "Ball1Amount", "Ball", "circle", Blue, menu->Ball1Btn, menu->Ball1Amount},
        {"Ball2Btn", "Ball2Amount", "Ring", "ring", Teal, menu->Ball2Btn, menu->Ball2Amount},
    };
    for (int i = 0; i < 4; ++i) {
        Item& it = items[i];
        const float x = k.itemX + k.itemStep * static_cast<float>(i);
        // The button has to be stored before the next steps, because the name and the badge are
        // hung on it. The items stand at x -210, -70, 70 and 210.
        it.btn = round(it.button, s, it.icon, k.itemButton, it.colour, x, k.itemY);
        label("Name", it.btn->transform(), it.caption, k.itemNameSize, k.itemNameFont, Ink, k.itemName.x,
              k.itemName.y);
        engine::Widget* badge =
            at(engine::createWidget("Badge", it.btn->transform(), k.badgeSize), k.badge.x, k.badge.y);
        Image(badge, "rounded", Navy, true);
        // The badge covers the button's upper right corner, so presses have to pass through it to
        // the button.
        badge->setRaycastTarget(false);
        it.count = label(it.amount, badge->transform(), "0", k.countSize, k.countFont, White, 0, 0);
    }
    engine::Widget* bottom =
        at(engine::createWidget("bottom", p, k.bottomSize, engine::Anchor::Bottom), k.bottom.x, k.bottom.y);
    bottom->setRaycastTarget(false);
    menu->CloseFeedBtn =
        round("CloseFeedBtn", bottom->transform(), "icon_back", k.roundButton, Red, k.backX, 0);
    panel->gameObject()->setActive(false);
}

} // namespace

// Builds the whole page once and leaves it hidden. The screens' parent is required and without it
// the result is null; the manager is optional, and without one the page is built but not
// registered anywhere. The buttons get no actions here.
MenuCharacterSelect* MenuCharacterSelect::Build(const MenuScene& menus) {
    if (!menus.screens) return nullptr;
    engine::Widget* root = ScreenRoot("MenuCharacterSelect", menus.screens);
    MenuCharacterSelect* menu = root->gameObject()->addComponent<MenuCharacterSelect>();
    menu->showTopBar = true;
    menu->topBar = menus.topBar;
    // The stage and the effects come before the manager is filled in below, since that step copies
    // dolphinTexture and particleBackSpray out of the menu.
    buildStage(menu);
    buildEffects(menu);
    buildCharacterPage(menu, root->transform());
    buildHatPanel(menu, root->transform());
    buildFeedPanel(menu, root->transform());
    engine::Label* adLabel = label("AdLabel", root->transform(), "ADVERTISEMENT", kCharacter.adSize,
                                   kCharacter.adFont, White, kCharacter.ad.x, kCharacter.ad.y);
    menu->AdLabel = widget(adLabel)->gameObject();
    menu->AdLabel->setActive(false);
    // Hidden only now, after everything is built, because labels cannot be made under a parent
    // that is switched off.
    menu->Panel->setActive(false);
    // The main menu has to be in the manager already for the spray to be shared. If there is none,
    // or it is of another type, the cast gives null and that step is passed over, while the page
    // itself is still registered.
    if (menus.manager) {
        menus.manager->m_MenuCharacterSelect = menu;
        menus.manager->dolphinTexture = menu->dolphinTexture;
        // One back spray for the main menu and the pages that return to it.
        if (auto* main = dynamic_cast<MenuMain2*>(menus.manager->m_MenuMain2.get()))
            main->particleBackSpray = menu->particleBackSpray;
    }
    return menu;
}
