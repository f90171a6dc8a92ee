// IMenu: the base of every screen. A screen is a component on the object that holds its root panel
// (`Panel`); the menu manager shows and hides it as the menu stack says, routes the back key to the top
// one and keeps the coins-and-gems bar, the banner, the music and its low-pass filter as the screen's
// flags ask. Every showing, also when a pop uncovers the screen, runs the whole Show again.
//
// A screen of its own: derive, set the flags, override what it needs (each override calls the base Show
// and Hide), bind its buttons with BindButton (presses are ignored while the screen animates), build it in
// a builder function and hand it to the manager (NMenuManager::SetScreen or the manager's field).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Widget;
} // namespace engine

class MenuTopBar;

class IMenu : public engine::Component {
public:
    static constexpr float TWEEN_POSITION_TIME = 0.3f;
    static constexpr float TWEEN_SCALE_TIME = 0.25f;
    // Added to a widget's resting local position for where it slides from or to.
    static inline const engine::Vec3 RightOffset{200, 0, 1};
    static inline const engine::Vec3 LeftOffset{-200, 0, 1};
    static inline const engine::Vec3 UpOffset{0, 300, 1};
    static inline const engine::Vec3 DownOffset{0, -600, 1};

    engine::Ref<MenuTopBar> topBar;
    bool showTopBar = false;
    bool showPlusButtons = true;
    bool showBanner = false;
    bool RequiresAudioFilter = false;
    bool ShouldPlayMusic = true;
    bool RequiresShadowBackground = false; // kept for the scene; nothing reads it
    int IPadCurrentCoinsOffset = 0;        // kept for the scene; nothing reads it
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> AdLabel;
    engine::Ref<engine::Widget> Banner;
    engine::RoutineHandle adPause;

    // In slot order.
    virtual void Show();
    virtual void ResetTopBar();
    virtual void GemClick() {}
    virtual void CoinClick() {}
    virtual void Hide();
    virtual void OnBackButtonPressed();
    virtual void StartCameraTransition() {}

    engine::Routine AdPause();
    bool IsPanelShowing() const;

    // True while a slide or scale this screen started runs: its bound buttons ignore presses.
    bool IsAnimating() const { return m_Animating; }
    // Binds a button's click to a handler that is skipped while the screen animates.
    void BindButton(engine::Button* button, std::function<void()> handler);
    // Binds a click that runs even while the screen animates.
    void BindButtonAlways(engine::Button* button, std::function<void()> handler);
    // Marks the screen as animating for `seconds` (real time), then runs `then` (may be empty).
    void AnimateFor(float seconds, std::function<void()> then = {});

    // The banner placeholder step, for screens that keep clear of the ad banner; call it from Update. While
    // the screen shows with the banner it also holds the rows kept above the banner BannerLift() over
    // their resting places (a row that is sliding is left to its slide); without the banner it moves none.
    void UpdateBannerPlaceholder();
    // A row at the foot of the screen that the banner would cover; its resting place is where it stands now.
    void KeepAboveBanner(engine::GameObject* row);
    // Holds the kept rows BannerLift() over their resting places, but for those sliding; for screens with a
    // banner step of their own, on the frames the banner shows.
    void HoldRowsAboveBanner();
    // How far the rows kept above the banner stand up: the banner and the ad label over it; 0 without one.
    float BannerLift() const;
    // A resting place, lifted while the banner shows: where slides of a kept row start and end.
    engine::Vec3 BannerRest(const engine::Vec3& rest) const {
        return rest + engine::Vec3(0, BannerLift(), 0);
    }
    // Records AdLabel's resting place; call once the screen's widgets stand.
    void RecordAdLabelStart();

protected:
    bool m_Animating = false;
    bool assignedPos = false;
    engine::Vec3 AdLabelStart{0.0f};
    engine::Vec3 AdLabelEnd{0.0f};
    std::vector<engine::ScopedConnection> m_buttonConnections;
    struct FootRow {
        engine::Ref<engine::GameObject> row;
        engine::Vec3 rest;
    };
    std::vector<FootRow> m_footRows;

private:
    engine::Routine animateRoutine(float seconds, std::function<void()> then);
    engine::RoutineHandle m_animation;
};
