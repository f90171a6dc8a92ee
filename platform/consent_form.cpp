/*
 * Decides when a player is asked for an age or for ad consent, shows the form and stores the
 * answer. Start and Update test the region, age and earlier answer, then hand the display to the
 * menu manager; Show is the step that turns the panel on, and it tests the age again. The buttons
 * meet in Answer, which stores the choice, makes the ads again and closes the form. consentOpen
 * keeps Update from asking twice.
 */
#include "platform/consent_form.h"

#include "platform/ad_wrappers.h"
#include "platform/plugin_interface.h"
#include "platform/privacy_settings.h"

#include "menus/menu_manager.h"

#include "foundation/scene_services.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace {

void HideAdBanner() {
    PluginInterface::AdsInstance()->Banner().Hide();
}

} // namespace

void ZXConsentForm::Awake() {
    startRoutine(ZXConsentRegion::PeriodicallyTryGettingEEALocation(this));
}

void ZXConsentForm::Start() {
    if (engine::Button* b = YesButton.get()) m_yes = b->onClick.connect([this] { YesOnClick(); });
    if (engine::Button* b = YesPrefsButton.get()) m_yesPrefs = b->onClick.connect([this] { YesOnClick(); });
    if (engine::Button* b = NoButton.get()) m_no = b->onClick.connect([this] { NoOnClick(); });
    if (engine::Button* b = ManagePrefsButton.get())
        m_manage = b->onClick.connect([this] { ManagePrefsOnClick(); });
    consentOpen = false;

    const bool playing = TempData::GameState == GameState::Playing;
    if (privacy::HasPickedConsent(0) == 0 && !playing && privacy::PlayerAge() <= 0) ShowAgeVerification();
    // ShowConsentForm tests region and age itself. After a launch isInEEAOrUnknown is false until
    // a lookup answers, so nothing opens here before then and Update asks later.
    if (privacy::HasPickedConsent(-1) == -1 && !playing && InternetConnectionHandler::HasInternet())
        ShowConsentForm();
}

void ZXConsentForm::Update() {
    if (consentOpen || !ZXConsentRegion::isInEEAOrUnknown) return;
    if (TempData::GameState != GameState::MainMenu || !InternetConnectionHandler::HasInternet()) return;
    // An age equal to CHILD_MAX_AGE still counts as a child's.
    if (!privacy::AgeSet() || privacy::HasPickedConsent(0) != 0 ||
        privacy::PlayerAge() <= privacy::CHILD_MAX_AGE)
        return;
    // Set before the display call, so the next frame's Update stops at its first test and does not
    // ask the manager again.
    consentOpen = true;
    engine::Log::info("GDPR | CONSENT UPDATE CALLED");
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayConsentForm();
}

void ZXConsentForm::ShowAgeVerification() {
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayAgeVerification();
}

void ZXConsentForm::ShowConsentForm() {
    // A player who has not told an age over 12 is never asked.
    if (privacy::HasPickedConsent(0) != 0 || !ZXConsentRegion::isInEEAOrUnknown) return;
    if (!privacy::ConsentFormAllowedForStoredAge()) return;
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayConsentForm();
}

void ZXConsentForm::Show() {
    if (!privacy::ConsentFormAllowedForStoredAge()) {
        engine::Log::info("GDPR | consent is not asked of a player of 12 or under");
        // A refusal clears the manager's flag too, or it would go on counting a popup that did not
        // open.
        if (NMenuManager::Manager) NMenuManager::Manager->gdprPopupOpen = false;
        return;
    }
    engine::Log::info("GDPR | CONSENT SHOW METHOD");
    HideAdBanner();
    startRoutine(DisableCoinsGemsPanel());
    consentOpen = true;
    if (engine::Widget* frame = Banner.get()) frame->gameObject()->setActive(false);
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    showing = true;
}

engine::Routine ZXConsentForm::DisableCoinsGemsPanel() {
    co_await engine::waitSeconds(0.1);
    if (engine::GameObject* bar = coinsGemsPanel.get()) bar->setActive(false);
    engine::Log::info("CONSENT: SHOW CONSENT FORM");
    // Hidden a second time, for a banner that came up in the 0.1 s since Show.
    HideAdBanner();
}

bool ZXConsentForm::IsShowing() const {
    engine::GameObject* panel = Panel.get();
    return panel && panel->activeSelf();
}

void ZXConsentForm::Hide() {
    // The form always reopens on its first page.
    if (engine::GameObject* first = Screen1.get()) first->setActive(true);
    showing = false;
    if (engine::GameObject* panel = Panel.get()) panel->setActive(false);
}

void ZXConsentForm::Answer(bool yes) {
    // Stored before Create, so the ads are made with this answer. The banner is hidden afterwards
    // in case making the ads brought one up.
    privacy::StoreConsentAnswer(yes);
    engine::Log::info(yes ? "GDPR | CONSENT YES CLICKED" : "GDPR | CONSENT NO CLICKED");
    PluginInterface::AdsInstance()->Create();
    HideAdBanner();
    if (NMenuManager::Manager)
        NMenuManager::Manager->HideConsentForm();
    else
        Hide();
    engine::Log::info(privacy::ConsentLine());
}

void ZXConsentForm::YesOnClick() {
    Answer(true);
}

void ZXConsentForm::NoOnClick() {
    Answer(false);
}

void ZXConsentForm::ManagePrefsOnClick() {
    // The preferences page is active underneath, so hiding the first page is enough to reveal it.
    if (engine::GameObject* first = Screen1.get()) first->setActive(false);
}
