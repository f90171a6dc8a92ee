// The options window's layout: the header and close button, the sound switch, the terms, privacy and
// feedback buttons, the privacy settings, the version and the banner's "Ad" label.
#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_options.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the options window's parts stand: positions from the window's centre (y up), sizes, in the
// 640-wide frame; the "Ad" label is measured from the bottom edge.
constexpr struct {
    // With the origin at the centre, the window reaches 270 to each side and 380 up and down,
    // which leaves 50 free on either side of the 640-wide frame.
    Vec2 windowSize{540, 760};
    // The header spans y 325 to 415, so it stands 35 above the window's top edge.
    Vec2 header{0, 370}, headerSize{460, 90};
    // Measured from the header's centre, because the title is the header's child; moving the
    // header carries it along.
    Vec2 title{0, 4}, titleSize{440, 60};
    float titleFont = 42;
    // The button's right edge is at 288 and its top at 398, so it overhangs the window's corner by
    // 18 both ways.
    Vec2 close{250, 360};
    float closeSize = 76;
    // The label ends at x -10 and the switch starts at 35; widening either by more than the 45
    // between them makes them overlap.
    Vec2 soundLabel{-120, 230}, soundLabelSize{220, 60};
    Vec2 sound{130, 230}, soundSize{190, 84};
    float soundFont = 36;
    // The holder is larger than the button at the same centre, leaving a rim of 10 at the sides
    // and 8 above and below.
    Vec2 consent{0, -210}, consentHolderSize{440, 96}, consentSize{420, 80};
    // The rows are 100 apart and 84 high, so 16 stays free between them. The mail row ends at
    // -132, 30 above the consent holder's top at -162.
    Vec2 terms{0, 110}, privacy{0, 10}, mail{0, -90}, linkSize{440, 84};
    float linkFont = 30;
    Vec2 version{0, -320}, versionSize{440, 40};
    float versionFont = 24;
    Vec2 ad{0, 14}, adSize{60, 24};
    float adFont = 18;
} kOptions{};

} // namespace

// Builds the widget tree and fills the component's fields, but binds no clicks: MenuOptions::Setup
// does that from these fields, so each button must be stored in its field before the screen first
// starts or shows.
MenuOptions* BuildOptionsMenu(const MenuScene& scene) {
    engine::Widget* root = ScreenRoot("MenuOptions", scene.screens);
    MenuOptions* menu = root->gameObject()->addComponent<MenuOptions>();
    menu->Panel = root->gameObject();
    menu->topBar = scene.topBar;
    engine::Transform* r = root->transform();

    engine::Widget* win = Panel("Window", r, kOptions.windowSize, Cream);
    // Only this window is scaled in by Show; whatever hangs directly under the root keeps its
    // size.
    menu->window = win->gameObject();
    engine::Transform* w = win->transform();
    engine::Widget* header =
        at(engine::createWidget("Header", w, kOptions.headerSize), kOptions.header.x, kOptions.header.y);
    Image(header, "button", Purple, true);
    // The header reaches x 230 and the close button begins at 212, so they overlap; taking no
    // touches, the header cannot claim presses meant for the button.
    header->setRaycastTarget(false);
    at(Text("Title", header->transform(), "OPTIONS", kOptions.titleSize, kOptions.titleFont)
           ->getComponent<engine::Widget>(),
       kOptions.title.x, kOptions.title.y);
    engine::Button* close = IconButton("CloseButton", w, "icon_close", kOptions.closeSize, Red);
    at(close->getComponent<engine::Widget>(), kOptions.close.x, kOptions.close.y);
    menu->CloseButton = close;

    // The sound switch: its two faces, each with the button that turns it over.
    engine::Label* soundLabel = Text("SoundLabel", w, "Sound", kOptions.soundLabelSize, kOptions.soundFont,
                                     Ink, engine::TextAlign::MiddleLeft);
    at(soundLabel->getComponent<engine::Widget>(), kOptions.soundLabel.x, kOptions.soundLabel.y);
    // Both faces stand at the same place and size. SoundToggle activates one and deactivates the
    // other, so the switch appears to turn over where it is.
    engine::Widget* on =
        at(engine::createWidget("SoundOnGO", w, kOptions.soundSize), kOptions.sound.x, kOptions.sound.y);
    on->setRaycastTarget(false);
    menu->SoundToggleOn = TextButton("SoundToggleOn", on->transform(), "ON", kOptions.soundSize, Green,
                                     kOptions.soundFont, "icon_sound");
    menu->SoundOnGO = on->gameObject();
    engine::Widget* off =
        at(engine::createWidget("SoundOffGO", w, kOptions.soundSize), kOptions.sound.x, kOptions.sound.y);
    off->setRaycastTarget(false);
    menu->SoundToggleOff = TextButton("SoundToggleOff", off->transform(), "OFF", kOptions.soundSize,
                                      {0.62f, 0.62f, 0.68f, 1}, kOptions.soundFont, "icon_sound_off");
    menu->SoundOffGO = off->gameObject();

    engine::Widget* holder = at(engine::createWidget("ConsentBtnHolder", w, kOptions.consentHolderSize),
                                kOptions.consent.x, kOptions.consent.y);
    Image(holder, "rounded", {0.9f, 0.85f, 0.78f, 1}, true);
    holder->setRaycastTarget(false);
    menu->ConsentBtnHolder = holder->gameObject();
    // The button is the holder's sibling, not its child, so hiding the holder alone would leave it
    // visible; Show switches both.
    engine::Button* consent =
        TextButton("ConsentBtn", w, "PRIVACY SETTINGS", kOptions.consentSize, Teal, kOptions.linkFont);
    at(consent->getComponent<engine::Widget>(), kOptions.consent.x, kOptions.consent.y);
    menu->ConsentBtn = consent;

    engine::Button* terms =
        TextButton("TermsBtn", w, "TERMS OF SERVICE", kOptions.linkSize, Blue, kOptions.linkFont, "icon_doc");
    at(terms->getComponent<engine::Widget>(), kOptions.terms.x, kOptions.terms.y);
    menu->TermsBtn = terms;
    engine::Button* privacy =
        TextButton("PrivacyBtn", w, "PRIVACY POLICY", kOptions.linkSize, Blue, kOptions.linkFont, "icon_doc");
    at(privacy->getComponent<engine::Widget>(), kOptions.privacy.x, kOptions.privacy.y);
    menu->PrivacyBtn = privacy;
    engine::Button* mail =
        TextButton("EmailBtn", w, "SEND FEEDBACK", kOptions.linkSize, Orange, kOptions.linkFont, "icon_mail");
    at(mail->getComponent<engine::Widget>(), kOptions.mail.x, kOptions.mail.y);
    menu->EmailBtn = mail;

    // The bare "v" stands only until Show writes the app's version after it.
    engine::Label* version =
        Text("versionText", w, "v", kOptions.versionSize, kOptions.versionFont, {0.55f, 0.52f, 0.6f, 1});
    at(version->getComponent<engine::Widget>(), kOptions.version.x, kOptions.version.y);
    menu->versionText = version;

    // Parented to the root rather than the window, so it stays at the screen's bottom edge and
    // takes no part in the window's scaling.
    engine::Label* ad = Text("AdLabel", r, "Ad", kOptions.adSize, kOptions.adFont, {1, 1, 1, 0.8f});
    ad->getComponent<engine::Widget>()->setAnchor(engine::Anchor::Bottom);
    at(ad->getComponent<engine::Widget>(), kOptions.ad.x, kOptions.ad.y);
    menu->AdLabel = ad->gameObject();

    // Without a manager the screen is still built and returned, only not registered.
    if (scene.manager) scene.manager->m_MenuSettings = menu;
    return menu;
}
