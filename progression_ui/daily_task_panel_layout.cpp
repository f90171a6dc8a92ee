// The daily word page's layout: the word (or the "word complete" sign) and the time to the next one, the
// five days' tabs, the reward to win with its pictures, and the mega gift box, locked or ready.
#include "progression_ui/daily_task_panel.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <cstdio>
#include <string>
#include <tuple>

namespace {

using engine::Vec2;
using engine::Vec3;
using namespace MenuStyle;

// Where the page's parts stand: positions from the page's or the part's centre (y up), sizes, in the
// 640-wide frame. The word is laid out in the word space's own units: a letter is 300 wide, so a word of
// L letters centred on x = 1580 starts at 1580 - 150 L.
constexpr struct {
    Vec2 pageSize{600, 820};
    Vec2 word{0, 300}, wordSize{580, 150};
    // The offsets are in word units and Build multiplies them by the scale: -1580 * 0.16 = -252.8
    // and 162 * 0.16 = 25.92. A label at (1580, -162), the panel's originalWordPos, therefore
    // lands on the middle of the word panel. Change either offset together with originalWordPos,
    // or the word drifts off centre.
    float wordSpaceScale = 0.16f, wordSpaceX = -1580, wordSpaceY = 162;
    // At the 0.16 scale this box covers 384 by 73.6 design pixels, and a 300-unit letter takes 48
    // of them.
    Vec2 lettersSize{2400, 460};
    float lettersFont = 380;
    Vec2 signTitleSize{540, 60};
    float signTitleFont = 40;
    Vec2 signSubtitle{0, -45}, signSubtitleSize{540, 40};
    float signSubtitleFont = 24;
    Vec2 newWordIn{-80, 190}, newWordInSize{300, 36};
    float newWordInFont = 24;
    Vec2 timeLeft{120, 190}, timeLeftSize{200, 44};
    float timeLeftFont = 34;
    // The five days in a row: the first at dayX, each dayStep further right.
    float dayX = -232, dayStep = 116, dayY = 60;
    // Kept narrower than dayStep: 116 - 108 leaves a gap of 8 between tabs, and the row runs from
    // -286 to 286, inside the 600-wide page.
    Vec2 daySize{108, 150};
    Vec2 dayLabel{0, 52}, dayLabelSize{104, 34};
    float dayLabelFont = 20;
    Vec2 dayCoin{0, 4}, dayCoinSize{54, 54};
    Vec2 dayPrize{0, -46}, dayPrizeSize{104, 32};
    float dayPrizeFont = 24;
    Vec2 dayTickSize{56, 56};
    Vec2 dayGiftSize{64, 64};
    Vec2 mega{0, -46}, megaSize{104, 30};
    float megaFont = 22;
    Vec2 reward{0, -120}, rewardSize{580, 160};
    Vec2 rewardTitle{-90, 30}, rewardTitleSize{330, 44};
    float rewardTitleFont = 28;
    Vec2 rewardPrize{-150, -30}, rewardPrizeSize{200, 60};
    float rewardPrizeFont = 48;
    Vec2 rewardPicture{200, 0}, rewardPictureSize{130, 130};
    // A bigger day's stack of coins: each coin this far right of and below the one before, the stack
    // centred across and lifted by coinLift.
    Vec2 coinSize{70, 70};
    // For four coins the x positions are -27, -9, 9 and 27 and the heights 10, 2, -6 and -14, so
    // the row stays centred across whatever its length.
    float coinStepX = 18.0f, coinStepY = -8.0f, coinLift = 10;
    Vec2 gift{0, -300}, giftSize{420, 110};
    Vec2 lockedCaptionSize{400, 44};
    float lockedCaptionFont = 26, giftFont = 30;
    // The badge hangs over the button's top right corner: its centre at (190, 40) plus half its
    // size reaches (218, 68), against the button's own (210, 55).
    Vec2 badge{190, 40}, badgeSize{56, 56}, badgeTextSize{56, 40};
    float badgeFont = 26;
} kDaily{};

} // namespace

// Builds the whole widget tree under parent and stores the parts that change later in the
// component's fields. The component sits on the root itself, so the page and its logic live and
// die together.
DailyTaskPanel* DailyTaskPanel::Build(engine::Transform* parent) {
    engine::Widget* root = engine::createWidget("DailyTaskPanel", parent, kDaily.pageSize);
    // The root spans the whole page, so it must not take presses meant for what lies behind it.
    root->setRaycastTarget(false);
    DailyTaskPanel* p = root->gameObject()->addComponent<DailyTaskPanel>();
    engine::Transform* r = root->transform();

    // The word.
    engine::Widget* hold = at(Panel("lettersHold", r, kDaily.wordSize, Navy), kDaily.word.x, kDaily.word.y);
    p->lettersHold = hold->gameObject();
    // An extra object between the panel and the labels carries the scale and the offset, so the
    // labels can be placed in plain word units.
    engine::GameObject* space = engine::GameObject::create("WordSpace", hold->transform());
    space->transform()->setLocalScale(Vec3(kDaily.wordSpaceScale, kDaily.wordSpaceScale, 1));
    // The position is in the panel's units, outside the scale of this object, so each offset has
    // to be scaled by hand here.
    space->transform()->setLocalPosition(
        Vec3(kDaily.wordSpaceX * kDaily.wordSpaceScale, kDaily.wordSpaceY * kDaily.wordSpaceScale, 0));
    // One body makes both labels: the faint white one first, then the gold one of the same size
    // and font. Each tuple carries the address of the field to fill, and both must have the same
    // type to share this list.
    for (auto [name, colour, field] : {std::tuple{"wordBack", engine::Color(1, 1, 1, 0.3f), &p->wordBack},
                                       std::tuple{"LettersLabel", Gold, &p->LettersLabel}}) {
        engine::Label* l = Text(name, space->transform(), "", kDaily.lettersSize, kDaily.lettersFont, colour,
                                engine::TextAlign::MiddleLeft);
        // With the pivot on the left edge, a label's x is where the word starts. Five letters
        // start at 1580 - 750 = 830, which is -120 from the panel's centre, and run 240 pixels to
        // +120. With a centred pivot the same x would shift the word left by half the box.
        l->getComponent<engine::Widget>()->setPivot(Vec2(0, 0.5f));
        *field = l;
    }
    // Takes the same place and size as the word panel, so either can stand in for the other
    // without moving anything else. Build leaves both active.
    engine::Widget* sign = at(Panel("tommorow", r, kDaily.wordSize, Teal), kDaily.word.x, kDaily.word.y);
    Text("Title", sign->transform(), "WORD COMPLETE!", kDaily.signTitleSize, kDaily.signTitleFont, White);
    at(Text("Subtitle", sign->transform(), "Come back tomorrow for a new word", kDaily.signSubtitleSize,
            kDaily.signSubtitleFont, Cream)
           ->getComponent<engine::Widget>(),
       kDaily.signSubtitle.x, kDaily.signSubtitle.y);
    p->tommorow = sign->gameObject();
    at(Text("NewWordIn", r, "NEW WORD IN", kDaily.newWordInSize, kDaily.newWordInFont, Navy)
           ->getComponent<engine::Widget>(),
       kDaily.newWordIn.x, kDaily.newWordIn.y);
    // Starts empty, as no time is known while the page is being built.
    p->TimeRemainingLabel =
        Text("TimeRemainingLabel", r, "", kDaily.timeLeftSize, kDaily.timeLeftFont, Orange);
    at(p->TimeRemainingLabel->getComponent<engine::Widget>(), kDaily.timeLeft.x, kDaily.timeLeft.y);

    // The five days.
    const char* prizes[] = {"500", "750", "1050", "1500"};
    // Days count from 1, while the prize array counts from 0.
    for (int n = 1; n <= 5; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Day%d", n);
        // Day 1 stands at -232, day 3 at 0 and day 5 at 232, so the row is centred on the page.
        const float x = kDaily.dayX + static_cast<float>(n - 1) * kDaily.dayStep;
        engine::Widget* dayW = at(Panel(name, r, kDaily.daySize, n == 5 ? Purple : Blue), x, kDaily.dayY);
        RewardTab& t = p->tab(n);
        t.ParentObject = dayW->gameObject();
        t.TabDayLabel = Text("TabDayLabel", dayW->transform(), "DAY " + std::to_string(n),
                             kDaily.dayLabelSize, kDaily.dayLabelFont, White);
        at(t.TabDayLabel->getComponent<engine::Widget>(), kDaily.dayLabel.x, kDaily.dayLabel.y);
        // A null here selects the mega box look in the else branch. It has to be null for day 5:
        // prizes holds four entries, and prizes[4] would read past its end.
        if (DayTab* d = p->dayTab(n)) {
            std::snprintf(name, sizeof name, "DayTab%d", n);
            engine::Widget* look = engine::createWidget(name, dayW->transform(), kDaily.daySize);
            look->setRaycastTarget(false);
            d->coin = Image(at(engine::createWidget("coin", look->transform(), kDaily.dayCoinSize),
                               kDaily.dayCoin.x, kDaily.dayCoin.y),
                            "icon_coin", Gold);
            // Both fields name one sprite, so a colour set through either shows on the other.
            d->icon = d->coin;
            d->prizeText = Text("prizeText", look->transform(), prizes[n - 1], kDaily.dayPrizeSize,
                                kDaily.dayPrizeFont, Yellow);
            at(d->prizeText->getComponent<engine::Widget>(), kDaily.dayPrize.x, kDaily.dayPrize.y);
            // The day label is shared with the RewardTab above, so text or colour set through one
            // struct is seen through the other. It hangs on the tab itself, not on the look
            // widget.
            d->dayText = t.TabDayLabel;
            // The dark, half-clear sheet is made after the coin and the prize and has the full
            // size of the tab, so it covers both.
            engine::Widget* back = Image(engine::createWidget("back", look->transform(), kDaily.daySize),
                                         "panel", engine::Color(0.3f, 0.3f, 0.35f, 0.7f), true)
                                       ->getComponent<engine::Widget>();
            back->setRaycastTarget(false);
            // The tick is a child of the sheet, so switching d->back on or off handles the shade
            // and the tick together.
            Icon("tick", back->transform(), "icon_check", kDaily.dayTickSize, Green);
            d->back = back->gameObject();
            d->back->setActive(false);
        } else {
            // The last day has a gift and a fixed caption in place of a coin and a number, and
            // fills no DayTab fields.
            at(Icon("gift", dayW->transform(), "icon_daily", kDaily.dayGiftSize, Gold), 0, 0);
            at(Text("megaText", dayW->transform(), "MEGA", kDaily.megaSize, kDaily.megaFont, Yellow)
                   ->getComponent<engine::Widget>(),
               kDaily.mega.x, kDaily.mega.y);
        }
    }

    // The reward to win.
    engine::Widget* rewardW =
        at(Panel("rewardHold", r, kDaily.rewardSize, Cream), kDaily.reward.x, kDaily.reward.y);
    p->rewardHold = rewardW->gameObject();
    p->RewardTitleText = Text("RewardTitleText", rewardW->transform(), "WIN:", kDaily.rewardTitleSize,
                              kDaily.rewardTitleFont, Navy, engine::TextAlign::MiddleLeft);
    at(p->RewardTitleText->getComponent<engine::Widget>(), kDaily.rewardTitle.x, kDaily.rewardTitle.y);
    // The text matches the first day's prize until another is set. This is the panel's own
    // prizeText, separate from the one in each DayTab.
    p->prizeText = Text("prizeText", rewardW->transform(), "500", kDaily.rewardPrizeSize,
                        kDaily.rewardPrizeFont, Orange, engine::TextAlign::MiddleLeft);
    at(p->prizeText->getComponent<engine::Widget>(), kDaily.rewardPrize.x, kDaily.rewardPrize.y);
    const char* frames[] = {"icon_coin", "icon_coin", "icon_coin", "icon_coin", "icon_daily"};
    // All five pictures share one spot and are switched off at the end of each pass, so showing a
    // day's reward means turning on its parent alone.
    for (int n = 1; n <= 5; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "Reward%d", n);
        engine::Widget* pic = at(engine::createWidget(name, rewardW->transform(), kDaily.rewardPictureSize),
                                 kDaily.rewardPicture.x, kDaily.rewardPicture.y);
        pic->setRaycastTarget(false);
        RewardImage& img = p->reward(n);
        img.parent = pic->gameObject();
        // More coins for a bigger day: a stack of n coins, or the mega box.
        if (n <= 4) {
            // The x start shifts left by half the stack's width: with three coins it is -18,
            // giving -18, 0 and 18, while a single coin stays at 0.
            for (int i = 0; i < n; ++i)
                Icon("coin", pic->transform(), "icon_coin", kDaily.coinSize, Gold)
                    ->transform()
                    ->setLocalPosition(
                        Vec3(-kDaily.coinStepX * static_cast<float>(n - 1) / 2 + kDaily.coinStepX * i,
                             kDaily.coinStepY * i + kDaily.coinLift, 0));
            // The search has to follow the loop, because the coins it looks for do not exist
            // earlier. The field holds one coin, not the whole stack.
            img.image = pic->gameObject()->getComponentInChildren<engine::SpriteImage>();
        } else {
            // Here the sprite sits on the picture widget itself, so image and parent belong to the
            // same object.
            img.image = Image(pic, frames[n - 1], Purple);
        }
        pic->gameObject()->setActive(false);
    }

    // The mega gift box.
    engine::Widget* locked =
        at(Panel("GiftBGLocked", r, kDaily.giftSize, engine::Color(0.7f, 0.7f, 0.72f, 1)), kDaily.gift.x,
           kDaily.gift.y);
    Text("Caption", locked->transform(), "MEGA BOX: WIN DAY 5", kDaily.lockedCaptionSize,
         kDaily.lockedCaptionFont, White);
    p->GiftBGLocked = locked->gameObject();
    // Shares the locked panel's place and size, so the two faces of the gift swap by switching one
    // off and the other on.
    engine::Button* gift = TextButton("GiftBGAvailable", r, "OPEN MEGA BOX", kDaily.giftSize, Purple,
                                      kDaily.giftFont, "icon_daily");
    at(gift->getComponent<engine::Widget>(), kDaily.gift.x, kDaily.gift.y);
    // As a child of the button, the count badge appears and disappears with it.
    engine::Widget* badge =
        at(Icon("Badge", gift->transform(), "circle", kDaily.badgeSize, Red), kDaily.badge.x, kDaily.badge.y);
    p->megaBoxText =
        Text("megaBoxText", badge->transform(), "0", kDaily.badgeTextSize, kDaily.badgeFont, White);
    p->GiftBGAvailable = gift;
    // The page opens with the locked face until something reports a box to open.
    gift->gameObject()->setActive(false);
    return p;
}
