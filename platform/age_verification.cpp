/*
 * Runs the age gate from the first slider move to the next menu. Start wires the widgets, each
 * slider change rewrites age and reveals Continue, and Continue turns that age, the connection
 * state and the region lookup's result into one row. That row is stored first and then decides
 * whether ads are created here and which menu call follows. Widget references are tested before
 * use, so a missing one only drops its own part.
 */
#include "platform/age_verification.h"

#include "platform/ad_wrappers.h"
#include "platform/consent_region.h"
#include "platform/plugin_interface.h"

#include "menus/menu_manager.h"

#include "foundation/scene_services.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

void AgeVerificationManager::Start() {
    // The range is set before the handler is connected, so a value change caused by setRange
    // cannot reveal Continue.
    if (engine::Slider* s = ageSlider.get()) {
        s->setRange(0, static_cast<float>(privacy::MAX_AGE));
        m_slider = s->onValueChanged.connect([this](float) { SliderValueChanged(); });
    }
    if (engine::Button* b = TOSButton.get()) m_terms = b->onClick.connect([this] { TermsClick(); });
    if (engine::Button* b = PrivacyButton.get()) m_privacy = b->onClick.connect([this] { PrivacyClick(); });
    if (engine::Button* b = continueBtn.get()) {
        m_continue = b->onClick.connect([this] { Continue(); });
        // Continue stays hidden until the slider first changes, so the initial age of 0 is not
        // accepted untouched.
        b->gameObject()->setActive(false);
    }
}

void AgeVerificationManager::Show() {
    if (engine::GameObject* panel = mainPanel.get()) panel->setActive(true);
    // A full-screen page: the banner makes way while it is up.
    PluginInterface::AdsInstance()->Banner().Hide();
}

void AgeVerificationManager::Hide() {
    if (engine::GameObject* panel = mainPanel.get()) panel->setActive(false);
}

// A missing panel counts as not showing, and so does an active panel under an inactive parent.
bool AgeVerificationManager::IsShowing() const {
    engine::GameObject* panel = mainPanel.get();
    return panel && panel->activeInHierarchy();
}

void AgeVerificationManager::TermsClick() {
    engine::UrlOpener::open(engine::Settings::getString(engine::settings::TermsUrl));
}

void AgeVerificationManager::PrivacyClick() {
    engine::UrlOpener::open(engine::Settings::getString(engine::settings::PrivacyUrl));
}

void AgeVerificationManager::SliderValueChanged() {
    if (engine::Button* b = continueBtn.get()) b->gameObject()->setActive(true);
    age = privacy::AgeFromSlider(ageSlider ? ageSlider->value() : 0.0f);
    if (engine::Label* l = ageText.get()) l->setText(privacy::AgeText(age));
    engine::Log::infof("Age: {}", age);
}

void AgeVerificationManager::Continue() {
    Hide();
    // Connection and region are read once, here; an answer from the lookup that arrives later does
    // not change this row.
    const privacy::AgeGateRow row =
        privacy::DecideAgeGate(age, InternetConnectionHandler::HasInternet(),
                               ZXConsentRegion::downloadedEEALocation, ZXConsentRegion::isInEEAOrUnknown);
    // Storing comes before every ads->Create() below, so the answer is already recorded when the
    // ads are made.
    privacy::StoreAgeGateAnswer(age, row);
    engine::Log::info(privacy::AgeGateLogText(row));
    NMenuManager* menus = NMenuManager::Manager;
    PluginInterface::MossfenAdManager* ads = PluginInterface::AdsInstance();
    switch (row) {
    // No ads are created on this path; it only hides the form and goes on to the main menu below.
    case privacy::AgeGateRow::OfflineAdult:
        if (menus) menus->HideConsentForm();
        break;
    case privacy::AgeGateRow::OutsideEEAAdult:
        ads->Create();
        if (menus) menus->HideConsentForm();
        break;
    case privacy::AgeGateRow::EEAOrUnknownAdult:
        ads->Create();
        // Opens only once the lookup has placed the device in the EEA or left it open; until then the
        // form's own check opens it at the main menu when the answer comes.
        if (menus) menus->DisplayConsentForm();
        break;
    // This row returns early because it logs its own consent line and opens the main menu itself,
    // before creating the ads. The adult rows create theirs first.
    case privacy::AgeGateRow::Child:
        engine::Log::infof("GoogleAds | AGE = {} | CONSENT = {} | NPA = {}", age,
                           privacy::PersonalisedAdsAllowed() ? "True" : "False",
                           privacy::PersonalisedAdsAllowed() ? "0" : "1");
        if (menus) {
            menus->HideConsentForm();
            menus->DisplayMainMenu();
        }
        ads->Create();
        return;
    }
    engine::Log::info(privacy::ConsentLine());
    if (menus) menus->DisplayMainMenu();
}
