/*
 * Runs a main menu where tapping one of two character models starts a run, and switches the
 * section headers of a scrolled list. Show builds the models, sets the camera and slides the
 * buttons in; a tap stores the choice and starts a routine that waits for the pick animation,
 * destroys the models and asks NMenuManager to play. The shown flag lets this opening happen once,
 * and later calls hand over to the manager. MenuHeaderChange stands apart: its Start must scale
 * the thresholds before the two check methods use them.
 */
#include "menus/menu_main_legacy.h"

#include "menus/menu_manager.h"
#include "menus/menu_models.h"
#include "menus/menu_services.h"
#include "menus/msg_box.h"

#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "track/camera/cutscene_camera_transform.h"
#include "track/run/character_catalogue.h"
#include "track/run/run_controller.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/resources/template.h"
#include "engine/services/analytics.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/tweener.h"

namespace {
const engine::Vec3 TITLE_HIDDEN{0, 1, 0}, SETTINGS_HIDDEN{3, -0.15f, 0}, TAP_HIDDEN{0, -1, 0.6912702f};
const engine::Vec3 TITLE_SHOWN{0, -0.5f, 0.2f}, SETTINGS_SHOWN{-0.12f, -0.12f, 0.2f},
    TAP_SHOWN{0, 0.5f, 0.6912702f};
// The way out keeps the depth of the shown position (0.2) where the hidden one has 0, so a leaving
// title moves only in y, from -0.5 to 1. The tap prompt has one depth throughout and needs no
// third position.
const engine::Vec3 TITLE_OUT{0, 1, 0.2f}, SETTINGS_OUT{3, -0.15f, 0.2f};

void place(const engine::Ref<engine::GameObject>& go, const engine::Vec3& p) {
    if (go) go->transform()->setLocalPosition(p);
}
void tween(const engine::Ref<engine::GameObject>& go, const engine::Vec3& p) {
    if (go)
        engine::TweenPosition::Begin(go.get(), IMenu::TWEEN_POSITION_TIME, p)->ease = engine::Ease::EaseInOut;
}
// A missing object or animation is passed over, so callers may hand in the model of a character
// that could not be made.
void playClip(const engine::Ref<engine::GameObject>& go, const char* clip) {
    if (!go) return;
    if (auto* anim = go->getComponentInChildren<engine::Animation>()) anim->play(clip);
}
} // namespace

void MenuMain::Start() {
    place(TitleObject, TITLE_HIDDEN);
    place(SettingsObject, SETTINGS_HIDDEN);
    place(TapToPlayObject, TAP_HIDDEN);
    if (!CharacterBikeManager) CharacterBikeManager = engine::findObjectOfType<BMXCharaceBikeManager>(true);
    BindButtonAlways(TapToPlayRight.get(), [this] { TapToPlayRightOnClick(); });
    BindButtonAlways(TapToPlayLeft.get(), [this] { TapToPlayLeftOnClick(); });
    BindButtonAlways(Title.get(), [this] { OnLogoClick(); });
    BindButtonAlways(Settings.get(), [this] { SettingsButtonOnClick(); });
}

void MenuMain::Show() {
    engine::Analytics::instance().setCurrentScreen("Main_Menu", "MenuMain");
    if (shown) {
        // Later showings hand over to the current main menu.
        if (NMenuManager* m = NMenuManager::Manager;
            TIBBET_CHECK(m, "the old main menu has no menu manager")) {
            // Pops without showing the screen below, since DisplayMainMenu puts its own screen up
            // next.
            m->PopMenu(false);
            m->DisplayMainMenu();
        }
        return;
    }
    if (!createdCharacter) MakeModels();
    createdCharacter = true;
    StartCameraTransition();
    IMenu::Show();
    SlideIn();
    shown = true;
}

void MenuMain::MakeModels() {
    // Old models go first and both references are emptied, so a character that cannot be made
    // below leaves null and not a pointer to the old model.
    if (m_GirlObject) engine::destroy(m_GirlObject.get());
    if (m_BoyObject) engine::destroy(m_BoyObject.get());
    m_GirlObject = m_BoyObject = nullptr;
    for (const int who : {GIRL, BOY}) {
        engine::GameObject* model = InstantiateMenuCharacter(CharacterBikeManager.get(), who);
        if (!model) continue;
        model->transform()->setPosition({-0.177f, -0.018f, -5.758f});
        playClip(model, "idle_anim");
        (who == GIRL ? m_GirlObject : m_BoyObject) = model;
        (who == GIRL ? GirlTransform : BoyTransform) = model->transform();
    }
}

void MenuMain::StartCameraTransition() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !csTibbetRun::Instance) return;
    CutsceneCameraMoves::ApplyInstantCameraTransform(csTibbetRun::Instance, camera->transform(),
                                                     CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY, true);
}

void MenuMain::SlideIn() {
    place(TitleObject, TITLE_HIDDEN);
    place(SettingsObject, SETTINGS_HIDDEN);
    place(TapToPlayObject, TAP_HIDDEN);
    tween(TitleObject, TITLE_SHOWN);
    tween(SettingsObject, SETTINGS_SHOWN);
    tween(TapToPlayObject, TAP_SHOWN);
}

// The callback gets the same duration as the tweens, so what follows is timed for the end of the
// slide. It may be empty, as when PlayRoutine needs only the movement.
void MenuMain::SlideOut(std::function<void()> then) {
    GameAudioController::PlayMenuBack();
    if (TapToPlayObject) engine::TweenAlpha::Begin(TapToPlayObject.get(), TWEEN_POSITION_TIME, 0.0f);
    tween(TitleObject, TITLE_OUT);
    tween(SettingsObject, SETTINGS_OUT);
    tween(TapToPlayObject, TAP_HIDDEN);
    AnimateFor(TWEEN_POSITION_TIME, std::move(then));
}

// Stores the choice before the routine starts, because PlayRoutine goes on to PlayGame without
// waiting when no pick animation is playing. The girl is stored as 4 and the boy as 0; the costume
// goes back to 0 with each pick.
void MenuMain::TapToPlayOnClick(bool isGirl) {
    engine::Ref<engine::GameObject> picked = isGirl ? m_GirlObject : m_BoyObject;
    playClip(picked, "SelectYes");
    playClip(isGirl ? m_BoyObject : m_GirlObject, "SelectNo");
    SaveData::SetCurrentCharacter(isGirl ? GIRL : BOY);
    TempData::CurrentCharacterCostume = 0;
    startRoutine(PlayRoutine(picked));
}

// Holds its own reference to the picked model, which is read again after each frame and ends the
// wait if the model has gone.
engine::Routine MenuMain::PlayRoutine(engine::Ref<engine::GameObject> picked) {
    // The pick animation plays out first, unless a run is already on.
    const auto animating = [picked] {
        engine::GameObject* go = picked.get();
        auto* anim = go ? go->getComponentInChildren<engine::Animation>() : nullptr;
        return anim && anim->isPlaying("SelectYes");
    };
    while (TempData::GameState != GameState::Playing && animating())
        co_await engine::nextFrame();
    if (m_GirlObject) engine::destroy(m_GirlObject.get());
    if (m_BoyObject) engine::destroy(m_BoyObject.get());
    m_GirlObject = m_BoyObject = nullptr;
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the old main menu has no menu manager"))
        m->PlayGame();
    if (!m_Animating) {
        SlideOut({});
        if (AudioManager* audio = AudioManager::Manager)
            if (GameAudioController* board = GameAudioController::Instance)
                audio->PlaySound(board->MenuBongoTry);
    }
}

void MenuMain::OnLogoClick() {
    engine::TweenScale* wobble = wobbleTween.get();
    if (!wobble) return;
    wobble->setEnabled(true);
    // Rewinding before playing lets a click start the wobble from its beginning, even in the
    // middle of the last one.
    wobble->ResetToBeginning();
    wobble->PlayForward();
}

void MenuMain::SettingsButtonOnClick() {
    if (m_Animating) return;
    SlideOut([] {
        if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the old main menu has no menu manager"))
            m->DisplaySettingsMenu();
    });
}

// movingButtons acts as a lock for the length of the tween: a call made meanwhile ends at once and
// its position is dropped, not queued.
engine::Routine MenuMain::MoveBottomButtons(engine::Vec3 pos) {
    if (movingButtons) co_return;
    movingButtons = true;
    tween(SettingsObject, pos);
    co_await engine::waitSeconds(TWEEN_POSITION_TIME);
    movingButtons = false;
}

void MenuMain::Hide() {
    createdCharacter = false;
    IMenu::Hide();
}

void MenuMain::OnBackButtonPressed() {
    if (ZXMsgBox::IsShowingDialog()) return;
    if (exitHouseAdTop) exitHouseAdTop->setActive(true);
    if (exitHouseAdBottom) exitHouseAdBottom->setActive(true);
    SaveData::SaveAll();
    // The answer may come after this menu is destroyed, so the box holds a reference that is
    // checked before use, not the bare this pointer.
    engine::Ref<MenuMain> self = this;
    ZXMsgBox::Show("Are You Sure?", "Tibbet still needs you to help her!\nAre you sure you want to quit?",
                   ZXMsgBoxType::YES_NO, [self](ZXMsgBoxResponse r) {
                       if (r == ZXMsgBoxResponse::OK) {
                           MenuServices::QuitGame();
                           return;
                       }
                       if (MenuMain* menu = self.get()) {
                           if (menu->exitHouseAdTop) menu->exitHouseAdTop->setActive(false);
                           if (menu->exitHouseAdBottom) menu->exitHouseAdBottom->setActive(false);
                       }
                   });
}

// Turns thresholds written for a height of 800 into pixels of the real screen: at a height of
// 1600, 200 becomes 200 / 800 * 1600 = 400. The result overwrites the input, so a second run would
// scale it again. A second threshold of zero or less is left alone.
void MenuHeaderChange::Start() {
    sh = static_cast<float>(engine::App::screenHeight());
    screenRes = sh / 800.0f;
    threshold1 = threshold1 / 800.0f * sh;
    if (threshold2 > 0) threshold2 = threshold2 / 800.0f * sh;
}

void MenuHeaderChange::CheckYPosition() {
    if (!content) return;
    const float y = content->transform()->position().y;
    engine::Log::infof("MenuHeaderChange: content at {}", y);
    if (secondHeader) secondHeader->setActive(y > threshold1);
}

// With scaled thresholds of 400 and 900, a y of 300 hides both headers, 600 shows the second alone
// and 1000 turns the third on. A y equal to a threshold matches no branch, and the headers keep
// their state.
void MenuHeaderChange::CheckYPositionIAP() {
    if (!content) return;
    const float y = content->transform()->position().y;
    const auto set = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (go) go->setActive(on);
    };
    if (y < threshold1) {
        set(secondHeader, false);
        set(thirdHeader, false);
    } else if (y > threshold1 && y < threshold2) {
        set(secondHeader, true);
        set(thirdHeader, false);
    } else if (y > threshold2) {
        set(thirdHeader, true);
    }
}
