// DailyTaskPanel: the daily word tab of the missions screen: the word with the letters collected so far
// (or the sign to come back tomorrow while the letters are held), the five day tabs of the streak with the
// reward to win, a countdown to midnight, and the gift button that opens a waiting mega gift box.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
class Label;
class SpriteImage;
class Transform;
} // namespace engine

class DailyTaskPanel : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "DailyTaskPanel";

    struct RewardTab {
        engine::Ref<engine::GameObject> ParentObject;
        engine::Ref<engine::Label> TabDayLabel;
        void SetAsTodayIncomplete();
        void SetAsIncomplete(std::string_view day);
        void SetAsComplete(std::string_view day);
    };
    struct DayTab {
        engine::Ref<engine::GameObject> back;
        engine::Ref<engine::SpriteImage> icon, coin;
        engine::Ref<engine::Label> dayText, prizeText;
        void GreyOut();
        void UnGreyOut();
    };
    struct RewardImage {
        engine::Ref<engine::GameObject> parent;
        engine::Ref<engine::SpriteImage> image;
    };

    engine::Ref<engine::GameObject> GiftBGLocked;
    engine::Ref<engine::Button> GiftBGAvailable;
    engine::Ref<engine::GameObject> MissionsMainPanel;
    engine::Ref<engine::Label> megaBoxText;
    engine::Vec3 originalWordPos{1580, -162, 0};
    RewardTab Day1, Day2, Day3, Day4, Day5;
    DayTab DayTab1, DayTab2, DayTab3, DayTab4;
    RewardImage Reward1, Reward2, Reward3, Reward4, Reward5;
    engine::Ref<engine::Label> TimeRemainingLabel;
    int m_PreviousSecond = -1;
    engine::Ref<engine::Label> LettersLabel, wordBack;
    engine::Ref<engine::Label> RewardTitleText, prizeText;
    engine::Ref<engine::GameObject> lettersHold, tommorow, rewardHold;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    void UpdateLetters();
    void ConstructWord();
    void UpdateTabs();
    void GiftClick();

    static DailyTaskPanel* Build(engine::Transform* parent);

private:
    RewardTab& tab(int n);
    DayTab* dayTab(int n);
    RewardImage& reward(int n);
    engine::ScopedConnection m_giftClick;
    char m_countdown[48] = {};
};
