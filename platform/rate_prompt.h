// The rate prompt (Rate1): five stars, a Confirm button that shows once a star is chosen, and a close
// button. Confirming stores at once that the player has rated, opens the game's store page for four or
// five stars and reports "Rate_Me". NMenuManager::ShowRate opens it (the manager's `rate`).
// Rate2 is the older dialog with a feedback mail to the maker's support address (the setting
// support_mail); nothing opens it.
#pragma once

#include "menus/menu_screens.h"

#include "engine/core/ref.h"
#include "engine/core/signal.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

class Rate1 : public IMenuPopup {
public:
    static constexpr const char* TYPE_NAME = "Rate1";

    engine::Ref<engine::Button> Stars5Btn, Stars4Btn, Stars3Btn, Stars2Btn, Stars1Btn, ConfirmBtn, exitBtn;
    std::array<engine::Ref<engine::GameObject>, 5> Stars;
    int starsChosen = 0;

    void Show() override;
    void Hide() override { ExitClick(); }
    bool IsShowing() const;

    void Stars1Click() { ChooseStars(1); }
    void Stars2Click() { ChooseStars(2); }
    void Stars3Click() { ChooseStars(3); }
    void Stars4Click() { ChooseStars(4); }
    void Stars5Click() { ChooseStars(5); }
    void ConfirmClick();
    void ExitClick();

    void Start() override { Bind(); }

private:
    void Bind();
    void ChooseStars(int k);
    bool m_bound = false;
    std::vector<engine::ScopedConnection> m_clicks;
};

class Rate2 : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Rate2";

    engine::Ref<engine::Button> EmailUsBtn, NotNowBtn;

    void EmailClick();
    void CloseClick();
    static std::string MyEscapeURL(const std::string& url);
    // The address EmailClick opens.
    static std::string FeedbackMailAddress();
    // The support_mail setting without a "mailto:" in front.
    static std::string SupportAddress();

    void Start() override;

private:
    std::vector<engine::ScopedConnection> m_clicks;
};
