/*
 * Runs the settings screen: it binds the buttons once, brings the display up to date on each
 * showing, and passes clicks on. Setup is reached from both Start and Show, so the screen works
 * whichever comes first. Show then reads the mute flag, the consent form and the player's age to
 * decide what is visible. Closing and consent go to the menu manager, while web pages and mail go
 * through MenuServices.
 */
#include "menus/menu_options.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"

#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/net/url.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

void MenuOptions::Start() {
    Setup();
}

void MenuOptions::Setup() {
    // Without this guard the second caller would bind every button again. The builder must have
    // filled the button fields before the first call, since a button assigned later is never
    // bound.
    if (m_setUp) return;
    m_setUp = true;
    if (engine::AudioSource* music = GameAudioController::MusicSource()) music->setVolume(SaveData::Music());
    BindButton(CloseButton.get(), [this] { CloseButtonOnClick(); });
    BindButton(TermsBtn.get(), [this] { TermsClick(); });
    BindButton(PrivacyBtn.get(), [this] { PrivacyClick(); });
    BindButton(ConsentBtn.get(), [this] { ConsentClick(); });
    // The argument is the mute state, not the button's name: this button sits on the ON face, so
    // pressing it mutes.
    BindButton(SoundToggleOn.get(), [this] { SoundToggle(true); });
    BindButton(SoundToggleOff.get(), [this] { SoundToggle(false); });
    BindButton(EmailBtn.get(), [this] { EmailClick(); });
    RecordAdLabelStart();
}

void MenuOptions::Show() {
    Setup();
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Options", "MenuOptions");
    // This applies the state as well as drawing it: the music's mute flag is passed on to the
    // effects and the obstacles, so all three agree once the screen opens.
    SoundToggle(AudioManager::MusicMuted);
    NMenuManager* m = NMenuManager::Manager;
    IConsentForm* form = m ? m->GetConsentForm() : nullptr;
    // An unset age reads as 0 and keeps the button hidden; 12 is still too young and 13 is the
    // first age that passes. A missing form hides it too.
    const bool consent = form && form->IsInEEAOrUnknown() && engine::Prefs::getInt("PlayerAge", 0) > 12;
    if (ConsentBtn) ConsentBtn->gameObject()->setActive(consent);
    if (ConsentBtnHolder) ConsentBtnHolder->setActive(consent);
    if (versionText) versionText->setText("v " + engine::App::version());
    if (window) {
        MenuStyle::ScaleIn(window.get());
        AnimateFor(MenuStyle::SCALE_TIME);
    }
}

void MenuOptions::StartCameraTransition() {
    if (engine::Camera* camera = engine::Camera::main())
        CutsceneCameraMoves::ApplyCameraTransform(camera->transform(), CutsceneCameraTransform::YBR2_OPTIONS);
}

void MenuOptions::CloseButtonOnClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (!m) return;
    // Only a form that is really on screen holds the close: the flag alone may have gone stale.
    IConsentForm* form = m->GetConsentForm();
    if (m->gdprPopupOpen && form && form->IsShowing()) return;
    m->PopMenu();
}

void MenuOptions::SoundToggle(bool toggle) {
    // A scene without the sound board plays silently; the settings still keep the choice.
    if (AudioManager* audio = AudioManager::Manager) {
        audio->MuteSFX(toggle, false);
        audio->MuteMusic(toggle, false);
    }
    // The settings open from the main menu too, where a menus-only scene has no run.
    if (csTibbetRun* run = csTibbetRun::Instance) run->MuteObstacles(toggle);
    if (SoundOnGO) SoundOnGO->setActive(!toggle);
    if (SoundOffGO) SoundOffGO->setActive(toggle);
}

void MenuOptions::TermsClick() {
    MenuServices::OpenURL(MenuServices::TermsURL());
}

void MenuOptions::PrivacyClick() {
    MenuServices::OpenURL(MenuServices::PrivacyURL());
}

void MenuOptions::ConsentClick() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the settings screen has no menu manager"))
        m->DisplayConsentForm();
}

std::string MenuOptions::MyEscapeURL(std::string_view url) {
    // Form escaping writes spaces as "+"; a mail program wants "%20" (a real "+" is escaped already).
    std::string out = engine::formEscape(url);
    // The search resumes three characters on, just past the inserted "%20": in "a+b" the plus at 1
    // is replaced and the next search starts at 4, on the "b".
    for (size_t at = out.find('+'); at != std::string::npos; at = out.find('+', at + 3))
        out.replace(at, 1, "%20");
    return out;
}

std::string MenuOptions::FeedbackMailURL() {
    // Subject and body are escaped separately, before the URL is joined, so an "&" or a line break
    // inside them cannot be taken for part of the query's own syntax.
    const std::string subject = MyEscapeURL("What I think of " + engine::App::productName());
    const std::string body = MyEscapeURL("\n\n\n\n\n\n\nmodel:" + engine::App::deviceModel() + "\nversion:" +
                                         engine::App::version() + "\nOS: " + engine::App::operatingSystem());
    return "mailto:" + std::string(MenuServices::SupportMail()) + "?subject=" + subject + "&body=" + body;
}

void MenuOptions::EmailClick() {
    MenuServices::OpenURL(FeedbackMailURL());
}

void MenuOptions::OnMusicSliderChanged(float val) {
    if (engine::AudioSource* music = GameAudioController::MusicSource()) music->setVolume(val);
}
