// The HUD's drop-down notifications and the tutorial prompts.
#include "menus/in_run/hud_rules.h"

#include "menus/in_run/menu_pause.h"
#include "menus/in_run/menu_play.h"
#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "foundation/editor_debug.h"
#include "foundation/temp_data.h"
#include "foundation/zx_utility.h"
#include "player/sound/game_audio_controller.h"
#include "track/level/level_definitions.h"
#include "track/run/cell.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A missing object is skipped, and one already in the wanted state is left alone, so this may be
// called every frame.
void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold.
void toUpper(std::string& s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Room for the longest texts the game drops down (a mission's description is under 50 characters); a
// longer one still shows, and its slot keeps the larger room.
constexpr size_t NOTIFICATION_TEXT_ROOM = 64;

void reserveTexts(MenuPlay::Notification& n) {
    for (std::string* s : {&n.Title, &n.Description, &n.WordOfTheDayBlack, &n.WordOfTheDayWhite})
        s->reserve(NOTIFICATION_TEXT_ROOM);
}

} // namespace

// Grows the ring of waiting notifications and reserves text room in the new slots, the shown item
// and the labels, so that texts up to that room need no allocation later. It never shrinks the
// ring.
void MenuPlay::makeNotificationRoom(size_t slots) {
    if (m_notifications.size() >= slots) return;
    // The ring is laid out oldest first before it grows, so the new slots come after the newest item.
    std::rotate(m_notifications.begin(), m_notifications.begin() + static_cast<std::ptrdiff_t>(m_firstQueued),
                m_notifications.end());
    // With four slots and the oldest in slot 2, the ring C D A B has become A B C D, so the oldest
    // is now in slot 0.
    m_firstQueued = 0;
    const size_t had = m_notifications.size();
    m_notifications.resize(slots);
    for (size_t i = had; i < slots; ++i)
        reserveTexts(m_notifications[i]);
    reserveTexts(m_showing);
    for (const LabelRef& label : {NotificationDescription, WordBlack, WordWhite})
        if (engine::Label* l = label.get()) l->reserveText(NOTIFICATION_TEXT_ROOM);
}

void MenuPlay::queueNotification(std::string_view title, std::string_view description, std::string_view black,
                                 std::string_view white) {
    // The ring grows only when it is full. At first both counts are 0, which also lands here, so
    // the modulo below never divides by zero; later a full ring doubles.
    if (m_queued == m_notifications.size()) makeNotificationRoom(std::max(NOTIFICATION_SLOTS, 2 * m_queued));
    // The first free slot comes after the queued ones and wraps round: with 4 slots, the oldest in
    // slot 3 and 2 queued, it is (3 + 2) % 4 = 1.
    Notification& n = m_notifications[(m_firstQueued + m_queued) % m_notifications.size()];
    n.Title.assign(title);
    n.Description.assign(description);
    n.WordOfTheDayBlack.assign(black);
    n.WordOfTheDayWhite.assign(white);
    ++m_queued;
    // A drop-down already running picks up the new item in its own loop, so it is started only
    // when nothing shows.
    if (!currentlyShowingNotification) ShowDropDown();
}

void MenuPlay::ShowNotification(std::string_view title, std::string_view description) {
    // The gift box sends only a title: an empty line under the tick would say nothing.
    queueNotification(title, description.empty() ? title : description, {}, {});
}

// The black word being non-empty is what makes DropDownNotification choose the letter layout, so
// title and description stay empty.
void MenuPlay::DisplayLetterNotification(std::string_view word, std::string_view collected) {
    queueNotification({}, {}, word, collected);
}

void MenuPlay::SendLetterNotification() {
    InRunProgress& progress = InRunProgress::get();
    DisplayLetterNotification(progress.CurrentWord(), progress.CurrentProgress());
}

void MenuPlay::ShowDropDown() {
    if (m_dropDown.isRunning()) return;
    m_dropDown = startRoutine(DropDownNotification());
}

engine::Routine MenuPlay::DropDownNotification() {
    // One item after another: each takes 3.6 s from its drop to the next one's.
    while (m_queued > 0) {
        currentlyShowingNotification = true;
        GameAudioController::PlayMissionComplete();
        // The shown item trades places with its slot, which keeps the room of the one shown before.
        std::swap(m_showing, m_notifications[m_firstQueued]);
        // The slot is given back before the waits below, so notifications queued meanwhile may
        // reuse or move it. The item on screen lives in m_showing and isn't touched.
        m_firstQueued = (m_firstQueued + 1) % m_notifications.size();
        --m_queued;
        Notification& item = m_showing;
        if (!item.WordOfTheDayBlack.empty()) {
            setActive(notificationCheck, false);
            setActive(notificationWord, true);
            toUpper(item.WordOfTheDayBlack);
            toUpper(item.WordOfTheDayWhite);
            setText(WordBlack, item.WordOfTheDayBlack);
            setText(WordWhite, item.WordOfTheDayWhite);
            // Each letter adds 120. A word of 5 gives a = 600: the strip grows by 600 and moves
            // right by 375, and the black word moves left by 200. All three start from the stored
            // originals, so nothing adds up from word to word.
            const float a = 120.0f * static_cast<float>(item.WordOfTheDayBlack.size());
            if (engine::GameObject* strip = notificationWord.get()) {
                if (auto* w = strip->getComponent<engine::Widget>())
                    w->setSize(OrigNotificationWordSize + engine::Vec2{a, 0});
                strip->transform()->setLocalPosition(OrigNotificationWordPos + engine::Vec3{a / 1.6f, 0, 0});
            }
            if (engine::Label* b = WordBlack.get())
                b->transform()->setLocalPosition(OriginalWordBlackPos + engine::Vec3{-a / 3.0f, 0, 0});
        } else {
            setActive(notificationCheck, true);
            setActive(notificationWord, false);
        }
        // A letter notification has no description, so this also clears the text of the one
        // before.
        setText(NotificationDescription, item.Description);
        // The white word follows the black one wherever it was moved, so the two stay aligned.
        if (engine::Label* white = WordWhite.get(); white && WordBlack)
            white->transform()->setLocalPosition(WordBlack->transform()->localPosition());
        ZXUtility::TweenPositionEaseInOut(NotificationObject.get(), 0.3f, NotificationDropDownPos);
        co_await engine::waitSeconds(3.0);
        ZXUtility::TweenPositionEaseInOut(NotificationObject.get(), 0.3f, OrigNotificationPos);
        // The slide up takes 0.3 s; the other 0.3 s is a pause before the next item drops.
        co_await engine::waitSeconds(0.6);
    }
    currentlyShowingNotification = false;
}

// Picks the prompt from the name of the tile under the player. It hides the panel first and shows
// it again if the tile asks for it; the closing message comes before all of that while its time
// lasts.
void MenuPlay::UpdateTutorialPrompt() {
    if (TempData::ShowEndTutorial && endTutorialTime > 0) {
        setActive(tutorial, true);
        setText(tutorialText, "Great! Let's Keep Racing!");
        endTutorialTime -= engine::Time::deltaTime();
        return;
    }
    setActive(tutorial, false);
    const stCell* cell = TempData::PlayerCurrentCell.get();
    if (!cell || !cell->TileDefinition) return;
    const std::string& name = cell->TileDefinition->Name;
    // Off the tutorial tiles the arrow goes too; on them it changes only when a prompt says so.
    if (name.rfind("Tutorial", 0) != 0) {
        setActive(tutorial, false);
        setActive(tutArrow, false);
        return;
    }
    setActive(tutorial, true);
    setActive(staminaBarHolder, false);
    setActive(multiHolder, false);
    setActive(tapClip, false);
    const hud::TutorialPrompt p = hud::PromptForTutorialTile(name);
    if (p.hidePanel) setActive(tutorial, false);
    // A negative time means no wait. Otherwise the panel stays hidden, and the text, hints and
    // arrow untouched, until the player's timer has passed it.
    if (p.minPlayerTimer >= 0 && !(TempData::PlayerTimer > p.minPlayerTimer)) {
        setActive(tutorial, false);
        return;
    }
    // An empty text keeps the words already on the panel.
    if (!p.text.empty()) setText(tutorialText, p.text);
    if (p.showStamina) setActive(staminaBarHolder, true);
    if (p.showTapHint) setActive(tapClip, true);
    // A prompt that asks for neither leaves the arrow as it is.
    if (p.arrow == hud::TutorialPrompt::Arrow::Hide)
        setActive(tutArrow, false);
    else if (p.arrow == hud::TutorialPrompt::Arrow::Show)
        ShowTutArrow(p.angle, p.offset);
}

void MenuPlay::ShowTutArrow(float angle, const engine::Vec3& offset) {
    engine::GameObject* arrow = tutArrow.get();
    if (!arrow) return;
    // The prompt is asked for every frame: one slide per prompt, and a new slide when the prompt turns.
    if (arrow->activeSelf() && angle == m_arrowAngle && offset == m_arrowOffset) return;
    EditorDebug::Log("ShowTutArrow");
    m_arrowAngle = angle;
    m_arrowOffset = offset;
    arrow->setActive(true);
    arrow->transform()->setLocalEulerAngles({0, 0, angle});
    arrow->transform()->setLocalPosition(offset * 4.0f * ARROW_UNIT);
    // The old slide must end first, or two routines would set the arrow's position in turn.
    if (m_arrowMove.isRunning()) stopRoutine(m_arrowMove);
    m_arrowMove = startRoutine(MoveArrow(offset));
}

// The offset is taken by value: the routine outlives the call and shrinks its own copy, while
// m_arrowOffset keeps the prompt's value for the comparison in ShowTutArrow.
engine::Routine MenuPlay::MoveArrow(engine::Vec3 offset) {
    constexpr float speed = 3.0f;
    for (;;) {
        bool moved = false;
        for (int i = 0; i < 3; ++i) {
            float& c = offset[i];
            // Each axis moves towards zero at 3 a second and stops within 0.3, so an offset of 3
            // takes about 0.9 s. Once no axis moves, the routine ends and the arrow stays there.
            if (std::fabs(c) > 0.3f) {
                c += (c > 0 ? -1.0f : 1.0f) * speed * engine::Time::deltaTime();
                moved = true;
            }
        }
        if (!moved) co_return;
        if (engine::GameObject* arrow = tutArrow.get())
            arrow->transform()->setLocalPosition(offset * 4.0f * ARROW_UNIT);
        co_await engine::endOfFrame();
    }
}
