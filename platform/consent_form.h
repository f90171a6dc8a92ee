// ZXConsentForm: asks players over 12 in the EEA (or of unknown region) whether ads may be personalised.
//
// Two pages: Screen1 (Yes, No, Manage preferences) over the preferences page (its own Yes). The form
// starts the region lookup when it wakes (ZXConsentRegion); when the game scene starts it opens the age
// gate for a player who has told no age; at the main menu it opens itself once the lookup has placed the
// device in the EEA or left its region open, for a player over 12 who has not answered. Each answer is
// stored and the ads are made again with it.
#pragma once

#include "platform/consent_region.h"

#include "menus/menu_screens.h"

#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {
class Button;
class GameObject;
class Widget;
} // namespace engine

class ZXConsentForm : public IConsentForm {
public:
    static constexpr const char* TYPE_NAME = "ZXConsentForm";

    // The form is open; set by the menu manager's display and cleared by Hide.
    static inline bool showing = false;
    static bool IsInEEAOrUnknownRegion() { return ZXConsentRegion::isInEEAOrUnknown; }

    bool consentOpen = false;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Widget> Banner; // the form's own banner frame
    engine::Ref<engine::GameObject> Screen1;
    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Button> NoButton;
    engine::Ref<engine::Button> ManagePrefsButton;
    engine::Ref<engine::Button> YesPrefsButton;
    engine::Ref<engine::GameObject> coinsGemsPanel;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show() override;
    void Hide() override;
    bool IsInEEAOrUnknown() const override { return ZXConsentRegion::isInEEAOrUnknown; }
    // What is on screen: a form that refused to open is never marked as showing.
    bool IsShowing() const override;
    void SetShowing(bool value) override { showing = value && IsShowing(); }

    static void ShowAgeVerification();
    static void ShowConsentForm();
    void YesOnClick();
    void NoOnClick();
    void ManagePrefsOnClick();

    static void ResetStatics() { showing = false; }

private:
    void Answer(bool yes);
    engine::Routine DisableCoinsGemsPanel();
    engine::ScopedConnection m_yes, m_no, m_manage, m_yesPrefs;
};
