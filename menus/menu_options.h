// MenuOptions: the settings screen, pushed from the main menu and the pause menu. One sound switch mutes
// or unmutes the music, the effects and the obstacles' loops together; links to the terms and privacy
// pages and a feedback mail; the consent button for the players it concerns; the version line.
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class Label;
} // namespace engine

struct MenuScene;

class MenuOptions final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuOptions";

    engine::Ref<engine::GameObject> ConsentBtnHolder;
    engine::Ref<engine::Button> CloseButton, TermsBtn, PrivacyBtn, ConsentBtn, SoundToggleOn, SoundToggleOff;
    engine::Ref<engine::Button> EmailBtn; // bound to EmailClick by the builder
    engine::Ref<engine::GameObject> SoundOnGO, SoundOffGO;
    engine::Ref<engine::Label> versionText;
    // The window that scales in.
    engine::Ref<engine::GameObject> window;

    void Show() override;
    void OnBackButtonPressed() override { CloseButtonOnClick(); }
    void StartCameraTransition() override;

    void CloseButtonOnClick();
    // true mutes, false unmutes.
    void SoundToggle(bool toggle);
    void TermsClick();
    void PrivacyClick();
    void ConsentClick();
    void EmailClick();
    void OnMusicSliderChanged(float val);
    static std::string MyEscapeURL(std::string_view url);
    // The feedback mail's URL.
    static std::string FeedbackMailURL();

    void Start() override;
    void Update() override { UpdateBannerPlaceholder(); }

private:
    void Setup();
    bool m_setUp = false;
};

MenuOptions* BuildOptionsMenu(const MenuScene& scene);
