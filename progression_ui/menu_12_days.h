// Menu12Days: the twelve-day calendar event. Each showing on a date with no stamp yet gives the next of
// twelve stamps; after the twelfth the day numbers go one by one, the pet moves in and the equip button
// (which starts a run) shows. The count and the day of the last stamp are kept in one save.
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
class Widget;
} // namespace engine

class Menu12Days final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "Menu12Days";

    engine::Vec3 origMainPanelPos{0.0f};
    std::vector<engine::Ref<engine::Widget>> ticks;
    std::vector<engine::Ref<engine::GameObject>> numbers;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Button> closeBtn, buyBtn, equipBtn;
    engine::Ref<engine::GameObject> petHolder;
    engine::Ref<engine::Label> daysLeftTxt;
    bool playedUnlock = false;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void GiveStamp(int pos);
    void EquipClick();
    void BuyClick() {}
    void CloseClick() { BackButtonOnClick(); }
    void BackButtonOnClick();

    void Start() override;
    static Menu12Days* Build(engine::Transform* parent);

private:
    engine::Routine AnimatedHide(std::function<void()> finishAction);
    engine::Routine ScaleStamp(engine::Widget* stamp);
    engine::Routine UnlockPet();
    void ResetTransformsForAnimation();
};
