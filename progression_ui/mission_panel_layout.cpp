// The missions panel's layout: three mission rows (star, description, progress bar, tick and skip button)
// and the line under them with the set, the progress to the next one and the multiplier.
#include "progression_ui/mission_panel.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cstdio>

namespace {

using engine::Vec2;
using namespace MenuStyle;

// Where the panel's parts stand: positions from the panel's or the row's centre (y up), sizes, in the
// 640-wide frame. The rows stand rowSpacing apart, the first one lifted by rowLift.
constexpr struct {
    // Rows stand 140 apart from centre to centre and are 124 high, which leaves 16 between them.
    // rowLift raises all three rows, not just the first. panelExtra goes into the root's height: 3
    // * 140 + 70 = 490.
    float rowWidth = 580, rowHeight = 124, rowSpacing = 140, rowLift = 35, panelExtra = 70;
    Vec2 star{-245, 22}, starSize{56, 56};
    // The tick covers x 195 to 265 of the row and the skip button 144 to 280, so the two share one
    // place and cannot both be read at once.
    Vec2 tick{230, 0}, tickSize{70, 70};
    // The description covers x -205 to 125, between the star, which ends at -217, and the skip
    // button, which begins at 144. Making it wider soon runs into one of them.
    Vec2 description{-40, 26}, descriptionSize{330, 64};
    float descriptionFont = 24;
    // The fill is 4 smaller than the bar in both directions, so a rim of 2 of the bar's background
    // shows around it.
    Vec2 bar{-40, -30}, barSize{330, 26}, fillSize{326, 22}, progressSize{326, 26};
    float progressFont = 18;
    Vec2 skip{212, 0}, skipSize{136, 70};
    float skipFont = 26;
    // Coin and cost are children of the skip button, so these positions count from its centre: the
    // coin covers -59 to -25 and the cost -27 to 59, inside the button's half width of 68.
    Vec2 coin{-42, 4}, coinSize{34, 34};
    Vec2 cost{16, 4}, costSize{86, 40};
    float costFont = 24;
    // The set's line stands this far under the last row.
    float lineGap = 100, lineHeight = 64;
    Vec2 setText{-120, 0}, setTextSize{300, 50};
    Vec2 toNext{90, 0}, toNextSize{80, 50};
    Vec2 multiplier{240, 0}, multiplierSize{70, 70}, multiplierTextSize{70, 50};
    float lineFont = 26;
} kMissionPanel{};

} // namespace

// Creates the widgets and stores them in the panel's fields; the labels start empty and no mission
// is read here. The click hooks come last because they need each row's SkipButton. Their handlers
// hold the panel as a raw pointer, and the connections sit in the panel's own m_skipClicks, so
// they end together with it.
MissionPanel* MissionPanel::Build(engine::Transform* parent) {
    const auto& k = kMissionPanel;
    engine::Widget* root =
        engine::createWidget("MissionPanel", parent, Vec2(k.rowWidth, 3 * k.rowSpacing + k.panelExtra));
    root->setRaycastTarget(false);
    MissionPanel* panel = root->gameObject()->addComponent<MissionPanel>();
    for (int i = 0; i < 3; ++i) {
        MissionTabObject& tab = panel->MissionTabs[static_cast<size_t>(i)];
        char name[24];
        std::snprintf(name, sizeof name, "MissionTabs%d", i);
        // The row centres come out at y = 175, 35 and -105 for i = 0, 1 and 2.
        engine::Widget* row = at(Panel(name, root->transform(), Vec2(k.rowWidth, k.rowHeight), Cream), 0,
                                 k.rowSpacing - static_cast<float>(i) * k.rowSpacing + k.rowLift);
        tab.ParentObject = row->gameObject();
        engine::Transform* r = row->transform();
        // Stars is a vector, but each row gets a single star, at index 0.
        tab.Stars.push_back(
            at(Icon("Stars0", r, "star", k.starSize, Gold), k.star.x, k.star.y)->gameObject());
        tab.completeTick =
            at(Icon("completeTick", r, "icon_check", k.tickSize, Green), k.tick.x, k.tick.y)->gameObject();
        tab.Description = Text("Description", r, "", k.descriptionSize, k.descriptionFont, Ink,
                               engine::TextAlign::MiddleLeft);
        tab.Description->setWordWrap(true);
        at(tab.Description->getComponent<engine::Widget>(), k.description.x, k.description.y);
        engine::Widget* bar = at(engine::createWidget("barHolder", r, k.barSize), k.bar.x, k.bar.y);
        bar->setRaycastTarget(false);
        Image(bar, "rounded", engine::Color(0.85f, 0.82f, 0.76f, 1), true);
        tab.barHolder = bar->gameObject();
        engine::Widget* fillW = engine::createWidget("progressSlider", bar->transform(), k.fillSize);
        fillW->setRaycastTarget(false);
        // The Filled type lets the image be drawn in part, so progress uncovers the bar instead of
        // stretching it. The slider goes on this same object.
        tab.progressFill = Image(fillW, "white", Orange);
        tab.progressFill->type = engine::SpriteImageType::Filled;
        tab.progressSlider = fillW->gameObject()->addComponent<engine::Slider>();
        // The slider only displays progress; the player must not be able to drag it.
        tab.progressSlider->setInteractable(false);
        tab.Progress = Text("Progress", bar->transform(), "", k.progressSize, k.progressFont, Navy);
        // The button has no caption of its own: the coin and costTxt added under it make up its
        // face.
        engine::Button* skip = TextButton("SkipMissionGO", r, "", k.skipSize, Green, k.skipFont);
        at(skip->getComponent<engine::Widget>(), k.skip.x, k.skip.y);
        tab.SkipMissionGO = skip->gameObject();
        tab.SkipButton = skip;
        at(Icon("Coin", skip->transform(), "icon_coin", k.coinSize, Gold), k.coin.x, k.coin.y);
        tab.costTxt = Text("costTxt", skip->transform(), "", k.costSize, k.costFont, White);
        at(tab.costTxt->getComponent<engine::Widget>(), k.cost.x, k.cost.y);
    }
    engine::Widget* line = at(Panel("SetLine", root->transform(), Vec2(k.rowWidth, k.lineHeight), Navy), 0,
                              -2 * k.rowSpacing + k.rowLift - k.lineGap);
    panel->MissionSetText = Text("MissionSetText", line->transform(), "", k.setTextSize, k.lineFont, White,
                                 engine::TextAlign::MiddleLeft);
    at(panel->MissionSetText->getComponent<engine::Widget>(), k.setText.x, k.setText.y);
    panel->ProgressToNext = Text("ProgressToNext", line->transform(), "", k.toNextSize, k.lineFont, Yellow);
    at(panel->ProgressToNext->getComponent<engine::Widget>(), k.toNext.x, k.toNext.y);
    engine::Widget* mult = at(Icon("MultiplierBack", line->transform(), "circle", k.multiplierSize, Orange),
                              k.multiplier.x, k.multiplier.y);
    panel->CurrentMultiplier =
        Text("CurrentMultiplier", mult->transform(), "", k.multiplierTextSize, k.lineFont, White);
    // The rows' buttons exist now: hook them.
    for (int i = 0; i < 3; ++i)
        if (engine::Button* skip = panel->MissionTabs[static_cast<size_t>(i)].SkipButton.get())
            panel->m_skipClicks[static_cast<size_t>(i)] =
                skip->onClick.connect([panel, i] { panel->FinishMissionOnClick(i); });
    return panel;
}
