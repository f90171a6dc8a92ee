// The mission complete screen's layout: the header, the rank row and the three mission rows (each with a
// twin that slides in after it), the continue button, and the ranks' hidden badges. Where the rows stand
// while the screen plays is the screen's own business.
#include "progression_ui/mission_complete_menu.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cstdio>
#include <utility>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// Where the screen's parts stand: positions from the screen's or the row's centre (y up), sizes, in the
// 640-wide frame.
constexpr struct {
    Vec2 header{0, 440}, headerSize{480, 90}, titleSize{460, 70};
    float titleFont = 48;
    // A 560 px row leaves 40 px free on either side of the 640-wide frame.
    Vec2 rankSize{560, 150};
    Vec2 rank{0, 40}, rankTextSize{300, 56};
    float rankFont = 44;
    // This is the slot's place, not the stars' final one: UpdateStars lowers the holder by 0.07 *
    // 400 = 28 px, so the stars stand at y = -8. At 48 px wide and 52 px apart, they keep a 4 px
    // gap.
    Vec2 rankStars{0, 20}, rankStarSize{48, 48};
    Vec2 rankDescription{0, -55}, rankDescriptionSize{300, 30};
    float rankDescriptionFont = 20;
    // The height has to fit the row positions in MissionCompleteMenu. Mission1Pos and Mission2Pos
    // are 0.39 units, or 156 px, apart, so rows of 140 px leave 16 px between them.
    Vec2 rowSize{560, 140};
    Vec2 description{40, 22}, descriptionSize{400, 60};
    float descriptionFont = 24;
    Vec2 progress{40, -34}, progressSize{400, 36};
    float progressFont = 22;
    // The 28 cancels the -28 px that MissionTabObject::UpdateStars gives the holder, which leaves
    // the star centred on the row's height.
    Vec2 rowStar{-220, 28}, rowStarSize{60, 60};
    Vec2 complete{230, 0}, completeSize{64, 64};
    Vec2 back{0, -430}, backSize{360, 100};
    float backFont = 40;
    Vec2 badgeSize{90, 90};
} kComplete{};

// Builds one rank row; Build calls it for the row and for its twin, which must match because they
// take each other's place. The labels get their words later, from SetText and UpdateStars.
MissionCompleteMenu::RankObject buildRank(const char* name, engine::Transform* parent) {
    MissionCompleteMenu::RankObject rank;
    engine::Widget* row = MenuStyle::Panel(name, parent, kComplete.rankSize, Purple);
    rank.ParentObject = row->gameObject();
    rank.Rank = Text("Rank", row->transform(), "", kComplete.rankTextSize, kComplete.rankFont, White);
    at(rank.Rank->getComponent<engine::Widget>(), kComplete.rank.x, kComplete.rank.y);
    engine::GameObject* slot = engine::GameObject::create("StarSlot", row->transform());
    // The layout's offset sits on this extra parent because UpdateStars overwrites the holder's
    // own local position on every call.
    slot->transform()->setLocalPosition(Vec3(kComplete.rankStars.x, kComplete.rankStars.y, 0));
    engine::GameObject* holder = engine::GameObject::create("StarHolder", slot->transform());
    rank.StarHolder = holder;
    // Three stars are the most a rank row can show. UpdateStars switches on as many of them as the
    // rank's StarsInLevel asks for.
    for (int i = 0; i < 3; ++i) {
        char n[24];
        std::snprintf(n, sizeof n, "Stars%d", i);
        rank.Stars.push_back(
            Icon(n, holder->transform(), "star", kComplete.rankStarSize, Gold)->gameObject());
    }
    rank.Description = Text("Description", row->transform(), "", kComplete.rankDescriptionSize,
                            kComplete.rankDescriptionFont, Cream);
    at(rank.Description->getComponent<engine::Widget>(), kComplete.rankDescription.x,
       kComplete.rankDescription.y);
    return rank;
}

MissionCompleteMenu::MissionTabObject buildRow(const char* name, int pos, engine::Transform* parent) {
    MissionCompleteMenu::MissionTabObject tab;
    // The slot index, 0 to 2, that MoveStars passes to UpdateIndividualMission and
    // SlideOutMission. A row and its twin share the same value.
    tab.pos = pos;
    engine::Widget* row = MenuStyle::Panel(name, parent, kComplete.rowSize, Cream);
    tab.ParentObject = row->gameObject();
    tab.Description = Text("Description", row->transform(), "", kComplete.descriptionSize,
                           kComplete.descriptionFont, Ink, engine::TextAlign::MiddleLeft);
    tab.Description->setWordWrap(true);
    at(tab.Description->getComponent<engine::Widget>(), kComplete.description.x, kComplete.description.y);
    tab.Progress = Text("Progress", row->transform(), "", kComplete.progressSize, kComplete.progressFont,
                        Navy, engine::TextAlign::MiddleLeft);
    at(tab.Progress->getComponent<engine::Widget>(), kComplete.progress.x, kComplete.progress.y);
    // The star's slot at the row's left; the holder within it stands where the layout puts it.
    engine::GameObject* slot = engine::GameObject::create("StarSlot", row->transform());
    slot->transform()->setLocalPosition(Vec3(kComplete.rowStar.x, kComplete.rowStar.y, 0));
    engine::GameObject* holder = engine::GameObject::create("StarHolder", slot->transform());
    tab.StarHolder = holder;
    // One star is enough, since UpdateStars switches on index 0 alone.
    tab.Stars.push_back(
        Icon("Stars0", holder->transform(), "star", kComplete.rowStarSize, Gold)->gameObject());
    engine::Widget* done = at(Icon("Complete", row->transform(), "icon_check", kComplete.completeSize, Green),
                              kComplete.complete.x, kComplete.complete.y);
    tab.Complete = done->gameObject();
    // The tick stays hidden until UpdateWithMission finds the row's mission finished.
    done->gameObject()->setActive(false);
    return tab;
}

} // namespace

// Builds the whole screen under canvasRoot and returns it switched off. The returned menu is a
// component of the root object, so it belongs to that object and not to the caller.
MissionCompleteMenu* MissionCompleteMenu::Build(engine::Transform* canvasRoot) {
    engine::Widget* root = ScreenRoot("MissionCompleteMenu", canvasRoot);
    MissionCompleteMenu* menu = root->gameObject()->addComponent<MissionCompleteMenu>();
    menu->Panel = root->gameObject();
    menu->showTopBar = true;
    DimBackground("Dim", root->transform());
    engine::Widget* title = at(MenuStyle::Panel("Header", root->transform(), kComplete.headerSize, Orange),
                               kComplete.header.x, kComplete.header.y);
    Text("Title", title->transform(), "MISSIONS", kComplete.titleSize, kComplete.titleFont, White);
    // The rank and mission rows get no position here, unlike the header and the button, because
    // AnimatedShow places all eight each time the screen opens.
    menu->Rank = buildRank("Rank", root->transform());
    menu->SlideInRank = buildRank("SlideInRank", root->transform());
    const char* names[] = {"MissionTabs0", "MissionTabs1", "MissionTabs2"};
    const char* slideNames[] = {"SlideInMissionsTabs0", "SlideInMissionsTabs1", "SlideInMissionsTabs2"};
    for (int i = 0; i < 3; ++i) {
        menu->MissionTabs[static_cast<size_t>(i)] = buildRow(names[i], i, root->transform());
        menu->SlideInMissionsTabs[static_cast<size_t>(i)] = buildRow(slideNames[i], i, root->transform());
    }
    engine::Button* back = TextButton("BackButton", root->transform(), "CONTINUE", kComplete.backSize, Green,
                                      kComplete.backFont, "icon_play");
    at(back->getComponent<engine::Widget>(), kComplete.back.x, kComplete.back.y);
    // The button lies under the same root object as the menu whose pointer it captures.
    menu->BindButtonAlways(back, [menu] { menu->BackButtonOnClick(); });

    // The badges of the ranks: hidden pictures the map hands out by level, built when the scene starts.
    engine::GameObject* badgesGo = engine::GameObject::create("MissionBadges", canvasRoot);
    // The badges hang from canvasRoot beside the menu's root, so switching that root off at the
    // end does not switch them off.
    MissionBadges* badges = badgesGo->addComponent<MissionBadges>();
    const std::pair<const char*, engine::Color> looks[] = {{"Bronze", engine::Color(0.80f, 0.50f, 0.25f, 1)},
                                                           {"Silver", engine::Color(0.78f, 0.80f, 0.85f, 1)},
                                                           {"Gold", Gold},
                                                           {"Crown", Purple}};
    for (int b = 0; b < 4; ++b) {
        MissionBadges::Badge badge;
        // Each badge covers five levels in a row: b = 0 gives 1 to 5, b = 1 gives 6 to 10, and b =
        // 3 ends at 20.
        for (int level = b * 5 + 1; level <= b * 5 + 5; ++level)
            badge.LevelsShownAt.push_back(level);
        engine::Widget* icon =
            Icon(looks[b].first, badgesGo->transform(), "star", kComplete.badgeSize, looks[b].second);
        icon->gameObject()->setActive(false);
        badge.BadgeIcon = icon->gameObject();
        badges->AllBadges.push_back(std::move(badge));
    }
    // The fallback picture that GetBadgeAtLevel returns for levels outside 1 to 20.
    engine::Widget* soon = Icon("MoreComingSoon", badgesGo->transform(), "ring", kComplete.badgeSize, White);
    soon->gameObject()->setActive(false);
    badges->MoreComingSoon = soon->gameObject();

    root->gameObject()->setActive(false);
    return menu;
}
