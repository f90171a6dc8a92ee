/*
 * Runs the main menu: it wires the buttons, stages the selected pet and turns taps into calls on
 * the menu manager. Setup does its work once, from Start or Show, and Show then builds the model,
 * places the camera, slides the bottom panel in and chooses which buttons are offered. Buttons
 * that leave for another screen go through SlideOut, which plays the exit and hands the opening
 * step to AnimateFor, while m_Animating turns away further taps. Hide destroys the model so that
 * the next Show builds it from the saved character and hat. The shield stock lives in SaveData,
 * and WriteShields copies it to the badge.
 */
#include "menus/menu_main2.h"

#include "menus/build_menus.h"
#include "menus/menu_manager.h"
#include "menus/menu_models.h"
#include "menus/menu_services.h"
#include "menus/menu_style.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "player/game_player.h"
#include "player/hat_controller.h"
#include "progression/wallet.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/run/character_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/check.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/resources/template.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/tweener.h"
#include "engine/ui/widget.h"

#include <cstdio>

namespace {

// All buttons share one event name and differ in the parameter, so the strings passed here are the
// keys that reports are grouped by.
void report(const char* button) {
    engine::Analytics::instance().logEvent("MainMenuButtons", {{"ButtonClicked", button}});
}

// Read afresh on each call and possibly null, so callers test the result before using it.
NMenuManager* manager() {
    return NMenuManager::Manager;
}

void setShown(const engine::Ref<engine::Button>& b, bool shown) {
    if (b) b->gameObject()->setActive(shown);
}

bool tutorialDone() {
    return SaveData::CompletedTutorial();
}

} // namespace

void MenuMain2::Start() {
    Setup();
}

void MenuMain2::Setup() {
    if (m_setUp) return;
    // Set before the work begins, so the buttons are bound and the resting position is recorded a
    // single time.
    m_setUp = true;
    if (!CharacterBikeManager) CharacterBikeManager = engine::findObjectOfType<BMXCharaceBikeManager>(true);
    BindButton(playBtn.get(), [this] { PlayOnClick(); });
    BindButton(playWideBtn.get(), [this] { PlayOnClick(); });
    BindButton(Settings.get(), [this] { SettingsButtonOnClick(); });
    BindButton(Daily.get(), [this] { DailyButtonOnClick(); });
    BindButton(Characters.get(), [this] { CharactersButtonOnClick(); });
    BindButton(Shop.get(), [this] { ShopButtonOnClick(); });
    BindButton(SpinWheel.get(), [this] { SpinWheelOnClick(); });
    BindButton(eventBtn.get(), [this] { EventClick(); });
    BindButton(shieldBtn.get(), [this] { ShieldClick(); });
    BindButton(closeShieldBtn.get(), [this] { CloseShieldClick(); });
    BindButton(buyShieldBtn.get(), [this] { BuyShieldClick(); });
    BindButton(moreGamesButton.get(), [this] { MoreGamesOnClick(); });
    BindButton(quitBtn.get(), [this] { Quit(); });
    BindButton(closeQuitBtn.get(), [this] { CloseQuitPopup(); });
    // Recorded before anything lifts or slides the panel. Both slides start from this value, so
    // recording it later would take a moved position for the resting one.
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
    KeepAboveBanner(bottomPanel.get());
    RecordAdLabelStart();
    WriteShields();
}

void MenuMain2::Update() {
    UpdateBannerPlaceholder();
}

void MenuMain2::Show() {
    Setup();
    engine::Analytics::instance().setCurrentScreen("Main_Menu2", "MenuMain2");
    if (dolphinHolder) dolphinHolder->setActive(false);
    engine::Log::infof("Main menu: today {}, last event date '{}'", engine::Clock::now().toString(),
                       SaveData::PrevEventDate());
    // createdCharacter stays true until Hide, so a second Show without a Hide between them keeps
    // the model that stands there.
    if (!createdCharacter) MakeMenuModel();
    createdCharacter = true;
    StartCameraTransition();
    IMenu::Show();
    // A slide-out fades the play button; coming back, it is whole again.
    if (playBtn) {
        // The fade is switched off before the alpha is set, since a tween still running would go
        // on changing it.
        if (auto* fade = playBtn->gameObject()->getComponent<engine::TweenAlpha>()) fade->setEnabled(false);
        if (auto* w = playBtn->gameObject()->getComponent<engine::Widget>()) w->setAlpha(1.0f);
    }
    SlideInPanel();
    ShowButtons();
    if (particleBackSpray) particleBackSpray->gameObject()->setActive(true);
    if (pool) pool->setActive(true);
    if (charMenuBG) charMenuBG->setActive(false);
    // Asks for consent only while no choice is stored, which reads as -1, and only from age 13. An
    // unknown age reads as 0 and so brings up no form. The game must also be online and in the
    // main menu state.
    if (engine::Prefs::getInt("hasPickedConsent", -1) == -1 && engine::Prefs::getInt("PlayerAge", 0) > 12 &&
        MenuServices::IsInternetReachable() && TempData::GameState == GameState::MainMenu)
        if (NMenuManager* m = manager()) m->DisplayConsentForm();
}

// Decides visibility from the tutorial's state and the screens the manager has, then lays out the
// row. Settings and the play buttons are not touched here, so they stay on offer during the
// tutorial.
void MenuMain2::ShowButtons() {
    const bool done = tutorialDone();
    NMenuManager* m = manager();
    // Without a manager this is false for every slot, which hides the buttons that would have
    // nothing to open.
    const auto has = [m](MenuSlot s) { return m && m->HasScreen(s); };
    setShown(Daily, done && has(MenuSlot::Missions));
    setShown(Characters, done && has(MenuSlot::CharacterSelect));
    setShown(moreGamesButton, done && has(MenuSlot::MoreGames));
    setShown(Shop, done && has(MenuSlot::Shop));
    setShown(SpinWheel, done && has(MenuSlot::WheelSpin));
    setShown(shieldBtn, done);
    setShown(eventBtn, done && has(MenuSlot::Events));
    if (MenuTopBar* bar = topBar.get()) bar->gameObject()->setActive(done);
    if (done) WriteShields();
    // The row keeps its shown buttons centred, however many there are.
    if (!buttonRow) return;
    engine::Transform* row = buttonRow->transform();
    // Counts by each child's own active flag, so the layout comes out the same even if a parent is
    // inactive.
    int shown = 0;
    for (int i = 0; i < row->childCount(); ++i)
        shown += row->child(i)->gameObject()->activeSelf() ? 1 : 0;
    constexpr float SPACING = 120.0f;
    // The first button stands half the row's span left of centre. Five shown buttons get x -240,
    // -120, 0, 120 and 240; four get -180, -60, 60 and 180; a single one stands at 0.
    float x = -SPACING * static_cast<float>(shown - 1) * 0.5f;
    for (int i = 0; i < row->childCount(); ++i) {
        engine::Transform* c = row->child(i);
        if (!c->gameObject()->activeSelf()) continue;
        c->setLocalPosition({x, 0, 0});
        x += SPACING;
    }
}

void MenuMain2::WriteShields() {
    if (!shieldTxt) return;
    const int shields = SaveData::Helmet();
    // m_shownShields starts at -1, so the first count is written even when it is 0; after that the
    // label changes only with the stock.
    if (shields == m_shownShields) return;
    m_shownShields = shields;
    // Sixteen characters hold any 32-bit int with its sign and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", shields);
    shieldTxt->setText(text);
}

// Replaces the present model with one for the saved character, dresses it, places it and moves the
// runner's spray to it. If no model can be made, m_PetObject stays null and the menu shows without
// a pet.
void MenuMain2::MakeMenuModel() {
    if (m_PetObject) engine::destroy(m_PetObject.get());
    m_PetObject = nullptr;
    engine::GameObject* model =
        InstantiateMenuCharacter(CharacterBikeManager.get(), SaveData::CurrentCharacter());
    if (!model) return;
    m_PetObject = model;
    if (auto* hats = model->getComponent<HatController>())
        hats->WearHat(SaveData::CurrentHat(), SaveData::CurrentHatType(), false);
    model->transform()->setPosition({-0.45f, 0.0f, -5.758f});
    model->transform()->setLocalEulerAngles({0, 65, 0});
    model->transform()->setLocalScale(engine::Vec3(0.6f));
    // The idle menu may stand without a runner (a menus-only scene): the model then goes without spray.
    if (GamePlayer* player = GamePlayer::m_GamePlayer) {
        // Read after the model has been placed, so the spray lands where the pet now stands.
        const engine::Vec3 at = model->transform()->position();
        for (const auto& spray : player->SprayParticles)
            if (engine::ParticleSystem* p = spray.get()) {
                p->transform()->setPosition(at);
                // A spray that is already running is only moved, not started again.
                if (!p->isPlaying()) p->play();
            }
        if (engine::ParticleSystem* swim = player->SpraySwimParticles.get()) {
            swim->transform()->setPosition(at);
            swim->play();
        }
    }
}

void MenuMain2::StartCameraTransition() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !csTibbetRun::Instance) return;
    CutsceneCameraMoves::ApplyInstantCameraTransform(csTibbetRun::Instance, camera->transform(),
                                                     CutsceneCameraTransform::YBR2_MAINMENU, true);
}

void MenuMain2::Hide() {
    // Clearing the flag makes the next Show build a new model, which picks up a character or hat
    // changed in the meantime.
    createdCharacter = false;
    if (m_PetObject) engine::destroy(m_PetObject.get());
    m_PetObject = nullptr;
    IMenu::Hide();
}

void MenuMain2::SlideInPanel() {
    TempData::InvincibilityTimeRemaining = 0;
    // The target is worked out from the recorded resting position, not from where the panel is
    // now, so repeated or interrupted slides add up to no drift.
    MenuStyle::SlideIn(bottomPanel.get(), BannerRest(origBottomPanelPos), DownOffset, TWEEN_POSITION_TIME);
}

// The next step is a plain function pointer that receives the menu, so it can be a template
// instance or a lambda without captures. Fade, slide and wait share one duration, which brings the
// step in as the motion ends.
void MenuMain2::SlideOut(void (*then)(MenuMain2&)) {
    if (m_Animating) return;
    if (playBtn) engine::TweenAlpha::Begin(playBtn->gameObject(), TWEEN_POSITION_TIME, 0.0f);
    MenuStyle::SlideOut(bottomPanel.get(), BannerRest(origBottomPanelPos), DownOffset, TWEEN_POSITION_TIME);
    AnimateFor(TWEEN_POSITION_TIME, [this, then] { then(*this); });
}

// Starts the run at once, without the slide-out the other screens use.
void MenuMain2::PlayOnClick() {
    if (m_Animating) return;
    if (NMenuManager* m = manager()) m->PlayGame();
    report("Race");
}

namespace {
// The slide-out buttons: after the slide, the manager's operation and the pool off.
template <void (NMenuManager::*Display)()> void openAfterSlide(MenuMain2& menu) {
    // The manager is looked up after the slide, not at the tap. The pool is switched off even when
    // the check fails.
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the main menu has no menu manager"))
        (m->*Display)();
    if (menu.pool) menu.pool->setActive(false);
}
} // namespace

void MenuMain2::SettingsButtonOnClick() {
    // SlideOut makes the same test, but without this one a tap ignored during an animation would
    // still be reported. The handlers below repeat it for the same reason.
    if (m_Animating) return;
    SlideOut(&openAfterSlide<&NMenuManager::DisplaySettingsMenu>);
    report("Settings");
}
void MenuMain2::DailyButtonOnClick() {
    if (m_Animating) return;
    SlideOut(&openAfterSlide<&NMenuManager::DisplayMissionsMenu>);
    report("DailyWord");
}
void MenuMain2::CharactersButtonOnClick() {
    if (m_Animating) return;
    SlideOut(&openAfterSlide<&NMenuManager::DisplayCharacterSelect>);
    report("Characters");
}
void MenuMain2::ShopButtonOnClick() {
    if (m_Animating) return;
    SlideOut(&openAfterSlide<&NMenuManager::DisplayShopMenu>);
    report("Shop");
}
void MenuMain2::SpinWheelOnClick() {
    if (m_Animating) return;
    SlideOut(&openAfterSlide<&NMenuManager::DisplaySpinWheel>);
    report("SpinWheel");
}
void MenuMain2::EventClick() {
    if (m_Animating) return;
    // Uses its own step instead of openAfterSlide because the pool stays as it is when the event
    // menu opens.
    SlideOut([](MenuMain2&) {
        if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the main menu has no menu manager"))
            m->DisplayEventMenu();
    });
}

void MenuMain2::ShieldClick() {
    if (shieldWindow) {
        shieldWindow->setActive(true);
        // "Window" is the name popup gives the inner window, so only that part scales in while the
        // dimmed backdrop appears at once.
        if (engine::Transform* w = shieldWindow->transform()->find("Window"))
            MenuStyle::ScaleIn(w->gameObject());
    }
    report("Shield");
}

void MenuMain2::CloseShieldClick() {
    WriteShields();
    if (shieldWindow) shieldWindow->setActive(false);
}

// The stock is raised in the callback handed to Wallet::Spend, and the badge is rewritten only
// when Spend returns true.
void MenuMain2::BuyShieldClick() {
    // The main menu's shield counts for no SpendCoins mission.
    if (Wallet::Spend({Currency::Coins, SaveData::RainbowShieldPrice, "rainbow_shield", true, false},
                      [] { SaveData::SetHelmet(SaveData::Helmet() + 1); }))
        WriteShields();
    // The window closes whether or not the purchase went through.
    if (shieldWindow) shieldWindow->setActive(false);
}

void MenuMain2::MoreGamesOnClick() {
    if (MenuServices::IsInternetReachable()) {
        if (NMenuManager* m = manager()) m->DisplayMoreGames();
    } else {
        ZXMsgBox::Show("You Are Offline", "Please connect your device to the internet to continue",
                       ZXMsgBoxType::OK);
    }
    report("MoreGames");
}

void MenuMain2::Quit() {
    MenuServices::QuitGame();
}

void MenuMain2::CloseQuitPopup() {
    if (quitPopupGO) quitPopupGO->setActive(false);
}

// Answers the topmost thing first: a message box, then the shield window, then the quit popup.
// With none of them open, the press saves and opens the quit popup, so a second press quits.
void MenuMain2::OnBackButtonPressed() {
    // A message box answers the back key itself; it is never hidden unanswered.
    if (ZXMsgBox::IsShowingDialog()) return;
    if (shieldWindow && shieldWindow->activeInHierarchy()) {
        CloseShieldClick();
        return;
    }
    if (quitPopupGO && quitPopupGO->activeSelf()) {
        // Saving comes before QuitGame, since nothing after that call can be relied on to run.
        SaveData::SaveAll();
        MenuServices::QuitGame();
        return;
    }
    SaveData::SaveAll();
    if (quitPopupGO) {
        quitPopupGO->setActive(true);
        if (engine::Transform* w = quitPopupGO->transform()->find("Window"))
            MenuStyle::ScaleIn(w->gameObject());
    }
}
