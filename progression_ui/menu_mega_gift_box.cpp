/*
 * Opens a box that pays three prizes at one tap. TapClick reads which characters are unlocked and
 * calls AddReward three times under one save; each call pays through MegaGiftBoxRules, notes the
 * prize and builds a picture that a routine then grows into view. These pictures are made anew for
 * each opening, so Show destroys the old ones before it presents a closed box. Continue and the
 * back action both end by popping the menu.
 */
#include "progression_ui/menu_mega_gift_box.h"

#include "progression_ui/prize_ui.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"
#include "progression/wallet.h"

#include "foundation/save_data.h"
#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

using engine::Vec3;

namespace {
// The prizes' pictures stand in the box's own units (one unit is this many design pixels).
constexpr float UNIT = 300;

struct PictureLook {
    const char* icon;
    engine::Color color;
    const char* caption;
};

// The tokens share one icon and differ by colour alone. A prize without a case of its own gets a
// gold star with no caption, so a new prize still shows something.
PictureLook lookOf(GiftPrize prize) {
    switch (prize) {
    case GiftPrize::TokenOne:
        return {"star", MenuStyle::Blue, "Token"};
    case GiftPrize::TokenTwo:
        return {"star", MenuStyle::Purple, "Token"};
    case GiftPrize::TokenThree:
        return {"star", MenuStyle::Pink, "Token"};
    case GiftPrize::Shield:
        return {"icon_shield", MenuStyle::Green, "Shield"};
    case GiftPrize::HeadStart:
        return {"icon_play", MenuStyle::Orange, "Head Start"};
    case GiftPrize::SmallCoins:
        return {"icon_coin", MenuStyle::Yellow, "500"};
    case GiftPrize::BigCoins:
        return {"icon_coin", MenuStyle::Orange, "5,000"};
    case GiftPrize::Gem:
        return {"icon_gem", MenuStyle::Teal, "1 Gem"};
    default:
        return {"star", MenuStyle::Gold, ""};
    }
}
} // namespace

void MenuMegaGiftBox::Start() {
    BindButtonAlways(tapBtn.get(), [this] { TapClick(); });
    BindButtonAlways(continueBtn.get(), [this] { ContinueClick(); });
    RecordAdLabelStart();
}

void MenuMegaGiftBox::Show() {
    engine::Analytics::instance().setCurrentScreen("Mega_Gift_Box", "MenuMegaGiftBox");
    IMenu::Show();
    PrizeUi::setText(header, "MEGA Gift Box");
    // The pictures of the last opening remain until now, since ContinueClick leaves them alone.
    // Without this they would stand in the holder beside the new ones.
    for (auto* r : {&reward1, &reward2, &reward3}) {
        if (engine::GameObject* go = r->get()) engine::destroy(go);
        *r = nullptr;
    }
    // Set to the right of its home first, so the tween has a distance to slide over.
    if (mainPanel) mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos);
    PrizeUi::show(tapText, true);
    PrizeUi::show(youWon, false);
    PrizeUi::show(continueBtn, false);
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    PrizeUi::show(tapBtn, true);
    m_opened = false;
    m_paid = {};
}

void MenuMegaGiftBox::TapClick() {
    // One opening, three prizes, per showing.
    if (m_opened) return;
    m_opened = true;
    PrizeUi::show(unopenedGO, false);
    PrizeUi::show(openedGO, true);
    PrizeUi::show(tapText, false);
    PrizeUi::show(tapBtn, false);
    startRoutine(ShowContinue());
    GameAudioController::PlayOpenGiftBox();
    // Read once before the first prize, so the three calls work from the same flags whatever the
    // earlier ones paid.
    const bool six = SaveData::CharacterSixUnlocked();
    const bool seven = SaveData::CharacterSevenUnlocked();
    const bool eight = SaveData::CharacterEightUnlocked();
    // Must return to 0 before the first AddReward; left at 3 by the last opening, it would keep
    // the new prizes out of m_paid.
    m_nextPrize = 0;
    // The three prizes reach the file in one save.
    Wallet::OneSave oneSave(true);
    // The save guard above lasts to the end of the function, so these calls must stay below it in
    // the same scope. The x values set the pictures side by side, 150 design pixels apart.
    AddReward(Vec3(-0.5f, 0, 0), reward1, six, seven, eight);
    AddReward(Vec3(0, 0, 0), reward2, six, seven, eight);
    AddReward(Vec3(0.5f, 0, 0), reward3, six, seven, eight);
}

void MenuMegaGiftBox::AddReward(Vec3 location, engine::Ref<engine::GameObject>& reward, bool six, bool seven,
                                bool eight) {
    // Paying comes first and the picture second, so a missing BoxHolder costs the player only the
    // view of the prize.
    const GiftPrize prize = MegaGiftBoxRules::AddReward(six, seven, eight);
    // The test keeps the index within the three places; a further call would still pay but leave
    // no record.
    if (m_nextPrize < 3) m_paid[static_cast<size_t>(m_nextPrize++)] = prize;
    if (!BoxHolder) return;
    const PictureLook look = lookOf(prize);
    engine::GameObject* go =
        PrizeUi::Picture("Reward", BoxHolder->transform(), look.icon, look.color, look.caption, 140);
    go->setActive(true);
    // Turns box units into design pixels: the first prize at (-0.5, 0) is raised by 0.35 and lands
    // at (-150, 105).
    go->transform()->setLocalPosition((location + Vec3(0, 0.35f, 0)) * UNIT);
    // At scale zero the picture is active but invisible until RiseIn grows it.
    go->transform()->setLocalScale(Vec3(0));
    reward = go;
    startRoutine(RiseIn(go));
    // Runs once for each prize; the three routines show the same text, so the repeats change
    // nothing.
    startRoutine(ShowYouWon());
}

engine::Routine MenuMegaGiftBox::RiseIn(engine::GameObject* go) {
    // Holds a Ref and not the bare pointer across the wait, because Show may destroy the picture
    // in that half second. The test afterwards then skips the tween.
    engine::Ref<engine::GameObject> ref(go);
    co_await engine::waitSeconds(0.5);
    if (ref) ZXUtility::TweenScaleEaseInOut(ref.get(), 1.0f, Vec3(1));
}

engine::Routine MenuMegaGiftBox::ShowContinue() {
    co_await engine::waitSeconds(1.0);
    PrizeUi::show(continueBtn, true);
}

engine::Routine MenuMegaGiftBox::ShowYouWon() {
    co_await engine::waitSeconds(0.5);
    PrizeUi::show(youWon, true);
}

// The box is closed again before the pop, and the prize pictures are left for the next Show to
// remove.
void MenuMegaGiftBox::ContinueClick() {
    PrizeUi::show(unopenedGO, true);
    PrizeUi::show(openedGO, false);
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the mega gift box has no menu manager"))
        m->PopMenu();
}

void MenuMegaGiftBox::BackButtonOnClick() {
    // Ignores a press while the panel is already sliding out, so the menu is popped once for each
    // hide.
    if (m_Animating) return;
    startRoutine(AnimatedHide([] {
        if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the mega gift box has no menu manager"))
            m->PopMenu();
    }));
}

engine::Routine MenuMegaGiftBox::AnimatedHide(std::function<void()> finishAction) {
    m_Animating = true;
    ZXUtility::TweenPositionEaseInOut(mainPanel.get(), TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    // The wait matches the slide, so the pop comes when the panel is gone. The flag stays set
    // until the finishing action has run.
    co_await engine::waitRealSeconds(TWEEN_POSITION_TIME);
    if (finishAction) finishAction();
    m_Animating = false;
}
