/*
 * Holds the run while the pause screen is up: it sets the paused state, silences the sounds, shows
 * the missions and the daily word, and leads back to the run, home or to the settings. Show does
 * the filling at each showing, and asks for the progression screens' mission panel until the
 * window is active; plain text rows stand in when there is none. Start records where the buttons
 * were laid out, and Update lifts them from those places while an ad banner shows.
 */
#include "menus/in_run/menu_pause.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"
#include "menus/msg_box.h"

#include "menus/in_run/in_run_ads.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"
#include "player/game_player.h"
#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"
#include "progression/mission.h"
#include "progression/mission_panel_seam.h"
#include "progression/wallet.h"
#include "track/run/daily_word_seam.h"
#include "track/run/run_controller.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <cctype>

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get(); go && go->activeSelf() != on) go->setActive(on);
}

// Text that is already right is not set again.
void setText(const engine::Ref<engine::Label>& l, std::string_view text) {
    if (engine::Label* label = l.get(); label && label->text() != text) label->setText(text);
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF. It works byte by byte, so letters of several bytes are not converted as such.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A missing object, or one without a Button, is passed over and stays without a handler.
void wire(const engine::Ref<engine::GameObject>& o, std::function<void()> f) {
    if (engine::GameObject* go = o.get())
        if (auto* b = go->getComponent<engine::Button>()) b->onClick.connect(std::move(f));
}

} // namespace

bool InRunProgress::SpawningLetters() {
    return DailyWordSeam::seam().SpawningLetters();
}

std::array<std::string, 3> InRunProgress::MissionRows() {
    std::array<std::string, 3> rows;
    const int slots[3] = {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC};
    for (int i = 0; i < 3; ++i) {
        const Mission* m = Mission::At(slots[i]);
        // An empty slot leaves its string empty, so the other rows keep their places.
        if (!m) continue;
        rows[i] = m->Description();
        if (m->IsComplete()) rows[i] += "  (done)";
    }
    return rows;
}

void MenuPause::Start() {
    wire(ResumeButton, [this] { BackButtonOnClick(); });
    wire(HomeButton, [this] { MainMenuButtonOnClick(); });
    wire(SettingsButton, [this] { SettingsButtonOnClick(); });
    // These are the laid-out positions. Update computes each lift from them, not from the current
    // place, so repeated banners do not push the buttons ever higher.
    if (ResumeObject) origResumePos = ResumeObject->transform()->localPosition();
    if (HomeObject) origHomePos = HomeObject->transform()->localPosition();
    if (SettingsObject) origSettingsButtonPos = SettingsObject->transform()->localPosition();
    if (AdLabel) AdLabelStart = AdLabel->transform()->localPosition();
}

// The progression screens are built after the in-run menus: their panel is asked for at the first showing,
// with the window on screen (widgets made under a hidden parent would not wake).
void MenuPause::BuildMissions() {
    if (m_missionsAsked) return;
    engine::GameObject* window = missionPanel.get();
    if (!window || !window->activeInHierarchy()) return;
    // Set only once the window is active, so a call made too early is repeated at the next
    // showing. After that the panel is asked for just once, even if none comes back, and the text
    // rows stay in use.
    m_missionsAsked = true;
    engine::GameObject* built = MissionPanelSeam::seam().BuildMissionPanel(window->transform());
    if (!built) return;
    missions = built;
    // The panel takes the rows' place above the daily word.
    built->transform()->setLocalPosition({0, MISSIONS_Y, 0});
    built->transform()->setLocalScale(engine::Vec3(MISSIONS_SCALE));
    // The panel brings its own set line in place of the title.
    if (engine::Transform* title = window->transform()->find("MissionsTitle"))
        title->gameObject()->setActive(false);
    // The parent is hidden rather than the label, so whatever else belongs to the row goes with
    // it.
    for (const LabelRef& row : missionRows)
        if (engine::Label* l = row.get())
            if (engine::Transform* parent = l->transform()->parent()) parent->gameObject()->setActive(false);
}

void MenuPause::Show() {
    IMenu::Show();
    engine::Analytics::instance().setCurrentScreen("Pause", "MenuPause");
    // The tutorial run cannot be abandoned.
    setActive(HomeButton, SaveData::CompletedTutorial());
    TempData::GameState = GameState::Pause;
    // Sound and obstacles are optional here: the in-run screens are also shown over a scene without them.
    if (AudioManager* a = AudioManager::Manager) a->PauseAll();
    if (csTibbetRun* run = csTibbetRun::Instance) run->PauseObstacleAudio(true);
    // Has to follow IMenu::Show, as BuildMissions gives up while the window is not active.
    BuildMissions();
    if (missions) {
        MissionPanelSeam::seam().ShowMissionPanel(missions.get());
    } else {
        const std::array<std::string, 3> rows = InRunProgress::get().MissionRows();
        for (size_t i = 0; i < rows.size(); ++i)
            setText(missionRows[i], rows[i]);
    }
    // With letters in play the word and its progress are shown; otherwise the completed sign takes
    // their place.
    if (InRunProgress::get().SpawningLetters()) {
        setActive(wordComplete, false);
        if (wordBack) wordBack->gameObject()->setActive(true);
        ConstructWord();
        PositionWOD();
    } else {
        setActive(wordComplete, true);
        if (wordBack) wordBack->gameObject()->setActive(false);
        if (wordFront) wordFront->gameObject()->setActive(false);
    }
}

// Writes the whole word behind and its collected beginning in front: for "crown" with 2 letters,
// "CROWN" and "CR". Show calls PositionWOD next, which sets the front text again from
// CurrentProgress.
void MenuPause::ConstructWord() {
    InRunProgress& panels = InRunProgress::get();
    const std::string word = upper(panels.CurrentWord());
    setText(wordBack, word);
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size;
    // the min below then caps it at the word's length.
    const size_t n = static_cast<size_t>(std::max(0, panels.LettersCollected()));
    setText(wordFront, word.substr(0, std::min(n, word.size())));
}

void MenuPause::PositionWOD() {
    InRunProgress& panels = InRunProgress::get();
    setText(wordBack, upper(panels.CurrentWord()));
    setText(wordFront, upper(panels.CurrentProgress()));
    if (wordFront && wordBack) {
        wordFront->gameObject()->setActive(true);
        // The front label lies exactly on the back one, so the collected letters cover their
        // counterparts.
        wordFront->transform()->setLocalPosition(wordBack->transform()->localPosition());
    }
}

// With the extra popup open, back closes only that popup and the pause stays. Otherwise the screen
// is popped and the countdown to the resumed run starts.
void MenuPause::BackButtonOnClick() {
    NMenuManager* m = NMenuManager::Manager;
    if (m && !m->morePopupOpen) {
        m->PopMenu();
        m->SetPlayResumeCountdown();
    } else if (m) {
        setActive(notEnoughCoinsMenu, false);
        m->morePopupOpen = false;
    }
    // Show paused all the sounds, so the shield's is started again if invincibility time is left.
    if (TempData::InvincibilityTimeRemaining > 0) GameAudioController::PlayShield();
}

void MenuPause::MainMenuButtonOnClick() {
    Hide();
    // Going home keeps the run's coins (saved at once) but counts nothing else of the run.
    Wallet::BankRun(TempData::CoinsCollectedOnRun, [] {});
    // Comes after BankRun, which is handed the run's coin count from TempData.
    TempData::ResetData();
    if (GamePlayer* p = GamePlayer::m_GamePlayer; TIBBET_CHECK(p, "the pause screen has no player"))
        p->KillPlayer(true, nullptr, false);
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the pause screen has no menu manager")) {
        m->EndGame();
        m->DisplayMainMenu();
    }
}

void MenuPause::SettingsButtonOnClick() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "the pause screen has no menu manager"))
        m->DisplaySettingsMenu();
}

// Waits for the end of the frame, then acts as the back button does, including its popup case.
engine::Routine MenuPause::HideMe() {
    co_await engine::endOfFrame();
    BackButtonOnClick();
}

void MenuPause::Update() {
    const bool bannerUp = IsPanelShowing() && InRunAds::get().BannerShowing();
    if (!bannerUp) {
        // Forgetting the targets makes the next banner work them out anew, with its own height.
        assignedPos = false;
        return;
    }
    const float h = csTibbetRun::PaddedBannerHeight();
    if (!assignedPos) {
        if (Banner) {
            Banner->gameObject()->setActive(true);
            Banner->setSize({csTibbetRun::PaddedBannerWidth(), h});
        }
        setActive(AdLabel, true);
        AdLabelEnd = AdLabelStart + engine::Vec3{0, h, 0};
        ResumeEnd = origResumePos + engine::Vec3{0, h / 100.0f, 0};
        HomeEnd = origHomePos + engine::Vec3{0, h / 100.0f, 0};
        SettingsEnd = origSettingsButtonPos + engine::Vec3{0, h / 100.0f, 0};
        assignedPos = true;
    }
    // Changes only y and keeps x and z. The targets are applied in every frame of the banner, but
    // once an object stands at its height the comparison is equal and nothing is written.
    auto place = [](const ObjectRef& o, float y) {
        if (engine::GameObject* go = o.get()) {
            engine::Vec3 p = go->transform()->localPosition();
            if (p.y != y) go->transform()->setLocalPosition({p.x, y, p.z});
        }
    };
    place(AdLabel, AdLabelEnd.y);
    place(HomeObject, HomeEnd.y);
    place(SettingsObject, SettingsEnd.y);
    place(ResumeObject, ResumeEnd.y);
}
