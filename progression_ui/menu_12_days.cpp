/*
 * Runs the calendar screen from its slide-in to its exit. Show draws the stamps already given,
 * asks CalendarRules for one more and starts the routines that animate it and, after the last
 * stamp, the pet. A calendar that is already full skips straight to the final state. Leaving goes
 * through AnimatedHide, which sets m_Animating so that a second press is ignored, and pops the
 * menu once the slide is over.
 */
#include "progression_ui/menu_12_days.h"

#include "progression_ui/prize_ui.h"

#include "progression/prize_rules.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

using engine::Vec3;

namespace {
// The pet's place in the card once it is won, in the card's units (one unit is this many design pixels).
constexpr float UNIT = 150;
const Vec3 PET_SHOWN{0, -1.4f * UNIT, 0};
} // namespace

void Menu12Days::Start() {
    BindButtonAlways(buyBtn.get(), [this] { BuyClick(); });
    BindButtonAlways(closeBtn.get(), [this] { CloseClick(); });
    BindButtonAlways(equipBtn.get(), [this] { EquipClick(); });
}

void Menu12Days::ResetTransformsForAnimation() {
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
}

void Menu12Days::Show() {
    engine::Analytics::instance().setCurrentScreen("12Days", "Menu12Days");
    IMenu::Show();
    ResetTransformsForAnimation();
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos);
    playedUnlock = false;
    // The count is read before a stamp is tried and again after one is given. With 4 given, ticks
    // 0 to 3 show at once, the count becomes 5, and GiveStamp(4) animates the new one.
    int given = CalendarRules::StampsGiven();
    if (given < CalendarRules::DAYS) {
        for (size_t i = 0; i < ticks.size(); ++i)
            PrizeUi::show(ticks[i], static_cast<int>(i) < given);
        if (CalendarRules::TryGiveStamp(engine::Clock::now())) {
            given = CalendarRules::StampsGiven();
            GiveStamp(given - 1);
            if (given == CalendarRules::DAYS) startRoutine(UnlockPet());
        }
        // Hidden even when the last stamp has just been given: UnlockPet brings the button up when
        // its animation gets there.
        PrizeUi::show(equipBtn, false);
    } else {
        if (petHolder) petHolder->transform()->setLocalPosition(PET_SHOWN);
        PrizeUi::show(buyBtn, false);
        PrizeUi::show(equipBtn, true);
    }
    // Uses the updated count, so today's stamp is already taken off.
    PrizeUi::setText(daysLeftTxt, std::to_string(CalendarRules::DAYS - given));
}

void Menu12Days::GiveStamp(int pos) {
    if (pos < 0 || pos >= static_cast<int>(ticks.size())) return;
    startRoutine(ScaleStamp(ticks[static_cast<size_t>(pos)].get()));
}

// Drops a stamp onto its cell: after a short wait it fades in while shrinking from three times its
// size.
engine::Routine Menu12Days::ScaleStamp(engine::Widget* stamp) {
    // The widget may be destroyed while the routine waits, so it is held by a Ref and tested again
    // after each wait.
    engine::Ref<engine::Widget> ref(stamp);
    co_await engine::waitSeconds(0.3);
    if (!ref) co_return;
    ref->gameObject()->setActive(true);
    ref->setAlpha(0);
    ref->transform()->setLocalScale(Vec3(3, 3, 1));
    float t = 0;
    while (t < 1 && ref) {
        co_await engine::endOfFrame();
        // Doubling the frame time makes the drop last half a second. The clamp makes the last step
        // land exactly on full alpha and scale 1; halfway, t = 0.5 gives scale 2.
        t = std::min(1.0f, t + 2 * engine::Time::deltaTime());
        if (!ref) co_return;
        ref->setAlpha(t);
        const float s = 1 + 2 * (1 - t);
        ref->transform()->setLocalScale(Vec3(s, s, 1));
    }
}

// Twelve numbers at 0.2 seconds each take about 2.4 seconds before the pet starts to move. The
// buttons swap as the move begins, without waiting for it to end.
engine::Routine Menu12Days::UnlockPet() {
    for (auto& number : numbers) {
        co_await engine::waitSeconds(0.2);
        PrizeUi::show(number, false);
    }
    if (petHolder) {
        // Only x and y come from PET_SHOWN; the pet keeps its own depth.
        const Vec3 at = petHolder->transform()->localPosition();
        ZXUtility::TweenPositionEaseInOut(petHolder.get(), 1.0f, Vec3(PET_SHOWN.x, PET_SHOWN.y, at.z));
    }
    PrizeUi::show(buyBtn, false);
    PrizeUi::show(equipBtn, true);
    playedUnlock = true;
}

void Menu12Days::EquipClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    m->PopMenu();
    m->PlayGame();
}

void Menu12Days::BackButtonOnClick() {
    if (m_Animating) return;
    startRoutine(AnimatedHide([] {
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the twelve days screen has no menu manager"))
            m->PopMenu();
    }));
}

engine::Routine Menu12Days::AnimatedHide(std::function<void()> finishAction) {
    GameAudioController::PlayMenuBack();
    m_Animating = true;
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    // Waits in real time, so the exit finishes even if game time is slowed or stopped.
    co_await engine::waitRealSeconds(TWEEN_POSITION_TIME);
    GameAudioController::PlayMenuBack();
    // Runs before m_Animating is cleared, so presses stay blocked until the menu has been popped.
    if (finishAction) finishAction();
    m_Animating = false;
}
