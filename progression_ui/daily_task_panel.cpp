#include "progression_ui/daily_task_panel.h"

#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "foundation/save_data.h"
#include "progression/daily_word.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cctype>
#include <cstdio>
#include <string>

using engine::Vec2;
using engine::Vec3;

namespace {

void show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}
void setText(const engine::Ref<engine::Label>& label, std::string_view text) {
    if (engine::Label* l = label.get(); l && l->text() != text) l->setText(text);
}
void showLabel(const engine::Ref<engine::Label>& label, bool on) {
    if (engine::Label* l = label.get()) l->gameObject()->setActive(on);
}
std::string dayName(int n) {
    return "DAY " + std::to_string(n);
}

// The word is laid out in the word space's own units: a letter is 300 wide, so a word of L letters centred
// on x = 1580 starts at 1580 - 150 L.
constexpr float WORD_SPACE_SCALE = 0.16f;
constexpr float WORD_FONT = 380;

} // namespace

void DailyTaskPanel::RewardTab::SetAsTodayIncomplete() {
    setText(TabDayLabel, "TODAY");
}
void DailyTaskPanel::RewardTab::SetAsIncomplete(std::string_view day) {
    if (TabDayLabel) setText(TabDayLabel, day);
}
void DailyTaskPanel::RewardTab::SetAsComplete(std::string_view day) {
    setText(TabDayLabel, day);
}
void DailyTaskPanel::DayTab::GreyOut() {
    show(back, true);
}
void DailyTaskPanel::DayTab::UnGreyOut() {
    show(back, false);
}

DailyTaskPanel::RewardTab& DailyTaskPanel::tab(int n) {
    RewardTab* tabs[] = {&Day1, &Day2, &Day3, &Day4, &Day5};
    return *tabs[n - 1];
}
DailyTaskPanel::DayTab* DailyTaskPanel::dayTab(int n) {
    DayTab* tabs[] = {&DayTab1, &DayTab2, &DayTab3, &DayTab4};
    return n >= 1 && n <= 4 ? tabs[n - 1] : nullptr;
}
DailyTaskPanel::RewardImage& DailyTaskPanel::reward(int n) {
    RewardImage* r[] = {&Reward1, &Reward2, &Reward3, &Reward4, &Reward5};
    return *r[n - 1];
}

void DailyTaskPanel::Start() {
    if (engine::Button* gift = GiftBGAvailable.get())
        m_giftClick = gift->onClick.connect([this] { GiftClick(); });
}

void DailyTaskPanel::OnApplicationFocus(bool) {
    UpdateTabs();
}
void DailyTaskPanel::OnApplicationPause(bool) {
    UpdateTabs();
}

void DailyTaskPanel::UpdateLetters() {
    originalWordPos = Vec3(1580, -162, 0);
    if (DailyWord::SpawningLetters) {
        showLabel(LettersLabel, true);
        show(lettersHold, true);
        show(tommorow, false);
        ConstructWord();
    } else {
        showLabel(LettersLabel, false);
        show(lettersHold, false);
        show(tommorow, true);
    }
}

void DailyTaskPanel::ConstructWord() {
    const DailyWord* word = DailyWord::Manager;
    std::string upper = word ? word->m_CurrentWord : std::string();
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Vec3 pos = originalWordPos;
    for (size_t i = 0; i < upper.size(); ++i)
        pos.x -= 150;
    if (LettersLabel) LettersLabel->transform()->setLocalPosition(pos);
    if (wordBack) wordBack->transform()->setLocalPosition(pos);
    setText(wordBack, upper);
    const size_t collected = word ? static_cast<size_t>(std::max(0, word->m_WordLetterIndex)) : 0;
    setText(LettersLabel, upper.substr(0, std::min(collected, upper.size())));
}

void DailyTaskPanel::UpdateTabs() {
    const DailyWord* word = DailyWord::Manager;
    const int c = word ? word->CurrentDay : 0;
    const int s = word ? word->DaysSinceStarting : 0;
    for (int n = 1; n <= 5; ++n)
        show(reward(n).parent, false);
    showLabel(prizeText, true);
    show(rewardHold, true);
    setText(RewardTitleText, "WIN:");
    setText(prizeText, "500");

    bool allDone = false;
    for (int n = 1; n <= c && n <= 5; ++n) {
        if (n <= 4) {
            if (n >= 2) show(reward(n).parent, false);
            show(reward(n + 1).parent, true);
            setText(RewardTitleText, "COME BACK AND WIN:");
            if (n == 1) setText(prizeText, "750");
            if (n == 2) setText(prizeText, "1050");
            if (n == 3) setText(prizeText, "1500");
            if (n == 4) showLabel(prizeText, false);
            if (s == n - 1)
                tab(n).SetAsTodayIncomplete();
            else
                tab(n).SetAsIncomplete(dayName(n));
            dayTab(n)->GreyOut();
        } else {
            if (s == 4) {
                tab(5).SetAsTodayIncomplete();
                show(rewardHold, false);
            } else {
                tab(5).SetAsIncomplete("DAY 5");
            }
            allDone = true;
        }
    }
    if (!allDone) {
        for (int k = c + 1; k <= 5; ++k) {
            if (k == 1) {
                setText(RewardTitleText, "WIN:");
                tab(1).SetAsTodayIncomplete();
                show(reward(1).parent, true);
                dayTab(1)->UnGreyOut();
            } else if (s == k - 1) {
                tab(k).SetAsTodayIncomplete();
                if (k <= 4) show(reward(k).parent, true);
            } else {
                setText(RewardTitleText, "WIN:");
                tab(k).SetAsIncomplete(dayName(k));
                if (DayTab* d = dayTab(k)) d->UnGreyOut();
            }
        }
    }

    const int boxes = SaveData::UnopenedMegaBoxes();
    if (boxes >= 1) {
        show(GiftBGLocked, false);
        setText(megaBoxText, std::to_string(boxes));
        if (GiftBGAvailable) GiftBGAvailable->gameObject()->setActive(true);
    } else {
        show(GiftBGLocked, true);
        if (GiftBGAvailable) GiftBGAvailable->gameObject()->setActive(false);
    }
}

void DailyTaskPanel::GiftClick() {
    if (SaveData::UnopenedMegaBoxes() <= 0) return;
    NMenuManager* manager = NMenuManager::Manager;
    // Without a gift box to show, the body stays: nothing would bring it back.
    if (!manager || !manager->m_MenuGiftBox) return;
    show(MissionsMainPanel, false);
    // The count goes down when the box pays its prize (DailyWord::TakeMegaBox), in the save of that prize.
    manager->PushGiftBoxMenu(true, "Mega", "daily");
}

void DailyTaskPanel::Update() {
    const engine::DateTime now = engine::Clock::now();
    const int64_t left = now.date().addDays(1).toEpochSeconds() - now.toEpochSeconds();
    const int seconds = static_cast<int>(left % 60);
    if (seconds == m_PreviousSecond) return;
    m_PreviousSecond = seconds;
    std::snprintf(m_countdown, sizeof m_countdown, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                  static_cast<int>(left % 3600 / 60), seconds);
    setText(TimeRemainingLabel, m_countdown);
}

DailyTaskPanel* DailyTaskPanel::Build(engine::Transform* parent) {
    using namespace MenuStyle;
    engine::Widget* root = engine::createWidget("DailyTaskPanel", parent, Vec2(600, 820));
    root->setRaycastTarget(false);
    DailyTaskPanel* p = root->gameObject()->addComponent<DailyTaskPanel>();
    engine::Transform* r = root->transform();

    // The word.
    engine::Widget* hold = at(Panel("lettersHold", r, Vec2(580, 150), Navy), 0, 300);
    p->lettersHold = hold->gameObject();
    engine::GameObject* space = engine::GameObject::create("WordSpace", hold->transform());
    space->transform()->setLocalScale(Vec3(WORD_SPACE_SCALE, WORD_SPACE_SCALE, 1));
    space->transform()->setLocalPosition(Vec3(-1580 * WORD_SPACE_SCALE, 162 * WORD_SPACE_SCALE, 0));
    for (auto [name, colour, field] : {std::tuple{"wordBack", engine::Color(1, 1, 1, 0.3f), &p->wordBack},
                                       std::tuple{"LettersLabel", Gold, &p->LettersLabel}}) {
        engine::Label* l = Text(name, space->transform(), "", Vec2(2400, 460), WORD_FONT, colour,
                                engine::TextAlign::MiddleLeft);
        l->getComponent<engine::Widget>()->setPivot(Vec2(0, 0.5f));
        *field = l;
    }
    engine::Widget* sign = at(Panel("tommorow", r, Vec2(580, 150), Teal), 0, 300);
    Text("Title", sign->transform(), "WORD COMPLETE!", Vec2(540, 60), 40, White);
    at(Text("Subtitle", sign->transform(), "Come back tomorrow for a new word", Vec2(540, 40), 24, Cream)
           ->getComponent<engine::Widget>(),
       0, -45);
    p->tommorow = sign->gameObject();
    at(Text("NewWordIn", r, "NEW WORD IN", Vec2(300, 36), 24, Navy)->getComponent<engine::Widget>(), -80,
       190);
    p->TimeRemainingLabel = Text("TimeRemainingLabel", r, "", Vec2(200, 44), 34, Orange);
    at(p->TimeRemainingLabel->getComponent<engine::Widget>(), 120, 190);

    // The five days.
    const char* prizes[] = {"500", "750", "1050", "1500"};
    for (int n = 1; n <= 5; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Day%d", n);
        const float x = -232 + static_cast<float>(n - 1) * 116;
        engine::Widget* dayW = at(Panel(name, r, Vec2(108, 150), n == 5 ? Purple : Blue), x, 60);
        RewardTab& t = p->tab(n);
        t.ParentObject = dayW->gameObject();
        t.TabDayLabel = Text("TabDayLabel", dayW->transform(), dayName(n), Vec2(104, 34), 20, White);
        at(t.TabDayLabel->getComponent<engine::Widget>(), 0, 52);
        if (DayTab* d = p->dayTab(n)) {
            std::snprintf(name, sizeof name, "DayTab%d", n);
            engine::Widget* look = engine::createWidget(name, dayW->transform(), Vec2(108, 150));
            look->setRaycastTarget(false);
            d->coin = Image(at(engine::createWidget("coin", look->transform(), Vec2(54, 54)), 0, 4),
                            "icon_coin", Gold);
            d->icon = d->coin;
            d->prizeText = Text("prizeText", look->transform(), prizes[n - 1], Vec2(104, 32), 24, Yellow);
            at(d->prizeText->getComponent<engine::Widget>(), 0, -46);
            d->dayText = t.TabDayLabel;
            engine::Widget* back = Image(engine::createWidget("back", look->transform(), Vec2(108, 150)),
                                         "panel", engine::Color(0.3f, 0.3f, 0.35f, 0.7f), true)
                                       ->getComponent<engine::Widget>();
            back->setRaycastTarget(false);
            engine::Widget* tick = Icon("tick", back->transform(), "icon_check", Vec2(56, 56), Green);
            (void)tick;
            d->back = back->gameObject();
            d->back->setActive(false);
        } else {
            at(Icon("gift", dayW->transform(), "icon_daily", Vec2(64, 64), Gold), 0, 0);
            at(Text("megaText", dayW->transform(), "MEGA", Vec2(104, 30), 22, Yellow)
                   ->getComponent<engine::Widget>(),
               0, -46);
        }
    }

    // The reward to win.
    engine::Widget* rewardW = at(Panel("rewardHold", r, Vec2(580, 160), Cream), 0, -120);
    p->rewardHold = rewardW->gameObject();
    p->RewardTitleText = Text("RewardTitleText", rewardW->transform(), "WIN:", Vec2(330, 44), 28, Navy,
                              engine::TextAlign::MiddleLeft);
    at(p->RewardTitleText->getComponent<engine::Widget>(), -90, 30);
    p->prizeText = Text("prizeText", rewardW->transform(), "500", Vec2(200, 60), 48, Orange,
                        engine::TextAlign::MiddleLeft);
    at(p->prizeText->getComponent<engine::Widget>(), -150, -30);
    const char* frames[] = {"icon_coin", "icon_coin", "icon_coin", "icon_coin", "icon_daily"};
    for (int n = 1; n <= 5; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Reward%d", n);
        engine::Widget* pic = at(engine::createWidget(name, rewardW->transform(), Vec2(130, 130)), 200, 0);
        pic->setRaycastTarget(false);
        RewardImage& img = p->reward(n);
        img.parent = pic->gameObject();
        // More coins for a bigger day: a stack of n coins, or the mega box.
        if (n <= 4) {
            for (int i = 0; i < n; ++i)
                Icon("coin", pic->transform(), "icon_coin", Vec2(70, 70), Gold)
                    ->transform()
                    ->setLocalPosition(
                        Vec3(-18.0f * static_cast<float>(n - 1) / 2 + 18.0f * i, -8.0f * i + 10, 0));
            img.image = pic->gameObject()->getComponentInChildren<engine::SpriteImage>();
        } else {
            img.image = Image(pic, frames[n - 1], Purple);
        }
        pic->gameObject()->setActive(false);
    }

    // The mega gift box.
    engine::Widget* locked =
        at(Panel("GiftBGLocked", r, Vec2(420, 110), engine::Color(0.7f, 0.7f, 0.72f, 1)), 0, -300);
    Text("Caption", locked->transform(), "MEGA BOX: WIN DAY 5", Vec2(400, 44), 26, White);
    p->GiftBGLocked = locked->gameObject();
    engine::Button* gift =
        TextButton("GiftBGAvailable", r, "OPEN MEGA BOX", Vec2(420, 110), Purple, 30, "icon_daily");
    at(gift->getComponent<engine::Widget>(), 0, -300);
    engine::Widget* badge = at(Icon("Badge", gift->transform(), "circle", Vec2(56, 56), Red), 190, 40);
    p->megaBoxText = Text("megaBoxText", badge->transform(), "0", Vec2(56, 40), 26, White);
    p->GiftBGAvailable = gift;
    gift->gameObject()->setActive(false);
    return p;
}
