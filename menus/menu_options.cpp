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
    if (m_setUp) return;
    m_setUp = true;
    if (engine::AudioSource* music = GameAudioController::MusicSource()) music->setVolume(SaveData::Music());
    BindButton(CloseButton.get(), [this] { CloseButtonOnClick(); });
    BindButton(TermsBtn.get(), [this] { TermsClick(); });
    BindButton(PrivacyBtn.get(), [this] { PrivacyClick(); });
    BindButton(ConsentBtn.get(), [this] { ConsentClick(); });
    BindButton(SoundToggleOn.get(), [this] { SoundToggle(true); });
    BindButton(SoundToggleOff.get(), [this] { SoundToggle(false); });
    BindButton(EmailBtn.get(), [this] { EmailClick(); });
    RecordAdLabelStart();
}

void MenuOptions::Show() {
    Setup();
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Options", "MenuOptions");
    SoundToggle(AudioManager::MusicMuted);
    NMenuManager* m = NMenuManager::Manager;
    IConsentForm* form = m ? m->GetConsentForm() : nullptr;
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
    for (size_t at = out.find('+'); at != std::string::npos; at = out.find('+', at + 3))
        out.replace(at, 1, "%20");
    return out;
}

std::string MenuOptions::FeedbackMailURL() {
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

MenuOptions* BuildOptionsMenu(const MenuScene& scene) {
    using namespace MenuStyle;
    using engine::Vec2;
    engine::Widget* root = ScreenRoot("MenuOptions", scene.screens);
    MenuOptions* menu = root->gameObject()->addComponent<MenuOptions>();
    menu->Panel = root->gameObject();
    menu->topBar = scene.topBar;
    engine::Transform* r = root->transform();

    engine::Widget* win = Panel("Window", r, {540, 760}, Cream);
    menu->window = win->gameObject();
    engine::Transform* w = win->transform();
    engine::Widget* header = at(engine::createWidget("Header", w, {460, 90}), 0, 370);
    Image(header, "button", Purple, true);
    header->setRaycastTarget(false);
    at(Text("Title", header->transform(), "OPTIONS", {440, 60}, 42)->getComponent<engine::Widget>(), 0, 4);
    engine::Button* close = IconButton("CloseButton", w, "icon_close", 76, Red);
    at(close->getComponent<engine::Widget>(), 250, 360);
    menu->CloseButton = close;

    // The sound switch: its two faces, each with the button that turns it over.
    engine::Label* soundLabel =
        Text("SoundLabel", w, "Sound", {220, 60}, 36, Ink, engine::TextAlign::MiddleLeft);
    at(soundLabel->getComponent<engine::Widget>(), -120, 230);
    engine::Widget* on = at(engine::createWidget("SoundOnGO", w, {190, 84}), 130, 230);
    on->setRaycastTarget(false);
    menu->SoundToggleOn =
        TextButton("SoundToggleOn", on->transform(), "ON", {190, 84}, Green, 36, "icon_sound");
    menu->SoundOnGO = on->gameObject();
    engine::Widget* off = at(engine::createWidget("SoundOffGO", w, {190, 84}), 130, 230);
    off->setRaycastTarget(false);
    menu->SoundToggleOff = TextButton("SoundToggleOff", off->transform(), "OFF", {190, 84},
                                      {0.62f, 0.62f, 0.68f, 1}, 36, "icon_sound_off");
    menu->SoundOffGO = off->gameObject();

    engine::Widget* holder = at(engine::createWidget("ConsentBtnHolder", w, {440, 96}), 0, -210);
    Image(holder, "rounded", {0.9f, 0.85f, 0.78f, 1}, true);
    holder->setRaycastTarget(false);
    menu->ConsentBtnHolder = holder->gameObject();
    engine::Button* consent = TextButton("ConsentBtn", w, "PRIVACY SETTINGS", {420, 80}, Teal, 30);
    at(consent->getComponent<engine::Widget>(), 0, -210);
    menu->ConsentBtn = consent;

    engine::Button* terms = TextButton("TermsBtn", w, "TERMS OF SERVICE", {440, 84}, Blue, 30, "icon_doc");
    at(terms->getComponent<engine::Widget>(), 0, 110);
    menu->TermsBtn = terms;
    engine::Button* privacy = TextButton("PrivacyBtn", w, "PRIVACY POLICY", {440, 84}, Blue, 30, "icon_doc");
    at(privacy->getComponent<engine::Widget>(), 0, 10);
    menu->PrivacyBtn = privacy;
    engine::Button* mail = TextButton("EmailBtn", w, "SEND FEEDBACK", {440, 84}, Orange, 30, "icon_mail");
    at(mail->getComponent<engine::Widget>(), 0, -90);
    menu->EmailBtn = mail;

    engine::Label* version = Text("versionText", w, "v", {440, 40}, 24, {0.55f, 0.52f, 0.6f, 1});
    at(version->getComponent<engine::Widget>(), 0, -320);
    menu->versionText = version;

    engine::Label* ad = Text("AdLabel", r, "Ad", {60, 24}, 18, {1, 1, 1, 0.8f});
    ad->getComponent<engine::Widget>()->setAnchor(engine::Anchor::Bottom);
    at(ad->getComponent<engine::Widget>(), 0, 14);
    menu->AdLabel = ad->gameObject();

    if (scene.manager) scene.manager->m_MenuSettings = menu;
    return menu;
}
