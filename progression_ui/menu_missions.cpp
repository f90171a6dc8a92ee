#include "progression_ui/menu_missions.h"

#include "progression_ui/daily_task_panel.h"
#include "progression_ui/mission_panel.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/save_data.h"
#include "player/sound/game_audio_controller.h"
#include "progression/daily_word.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

void MenuMissions::Start() {
    if (m_started) return; // a showing before the first frame started it already
    RoutineQueue.clear();
    BindButton(Missions.get(), [this] { MissionClick(); });
    BindButton(DailyTask.get(), [this] { DailyTaskClick(); });
    // Back stays live while sliding: a second press then only closes the overlay.
    BindButtonAlways(Back.get(), [this] { BackButtonOnClick(); });
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
    KeepAboveBanner(bottomPanel.get());
    // The set line under the rows makes room for the lifted bar: the rows leave space enough above it.
    if (MissionPanel* missions = missionPanel.get())
        if (engine::Transform* line = missions->transform()->find("SetLine"))
            KeepAboveBanner(line->gameObject());
    RecordAdLabelStart();
    m_started = true;
}

void MenuMissions::Show() {
    if (!m_started) Start();
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Missions", "MenuMissions");
    RoutineQueue.clear();
    // Back from a gift box opened on the daily tab, the body is shown again with the rest.
    if (mainPanel) mainPanel->setActive(true);
    if (DailyTaskPanel* daily = dailyTaskPanel.get()) {
        daily->UpdateLetters();
        daily->UpdateTabs();
    }
    if (MissionPanel* missions = missionPanel.get()) missions->Show();
    if (DailyWord* word = DailyWord::Manager; TIBBET_CHECK(word, "the missions screen has no daily word"))
        word->CheckForWordReset();
    SaveData::SetShowingNewDailyMissionTag(false);
    // The bar comes up to its place above the banner when one shows.
    if (bottomPanel) MenuStyle::SlideIn(bottomPanel.get(), BannerRest(origBottomPanelPos), IMenu::DownOffset);
}

void MenuMissions::Update() {
    // A gift box closed over this screen may leave it on top without showing it again: the body comes back
    // as soon as this screen is the one on top.
    if (mainPanel && !mainPanel->activeSelf() && IsPanelShowing()) {
        NMenuManager* manager = NMenuManager::Manager;
        if (manager && manager->PeekMenu() == this) mainPanel->setActive(true);
    }
    // The bar is held at ButtonPanelEnd while the banner shows (its slides run between lifted places).
    UpdateBannerPlaceholder();
    ButtonPanelEnd = BannerRest(origBottomPanelPos);
}

void MenuMissions::MissionClick() {
    if (MissionTab) MissionTab->setActive(true);
    if (missionGO) missionGO->setActive(false);
    if (DailyTaskTab) DailyTaskTab->setActive(false);
    if (dailyGO) dailyGO->setActive(true);
}

void MenuMissions::DailyTaskClick() {
    if (MissionTab) MissionTab->setActive(false);
    if (DailyTaskTab) DailyTaskTab->setActive(true);
    if (missionGO) missionGO->setActive(true);
    if (dailyGO) dailyGO->setActive(false);
}

void MenuMissions::BackButtonOnClick() {
    NMenuManager* manager = NMenuManager::Manager;
    if (m_Animating || (manager && manager->morePopupOpen)) {
        if (manager) manager->HideNotEnoughCoinsMenu();
        return;
    }
    GameAudioController::PlayMenuBack();
    if (bottomPanel)
        MenuStyle::SlideOut(bottomPanel.get(), BannerRest(origBottomPanelPos), IMenu::DownOffset);
    AnimateFor(MenuStyle::SLIDE_TIME, [this] {
        if (MissionsAnimating) return;
        GameAudioController::PlayMenuBack();
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the missions screen has no menu manager"))
            m->ClearToMainMenu();
    });
}
