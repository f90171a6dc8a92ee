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

    text("Title", r, "PAUSED", {560, 80}, 60, 0, 445, Yellow);

    // The window fills the screen from under the title to just above the one row of buttons, so the
    // missions panel stands in it at nearly its own size and reads like the rest of the screen.
    engine::Widget* window = Panel("missionPanel", r, {600, 715}, Cream);
    at(window, 0, 37);
    menu->missionPanel = window->gameObject();
    text("MissionsTitle", window->transform(), "MISSIONS", {500, 50}, 34, 0, 300, Navy);
    for (int i = 0; i < 3; ++i) {
        engine::Widget* row =
            at(engine::createWidget("Mission" + std::to_string(i + 1), window->transform(), {500, 72}), 0,
               220 - i * 100.0f);
        Image(row, "rounded", {0.93f, 0.88f, 0.78f, 1}, true);
        row->setRaycastTarget(false);
        Icon("Star", row->transform(), "star", {44, 44}, Gold);
        at(row->transform()->child(0)->gameObject()->getComponent<engine::Widget>(), -220, 0);
        menu->missionRows[i] =
            text("Text", row->transform(), "", {410, 66}, 24, 24, 0, Ink, engine::TextAlign::MiddleLeft);
        menu->missionRows[i]->setWordWrap(true);
    }
    // The daily word: the word, the letters collected drawn over it, or the completion mark.
    text("WordTitle", window->transform(), "WORD OF THE DAY", {500, 40}, 28, 0, -238, Navy);
    menu->wordBack =
        text("wordBack", window->transform(), "", {500, 64}, 50, 0, -292, {0.75f, 0.72f, 0.68f, 1});
    menu->wordFront = text("wordFront", window->transform(), "", {500, 64}, 50, 0, -292, Orange);
    engine::Widget* complete =
        at(engine::createWidget("wordComplete", window->transform(), {300, 64}), 0, -292);
    complete->setRaycastTarget(false);
    Icon("Check", complete->transform(), "icon_check", {56, 56}, Green);
    at(complete->transform()->child(0)->gameObject()->getComponent<engine::Widget>(), -110, 0);
    text("Done", complete->transform(), "COMPLETE!", {220, 60}, 38, 30, 0, Green);
    menu->wordComplete = complete->gameObject();

    // Home, resume and options in one row at the foot.
    engine::Button* resume =
        held("ResumeObject", r, 0, 185,
             TextButton("ResumeButton", r, "RESUME", {260, 100}, Green, 42, "icon_play"));
    menu->ResumeButton = resume->gameObject();
    menu->ResumeObject = resume->transform()->parent()->gameObject();
    engine::Button* home =
        held("HomeObject", r, -235, 185, IconButton("HomeButton", r, "icon_back", 96, Orange, "Home"));
    menu->HomeButton = home->gameObject();
    menu->HomeObject = home->transform()->parent()->gameObject();
    engine::Button* settings = held("SettingsObject", r, 235, 185,
                                    IconButton("SettingsButton", r, "icon_settings", 96, Blue, "Options"));
    menu->SettingsButton = settings->gameObject();
    menu->SettingsObject = settings->transform()->parent()->gameObject();

    engine::Widget* banner = at(engine::createWidget("Banner", r, {640, 100}, Anchor::Bottom), 0, 50);
    banner->setRaycastTarget(false);
    menu->Banner = banner;
    banner->gameObject()->setActive(false);
    // Just above the banner's strip once the banner lifts it; the buttons' row stands clear of it.
    engine::Label* ad = text("AdLabel", r, "Ad", {80, 30}, 20, 0, 16, {1, 1, 1, 0.7f});
    ad->getComponent<engine::Widget>()->setAnchor(Anchor::Bottom);
    menu->AdLabel = ad->gameObject();
    ad->gameObject()->setActive(false);

    root->gameObject()->setActive(false);
    return menu;
}
