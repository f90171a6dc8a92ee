// The pause menu's layout: a dimmed run behind a window with the missions and the daily word, and the
// resume, home and options buttons under it.
#include "menus/build_menus.h"
#include "menus/in_run/build_in_run_menus.h"
#include "menus/in_run/in_run_layout.h"
#include "menus/in_run/menu_pause.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Anchor;
using engine::Vec2;
using namespace MenuStyle;
using in_run_layout::picture;
using in_run_layout::text;

// Where the pause menu's parts stand: positions from the screen's centre (y up), sizes, in the 640-wide
// frame; the button row and the banner are measured from the bottom edge.
constexpr struct {
    Vec2 title{0, 445}, titleSize{560, 80};
    float titleFont = 60;
    Vec2 window{0, 37}, windowSize{600, 715};
    Vec2 missionsTitle{0, 300}, missionsTitleSize{500, 50};
    float missionsTitleFont = 34;
    float missionTopY = 220, missionStep = 100;
    Vec2 missionSize{500, 72}, missionStarSize{44, 44};
    float missionStarX = -220;
    Vec2 missionText{24, 0}, missionTextSize{410, 66};
    float missionTextFont = 24;
    Vec2 wordTitle{0, -238}, wordTitleSize{500, 40};
    float wordTitleFont = 28;
    Vec2 word{0, -292}, wordSize{500, 64};
    float wordFont = 50;
    Vec2 completeSize{300, 64}, checkSize{56, 56};
    float checkX = -110;
    Vec2 done{30, 0}, doneSize{220, 60};
    float doneFont = 38;
    float buttonsY = 185, homeX = -235, settingsX = 235, iconButton = 96;
    Vec2 resumeSize{260, 100};
    float resumeFont = 42;
    Vec2 banner{0, 50}, bannerSize{640, 100};
    Vec2 ad{0, 16}, adSize{80, 30};
    float adFont = 20;
} kPause{};

// A button in a holder object of its own, which is what the banner lifts.
engine::Button* held(std::string_view holderName, engine::Transform* parent, float x, float y,
                     engine::Button* button) {
    engine::Widget* holder = at(engine::createWidget(holderName, parent, {10, 10}, Anchor::Bottom), x, y);
    holder->setRaycastTarget(false);
    button->transform()->setParent(holder->transform(), false);
    return button;
}

} // namespace

MenuPause* BuildMenuPause(const MenuScene& scene) {
    engine::Widget* root = nullptr;
    MenuPause* menu = in_run_layout::screen<MenuPause>("MenuPause", scene.screens, root);
    menu->topBar = scene.topBar;
    menu->showTopBar = true;
    menu->showPlusButtons = false;
    menu->showBanner = true;
    menu->RequiresAudioFilter = true;
    menu->ShouldPlayMusic = false;
    engine::Transform* r = root->transform();
    DimBackground("Dim", r);

    text("Title", r, "PAUSED", kPause.titleSize, kPause.titleFont, kPause.title.x, kPause.title.y, Yellow);

    // The window fills the screen from under the title to just above the one row of buttons, so the
    // missions panel stands in it at nearly its own size and reads like the rest of the screen.
    engine::Widget* window = Panel("missionPanel", r, kPause.windowSize, Cream);
    at(window, kPause.window.x, kPause.window.y);
    menu->missionPanel = window->gameObject();
    text("MissionsTitle", window->transform(), "MISSIONS", kPause.missionsTitleSize, kPause.missionsTitleFont,
         kPause.missionsTitle.x, kPause.missionsTitle.y, Navy);
    for (int i = 0; i < 3; ++i) {
        engine::Widget* row = at(
            engine::createWidget("Mission" + std::to_string(i + 1), window->transform(), kPause.missionSize),
            0, kPause.missionTopY - i * kPause.missionStep);
        Image(row, "rounded", {0.93f, 0.88f, 0.78f, 1}, true);
        row->setRaycastTarget(false);
        Icon("Star", row->transform(), "star", kPause.missionStarSize, Gold);
        at(row->transform()->child(0)->gameObject()->getComponent<engine::Widget>(), kPause.missionStarX, 0);
        menu->missionRows[i] =
            text("Text", row->transform(), "", kPause.missionTextSize, kPause.missionTextFont,
                 kPause.missionText.x, kPause.missionText.y, Ink, engine::TextAlign::MiddleLeft);
        menu->missionRows[i]->setWordWrap(true);
    }
    // The daily word: the word, the letters collected drawn over it, or the completion mark.
    text("WordTitle", window->transform(), "WORD OF THE DAY", kPause.wordTitleSize, kPause.wordTitleFont,
         kPause.wordTitle.x, kPause.wordTitle.y, Navy);
    menu->wordBack = text("wordBack", window->transform(), "", kPause.wordSize, kPause.wordFont,
                          kPause.word.x, kPause.word.y, {0.75f, 0.72f, 0.68f, 1});
    menu->wordFront = text("wordFront", window->transform(), "", kPause.wordSize, kPause.wordFont,
                           kPause.word.x, kPause.word.y, Orange);
    engine::Widget* complete =
        at(engine::createWidget("wordComplete", window->transform(), kPause.completeSize), kPause.word.x,
           kPause.word.y);
    complete->setRaycastTarget(false);
    Icon("Check", complete->transform(), "icon_check", kPause.checkSize, Green);
    at(complete->transform()->child(0)->gameObject()->getComponent<engine::Widget>(), kPause.checkX, 0);
    text("Done", complete->transform(), "COMPLETE!", kPause.doneSize, kPause.doneFont, kPause.done.x,
         kPause.done.y, Green);
    menu->wordComplete = complete->gameObject();

    // Home, resume and options in one row at the foot.
    engine::Button* resume = held(
        "ResumeObject", r, 0, kPause.buttonsY,
        TextButton("ResumeButton", r, "RESUME", kPause.resumeSize, Green, kPause.resumeFont, "icon_play"));
    menu->ResumeButton = resume->gameObject();
    menu->ResumeObject = resume->transform()->parent()->gameObject();
    engine::Button* home = held("HomeObject", r, kPause.homeX, kPause.buttonsY,
                                IconButton("HomeButton", r, "icon_back", kPause.iconButton, Orange, "Home"));
    menu->HomeButton = home->gameObject();
    menu->HomeObject = home->transform()->parent()->gameObject();
    engine::Button* settings =
        held("SettingsObject", r, kPause.settingsX, kPause.buttonsY,
             IconButton("SettingsButton", r, "icon_settings", kPause.iconButton, Blue, "Options"));
    menu->SettingsButton = settings->gameObject();
    menu->SettingsObject = settings->transform()->parent()->gameObject();

    engine::Widget* banner = at(engine::createWidget("Banner", r, kPause.bannerSize, Anchor::Bottom),
                                kPause.banner.x, kPause.banner.y);
    banner->setRaycastTarget(false);
    menu->Banner = banner;
    banner->gameObject()->setActive(false);
    // Just above the banner's strip once the banner lifts it; the buttons' row stands clear of it.
    engine::Label* ad =
        text("AdLabel", r, "Ad", kPause.adSize, kPause.adFont, kPause.ad.x, kPause.ad.y, {1, 1, 1, 0.7f});
    ad->getComponent<engine::Widget>()->setAnchor(Anchor::Bottom);
    menu->AdLabel = ad->gameObject();
    ad->gameObject()->setActive(false);

    root->gameObject()->setActive(false);
    return menu;
}
