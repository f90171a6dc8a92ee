// AgeVerificationManager: the age gate, a slider from 0 to "65+" and Continue, with links to the
// publisher's terms and privacy pages. Shown by the menu manager outside the stack; the back key cannot
// leave it. Continue stores the age and the privacy settings by the age gate's table (privacy_settings.h)
// and makes the ads again.
#pragma once

#include "platform/privacy_settings.h"

#include "menus/menu_screens.h"

#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {
class Button;
class GameObject;
class Label;
class Slider;
} // namespace engine

class AgeVerificationManager : public IMenuPopup {
public:
    static constexpr const char* TYPE_NAME = "AgeVerificationManager";

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Slider> ageSlider;
    int age = 0;
    engine::Ref<engine::Button> continueBtn;
    engine::Ref<engine::Button> TOSButton;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<engine::Label> ageText;

    void Start() override;
    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() {}
    void BackButtonOnClick() {}
    void TermsClick();
    void PrivacyClick();
    void SliderValueChanged();
    void Continue();

    bool IsShowing() const override;

private:
    engine::ScopedConnection m_slider, m_continue, m_terms, m_privacy;
};

// The component with no fields and no behaviour that marks the gate's button in the scene.
class AgeVerificationButton : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AgeVerificationButton";
};
