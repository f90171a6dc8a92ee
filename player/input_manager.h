// InputManager: the game scene's touch reader. It raises touch begun, moved and ended, swipe, tap and
// double tap to its subscribers, recognising swipes either by summed pixel movement of one finger
// (method 1) or by the distance in front of the camera (method 2, SwipeController).
#pragma once

#include "player/swipe.h"

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/core/slot.h"
#include "engine/input/touch.h"

#include <functional>
#include <vector>

class InputManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "InputManager";
    using TouchEventHandler = engine::OwnedSignal<InputManager, InputManager*, const engine::Touch&>;
    using TouchSwipeEventHandler = engine::OwnedSignal<InputManager, InputManager*, Swipe::SwipeDirection>;

    TouchEventHandler TouchBegin, TouchMoved, TouchEnded;
    TouchSwipeEventHandler TouchSwipe;
    TouchEventHandler TouchTap, TouchDoubleTap;

    static constexpr float DefaultXSwipeDelta = 30;
    static constexpr float DefaultYSwipeDelta = 20;
    float MinXSwipeDelta = 20;
    float MinYSwipeDelta = 20;

    static constexpr engine::SlotRef<InputManager> Instance{};

    SwipeController swipeController;
    bool useSwipeMethod1 = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void OnTouchBegin(const engine::Touch& t) { TouchBegin.emit(this, t); }
    virtual void OnTouchMoved(const engine::Touch& t) { TouchMoved.emit(this, t); }
    virtual void OnTouchEnded(const engine::Touch& t) { TouchEnded.emit(this, t); }
    virtual void OnTouchSwipe(Swipe::SwipeDirection s) { TouchSwipe.emit(this, s); }
    virtual void OnTouchTap(const engine::Touch& t) { TouchTap.emit(this, t); }
    virtual void OnTouchDoubleTap(const engine::Touch& t) { TouchDoubleTap.emit(this, t); }

    Swipe::SwipeDirection DetectSwipe(const engine::Vec2& swipePositionData) const;
    Swipe::SwipeDirection GetSwipeData();
    int SwipeDataAvailable() const { return static_cast<int>(m_SwipeQueue.size()); }
    void ClearSwipeData() { m_SwipeQueue.clear(); }
    bool HasDoubleTapped();
    void ResetTracking();

    // Thresholds for a screen of the given height: small screens scale the defaults down.
    void ApplyScreenHeight(int screenHeight);
    // Method 1's step over the given touches (the platform's list in the frame's order).
    void StepMethod1(const engine::Touch* touches, int count, float deltaTime);

private:
    engine::SlotInstall<InputManager> m_instanceSlot;
    std::vector<Swipe::SwipeDirection> m_SwipeQueue; // reserved at wake; drained each frame
    engine::Vec2 m_PositionTrack{0, 0};
    bool m_Tracking = true;
    bool m_HasDoubleTapped = false;
    float m_DoubleTapCountdown = 0;
    int m_FirstTouchIndex = 0;
};
