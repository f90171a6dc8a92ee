// MenuPause: the screen over the HUD while a run is paused. It freezes the run's sounds, shows the three
// current missions and the daily word, and offers resume (with the HUD's 3-2-1 countdown), home (the
// run is abandoned, its coins banked) and the options.
#pragma once

#include "menus/menu_screens.h"

#include "engine/core/math.h"
#include "engine/core/slot.h"

#include <array>
#include <string>

namespace engine {
class Label;
}

// What the in-run screens show of the daily word and the missions (the pause menu's panels, the HUD's
// letter drop-down). The daily word and the missions panel install theirs when they exist; until then the
// word reads as complete and the rows show the missions' own descriptions.
class InRunProgress {
public:
    virtual ~InRunProgress() = default;
    static InRunProgress& get() { return engine::Slot<InRunProgress>::orDefault(); }
    // Letters are still being placed on the track (the word is not complete).
    virtual bool SpawningLetters();
    virtual std::string CurrentWord() { return {}; }
    virtual int LettersCollected() { return 0; }
    virtual std::string CurrentProgress() { return {}; }
    // The three current missions, one text each.
    virtual std::array<std::string, 3> MissionRows();
};

class MenuPause : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuPause";
    // Where the progression's missions panel sits in missionPanel, and its scale to fit above the word.
    static constexpr float MISSIONS_Y = 132.0f;
    static constexpr float MISSIONS_SCALE = 0.9f;

    using ObjectRef = engine::Ref<engine::GameObject>;
    using LabelRef = engine::Ref<engine::Label>;

    ObjectRef ResumeButton, HomeButton, SettingsButton, ResumeObject, HomeObject, SettingsObject;
    ObjectRef missionPanel, wordComplete, notEnoughCoinsMenu;
    // The rows of text shown while the progression screens give no missions panel of their own.
    std::array<LabelRef, 3> missionRows;
    // The progression screens' missions panel (rows with progress and skip buttons), built into
    // missionPanel once the scene has started; none without the progression screens.
    ObjectRef missions;
    LabelRef wordBack, wordFront;

    void Start() override;
    void Update() override;
    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }

    void BackButtonOnClick();
    void MainMenuButtonOnClick();
    void SettingsButtonOnClick();
    void ConstructWord();
    void PositionWOD();

private:
    engine::Routine HideMe();
    void BuildMissions();
    bool m_missionsAsked = false;

    engine::Vec3 origResumePos{0}, origHomePos{0}, origSettingsButtonPos{0};
    engine::Vec3 ResumeEnd{0}, HomeEnd{0}, SettingsEnd{0};
};
