// MenuDoubleCoins: the pop-up that makes every normal coin count twice for a watched rewarded video and
// then hands over to the death screen. MenuFreeGemsInfoPanel: the panel that gives five gems once per
// install. Nothing in the game opens either yet (NMenuManager::DisplayDoubleCoinsMenu would push the
// first).
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Label;
class Transform;
} // namespace engine

class MenuDoubleCoins final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuDoubleCoins";

    float TIME_ALLOWED = 0, timeInCountdown = 0; // kept for the scene; nothing reads them
    engine::Ref<engine::Label> GemsCostTextFront, GemsCostTextFront2, GemsCostTextBack;
    engine::Ref<engine::GameObject> ScaleParent;
    engine::Ref<engine::Button> ButtonWatchVid;
    bool m_Showing = false;
    bool m_Paused = false;
    float gemPrice = 0;
    static inline bool InResMenu = false;
    bool watchingVideo = false;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void WatchVidPressed();
    void VideoWatched();
    void VideoFailed();
    void BackButtonOnClick();
    engine::Routine WaitOnGemsPurchased();

    void Start() override;
    static MenuDoubleCoins* Build(engine::Transform* parent);
    static void ResetStatics() { InResMenu = false; }

private:
    engine::Routine AutoDisableWatchVideo();
    engine::Routine AnimatedHide(std::function<void()> finishAction);
};

class MenuFreeGemsInfoPanel final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuFreeGemsInfoPanel";

    engine::Ref<engine::GameObject> ScaleParent;
    engine::Ref<engine::Button> ButtonGetFreeGems;

    void Show() override;
    void ButtonGetFreeGemsOnClick();
    void BackButtonOnClick() { ButtonGetFreeGemsOnClick(); }

    void Start() override;
    static MenuFreeGemsInfoPanel* Build(engine::Transform* parent);
};
