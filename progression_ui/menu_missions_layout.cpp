// The missions screen's layout: the sheet with its two tabs (the missions and the daily word), each tab's
// page under them and the back button at the foot.
#include "progression_ui/menu_missions.h"

#include "progression_ui/daily_task_panel.h"
#include "progression_ui/mission_panel.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// Where the missions screen's parts stand: positions from the screen's centre (y up), sizes, in the
// 640-wide frame; the button row is measured from the bottom edge.
constexpr struct {
    // The sheet and the header are both placed inside the body. The sheet's top edge is at -20 +
    // 860 / 2 = 410, which is also the header's centre, so the header straddles that edge. Moving
    // or resizing the sheet means moving the header with it.
    Vec2 body{0, 10}, bodySize{620, 920};
    Vec2 sheet{0, -20}, sheetSize{620, 860};
    Vec2 header{0, 410}, headerSize{420, 90}, titleSize{400, 70};
    float titleFont = 48;
    // With a width of 280 at x -150 and 150, the tabs span -290 to -10 and 10 to 290: a 20-unit
    // gap between them, inside the 620-wide sheet.
    Vec2 missionsTab{-150, 310}, dailyTab{150, 310}, tabSize{280, 80};
    float tabFont = 30;
    Vec2 missionPage{0, -10}, missionPageSize{600, 600};
    Vec2 dailyPage{0, -50}, dailyPageSize{600, 820};
    float dailyScale = 0.82f;
    Vec2 bottom{0, 90}, bottomSize{640, 120};
    float backX = -230, roundButton = 100;
    Vec2 ad{0, -548}, adSize{300, 24};
    float adFont = 16;
} kMissions{};

} // namespace

// Builds the tree and fills the menu's references, but binds no button: Start does that, and also
// records where the panels rest. The positions set here are therefore the ones the slides return
// to.
MenuMissions* MenuMissions::Build(engine::Transform* canvasRoot) {
    engine::Widget* root = ScreenRoot("MenuMissions", canvasRoot);
    MenuMissions* menu = root->gameObject()->addComponent<MenuMissions>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    menu->showBanner = true;
    engine::Transform* r = root->transform();

    engine::Widget* body =
        at(engine::createWidget("mainPanel", r, kMissions.bodySize), kMissions.body.x, kMissions.body.y);
    body->setRaycastTarget(false);
    menu->mainPanel = body->gameObject();
    // Both references name the same object, so hiding one hides the other.
    menu->PanelObject = body->gameObject();
    engine::Widget* sheet = MenuStyle::Panel("Sheet", body->transform(), kMissions.sheetSize, Cream);
    at(sheet, kMissions.sheet.x, kMissions.sheet.y);
    engine::Widget* header = at(MenuStyle::Panel("Header", body->transform(), kMissions.headerSize, Orange),
                                kMissions.header.x, kMissions.header.y);
    Text("Title", header->transform(), "MISSIONS", kMissions.titleSize, kMissions.titleFont, White);

    // Two tabs: the pressed one stands out, the other shows its "unselected" look.
    engine::Button* missionsBtn =
        TextButton("Missions", body->transform(), "MISSIONS", kMissions.tabSize, Blue, kMissions.tabFont);
    at(missionsBtn->getComponent<engine::Widget>(), kMissions.missionsTab.x, kMissions.missionsTab.y);
    engine::Button* dailyBtn =
        TextButton("DailyTask", body->transform(), "DAILY WORD", kMissions.tabSize, Pink, kMissions.tabFont);
    at(dailyBtn->getComponent<engine::Widget>(), kMissions.dailyTab.x, kMissions.dailyTab.y);
    menu->Missions = missionsBtn;
    menu->DailyTask = dailyBtn;
    // A translucent white plate the size of the tab, laid over the button. MissionClick and
    // DailyTaskClick switch it on over the tab that is not selected and off over the selected one.
    engine::Widget* missionGO =
        Image(engine::createWidget("missionGO", missionsBtn->transform(), kMissions.tabSize), "rounded",
              engine::Color(1, 1, 1, 0.45f), true)
            ->getComponent<engine::Widget>();
    // The plate covers the whole button, so it must let presses through or the unselected tab
    // could not be pressed.
    missionGO->setRaycastTarget(false);
    engine::Widget* dailyGO = Image(engine::createWidget("dailyGO", dailyBtn->transform(), kMissions.tabSize),
                                    "rounded", engine::Color(1, 1, 1, 0.45f), true)
                                  ->getComponent<engine::Widget>();
    dailyGO->setRaycastTarget(false);
    menu->missionGO = missionGO->gameObject();
    menu->dailyGO = dailyGO->gameObject();

    engine::Widget* missionTab =
        at(engine::createWidget("MissionTab", body->transform(), kMissions.missionPageSize),
           kMissions.missionPage.x, kMissions.missionPage.y);
    missionTab->setRaycastTarget(false);
    menu->MissionTab = missionTab->gameObject();
    menu->missionPanel = MissionPanel::Build(missionTab->transform());
    engine::Widget* dailyTab =
        at(engine::createWidget("DailyTaskTab", body->transform(), kMissions.dailyPageSize),
           kMissions.dailyPage.x, kMissions.dailyPage.y);
    // This page reaches up to -50 + 820 / 2 = 360, over the tab buttons at 270 to 350, and is
    // created after them. It must not take presses itself, or the tabs under it would stop
    // answering.
    dailyTab->setRaycastTarget(false);
    menu->DailyTaskTab = dailyTab->gameObject();
    DailyTaskPanel* daily = DailyTaskPanel::Build(dailyTab->transform());
    // The scale is set on the panel and not on its page, so the page keeps its 600 by 820 frame
    // while 100 units inside the panel are drawn as 82.
    at(daily->getComponent<engine::Widget>(), 0, 0)
        ->transform()
        ->setLocalScale(Vec3(kMissions.dailyScale, kMissions.dailyScale, 1));
    // The daily panel gets the same body as mainPanel, which MenuMissions::Show and Update switch
    // on again when they find it off.
    daily->MissionsMainPanel = body->gameObject();
    menu->dailyTaskPanel = daily;

    // The bar hangs from the root and not from the body, so it slides on its own and stays when
    // the body is hidden.
    engine::Widget* bottom =
        at(engine::createWidget("bottomPanel", r, kMissions.bottomSize, engine::Anchor::Bottom),
           kMissions.bottom.x, kMissions.bottom.y);
    bottom->setRaycastTarget(false);
    menu->bottomPanel = bottom->gameObject();
    engine::Button* back = IconButton("Back", bottom->transform(), "icon_back", kMissions.roundButton, Red);
    at(back->getComponent<engine::Widget>(), kMissions.backX, 0);
    menu->Back = back;
    menu->backGO = back->gameObject();
    engine::Widget* adLabel =
        at(Text("AdLabel", r, "ADVERTISEMENT", kMissions.adSize, kMissions.adFont, White)
               ->getComponent<engine::Widget>(),
           kMissions.ad.x, kMissions.ad.y);
    menu->AdLabel = adLabel->gameObject();
    adLabel->gameObject()->setActive(false);

    // Selects the missions tab as the starting state. MissionClick skips null references silently,
    // so it has to run after both pages and both plates are assigned.
    menu->MissionClick();
    root->gameObject()->setActive(false);
    return menu;
}
