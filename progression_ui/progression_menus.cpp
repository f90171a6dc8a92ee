/*
 * Forwards what the mission and daily word rules ask for to the scene's menu manager and message
 * box, and answers the in-run screens' questions from the daily word manager. Both managers are
 * looked up on each call and not kept, so a call made while one is absent falls back to a default
 * or does nothing more than fail its check.
 */
#include "progression_ui/progression_menus.h"

#include "progression_ui/mission_panel.h"

#include "menus/menu_manager.h"
#include "menus/msg_box.h"

#include "progression/daily_word.h"
#include "progression/mission_hooks.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"

#include <string>

namespace {

// The missions reach the menus through the menu manager of the scene.
class MenuMissionHooks final : public MissionHooks {
public:
    void ShowNotification(std::string_view title, std::string_view text) override {
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the missions' hooks have no menu manager"))
            m->SendNotification(title, text);
    }
    // Without a menu manager the base class decides. Otherwise the manager's answer is translated
    // between two separate enums, and whatever is not HAS_ENOUGH_GOLD counts as NO_CURRENCY.
    PurchaseResult CanSpendAmountAndPurchase(int cost) override {
        NMenuManager* m = NMenuManager::Manager;
        if (!m) return MissionHooks::CanSpendAmountAndPurchase(cost);
        return m->CanSpendAmountAndPurchase(cost) == NMenuManager::PurchaseResult::HAS_ENOUGH_GOLD
                   ? PurchaseResult::HAS_ENOUGH_GOLD
                   : PurchaseResult::NO_CURRENCY;
    }
    void DisplayNotEnoughCoinsMenu(int shortfall) override {
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the missions' hooks have no menu manager"))
            m->DisplayNotEnoughCoinsMenu(shortfall);
    }
};

} // namespace

// The mission hooks are a separate object handed over to their slot, so they need this pair of
// calls. The other three interfaces are this component itself, installed by its SlotInstall
// members.
void ProgressionMenus::Awake() {
    MissionHooks::Install(std::make_unique<MenuMissionHooks>());
}

void ProgressionMenus::OnDestroy() {
    MissionHooks::Install(nullptr);
}

void ProgressionMenus::ShowMessageBox(std::string_view title, std::string_view message) {
    ZXMsgBox::Show(title, message, ZXMsgBoxType::OK);
}

void ProgressionMenus::SendLetterNotification() {
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the progression screens have no menu manager"))
        m->SendLetterNotification();
}

void ProgressionMenus::SendNotification(std::string_view title, std::string_view text) {
    if (NMenuManager* m = NMenuManager::Manager;
        TIBBET_CHECK(m, "the progression screens have no menu manager"))
        m->SendNotification(title, text);
}

engine::GameObject* ProgressionMenus::BuildMissionPanel(engine::Transform* parent) {
    MissionPanel* panel = MissionPanel::Build(parent);
    return panel ? panel->gameObject() : nullptr;
}

// An object without a MissionPanel is ignored, just as null is.
void ProgressionMenus::ShowMissionPanel(engine::GameObject* panel) {
    if (!panel) return;
    if (MissionPanel* p = panel->getComponent<MissionPanel>()) p->Show();
}

// The flag is static and says nothing about a manager being there, so both are tested.
bool ProgressionMenus::SpawningLetters() {
    return DailyWord::Manager && DailyWord::SpawningLetters;
}

std::string ProgressionMenus::CurrentWord() {
    return DailyWord::Manager ? DailyWord::Manager->m_CurrentWord : std::string();
}

// Zero goes with the empty word CurrentWord gives in the same case: 0 of 0 letters, nothing left
// to collect.
int ProgressionMenus::LettersCollected() {
    return DailyWord::Manager ? DailyWord::Manager->m_WordLetterIndex : 0;
}

std::string ProgressionMenus::CurrentProgress() {
    return DailyWord::Manager ? std::string(DailyWord::Manager->GetCurrentProgress()) : std::string();
}
