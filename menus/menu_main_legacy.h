// The older pieces the game keeps but does not open: MenuMain, a main menu in which the player picks the
// girl or the boy runner by tapping a model (the manager never pushes it); MenuHeaderChange, which switches
// a scrolling list's section headers by the list's position; and three tables of English texts.
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"

#include <string_view>

namespace engine {
class Button;
class GameObject;
class Transform;
class TweenScale;
} // namespace engine

class BMXCharaceBikeManager;

class MenuMain final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuMain";
    static constexpr int GIRL = 4;
    static constexpr int BOY = 0;

    bool shown = false;
    engine::Ref<engine::TweenScale> wobbleTween;
    engine::Ref<engine::Button> TapToPlayLeft, TapToPlayRight, Title, Settings;
    engine::Ref<engine::GameObject> TapToPlayObject, TitleObject, SettingsObject;
    bool createdCharacter = false;
    engine::Ref<engine::GameObject> m_GirlObject, m_BoyObject;
    engine::Ref<engine::Transform> GirlTransform, BoyTransform;
    engine::Ref<BMXCharaceBikeManager> CharacterBikeManager;
    engine::Ref<engine::GameObject> exitHouseAdTop, exitHouseAdBottom;
    bool movingButtons = false;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void TapToPlayRightOnClick() { TapToPlayOnClick(true); }
    void TapToPlayLeftOnClick() { TapToPlayOnClick(false); }
    void TapToPlayOnClick(bool isGirl);
    void OnLogoClick();
    void SettingsButtonOnClick();
    engine::Routine MoveBottomButtons(engine::Vec3 pos);

    void Start() override;

private:
    void MakeModels();
    void SlideIn();
    void SlideOut(std::function<void()> then);
    engine::Routine PlayRoutine(engine::Ref<engine::GameObject> picked);
};

class MenuHeaderChange final : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MenuHeaderChange";
    engine::Ref<engine::GameObject> content, secondHeader, thirdHeader;
    float threshold1 = 0, threshold2 = 0; // pixels of an 800-pixel-high screen, scaled when the scene starts
    float screenRes = 0, screenHeight = 0, sw = 0, sh = 0;

    void Start() override;
    void CheckYPosition();
    void CheckYPositionIAP();
};

struct CloudManagerTextValues {
    static constexpr std::string_view RestoreFromCloud = "Restore From Cloud";
    static constexpr std::string_view CloudSaveAvailable = "Cloud Save Available";
    static constexpr std::string_view CloudOutOfSynch = "Cloud Out Of Synch";
    static constexpr std::string_view WouldYouLikeToUseCloud = "Would You Like To Use Cloud Save Data?";
};

struct RatingsTextValues {
    static constexpr std::string_view RateThisApp = "Rate This App";
    static constexpr std::string_view AreYouEnjoyingThisApp = "Are You Enjoying This App?";
    static constexpr std::string_view WouldYouLikeToRateThisApp = "Would You Like To Rate This App?";
};

struct InterstitialsTextValues {
    static constexpr std::string_view VideoAdvert = "Video Advert";
    static constexpr std::string_view NoContentAvailable = "No Content Available";
    static constexpr std::string_view AnErrorHasOccurred = "An Error Has Occurred";
};
