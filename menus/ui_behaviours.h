// Small behaviours a screen's objects may carry: a touch-dragged horizontal pager (ZXScrollPage), button
// helpers, colour and alpha effects, a multiplier-text pulse and layout fixers. Nothing in the game makes
// them; each works from its fields and the engine's callbacks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/tweener.h"

#include <string>
#include <vector>

namespace engine {
// Names alone are enough here, because the header holds these types only by Ref or pointer and
// never looks inside them. An inline body that uses a member of one needs that type's own header.
class BoxCollider;
class Button;
class GameObject;
class GridLayout;
class Label;
class ParticleSystem;
class SpriteImage;
class Transform;
class Widget;
} // namespace engine

class ZXScrollPage : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXScrollPage";

    std::vector<engine::Ref<engine::Transform>> selectableObjects;
    engine::Ref<engine::BoxCollider> draggableRegion;
    bool EnableScroll = true;
    float swipeResistance = 50;
    float objSpacing = 2.8f;
    bool hasStarted = false;
    float distanceToScroll = 0.1f;
    float timeToScroll = 1;
    bool touchActive = false, touchAccepted = false, touchHasScrolled = false;
    float previousLayerXPos = 0;
    engine::Vec3 previousTouchPosition{0.0f}, touchOrigin{0.0f};
    float targetXPosition = 0, animationOriginXPosition = 0;
    double animationTime = 0.5, animateTimePlayed = 0;
    int previousClosestObj = 0;
    double touchTimeBegun = 0;
    bool autoScrollActive = false;
    float lastSwipeSpeed = 0;
    float speedBeforeSnap = 0.02f;
    float maxOverScroll = 2;
    float minManualScrollPoint = 0, maxManualScrollPoint = 0, minScrollPoint = 0, maxScrollPoint = 0;
    float onEnableTime = 0;
    // Listeners get the object and its index together, so they need no lookup in
    // selectableObjects.
    engine::OwnedSignal<ZXScrollPage, engine::Transform*, int> nearestObjectChanged;
    engine::OwnedSignal<ZXScrollPage, engine::Transform*, int> objectSelected;

    void MoveToIndex(int index, bool animated);
    // The signal is emitted inside the virtual, so an override that does not call this version
    // leaves nearestObjectChanged silent for that call.
    virtual void NearestObjectChanged(engine::Transform* trans, int index) {
        nearestObjectChanged.emit(trans, index);
    }
    // As with NearestObjectChanged, an override has to call this version for objectSelected to
    // reach its listeners.
    virtual void ObjectSelected(engine::Transform* trans, int index) { objectSelected.emit(trans, index); }

    // The per-frame steps, by a screen point (pixels) of the first touch.
    void TouchUpdateAtPosition(engine::Vec2 pos);
    void TouchUp();
    void EndAutoScroll();
    // This and the bounds check are const: they answer a question and leave the pager's own fields
    // as they were, so they may be called at any point of a touch.
    int FindClosestObjectIndex() const;
    bool CheckTouchIsWithinBounds(engine::Vec2 pos) const;

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Layout();
    float layerX() const;
    void setLayerX(float x);
    engine::Vec3 worldPoint(engine::Vec2 screen) const;
};

// Swaps its sprite to `pressName` while pressed (when it may), and clicks with the standard UI sound.
class ZXSpriteButton : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXSpriteButton";
    std::string pressName, normName;
    bool canPress = true;
    // The button passes itself along, so one handler can serve several buttons and still tell
    // which was clicked.
    engine::OwnedSignal<ZXSpriteButton, ZXSpriteButton*> OnClick;
    void AddExtraOnClickEvent();
    // Emits whatever canPress holds; the flag is not looked at on this path.
    void OnClickEventHandled() { OnClick.emit(this); }
    // EnablePress and DisablePress change only the flag. The sprite and the connections are not
    // touched here, so a swap already made stays until other code undoes it.
    void EnablePress() { canPress = true; }
    void DisablePress() { canPress = false; }
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::SpriteImage> m_sprite;
    engine::Ref<engine::Button> m_button;
    // Each subscription has its own slot, so one can be dropped or replaced without disturbing the
    // others.
    engine::ScopedConnection m_press, m_release, m_click, m_extra;
};

// A base to derive from: MouseDown does nothing here and ignores the name, so a subclass that does
// not override it simply lets presses pass.
class ZXButtonHandler : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXButtonHandler";
    virtual void MouseDown(const std::string& /*buttonName*/) {}
};

// A click goes from OnClick to the virtual OnTouchUpInside and from there to the signal.
// Overriding OnTouchUpInside therefore changes what both a click and a direct call do, and the
// override must call the base if listeners are still to hear of it.
class ButtonEventHandler : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ButtonEventHandler";
    engine::OwnedSignal<ButtonEventHandler, ButtonEventHandler*> onTouchUpInside;
    void OnClick() { OnTouchUpInside(); }
    virtual void OnTouchUpInside() { onTouchUpInside.emit(this); }
};

class ButtonFlash : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ButtonFlash";
    engine::Ref<engine::Widget> myImage;
    engine::Color flashColour{0, 0, 0, 1};
    float flashSpeed = 2.5f;
    void OnEnable() override;
    void Update() override;

private:
    engine::Color m_start{1, 1, 1, 1};
    bool m_took = false;
};

class ButtonSoundController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ButtonSoundController";
    // The numbers are written out, so a value saved as a number keeps its meaning when the names
    // are reordered. A new type needs a new number.
    enum class BUTTON_TYPE { STANDARD_BUTTON = 0, BACK_BUTTON = 1, NONE = 2 };
    BUTTON_TYPE ButtonType = BUTTON_TYPE::STANDARD_BUTTON;
    engine::Ref<engine::Button> uiItem;
    void OnEnable() override;
    // With the connection gone, a click on uiItem no longer reaches this component while it is
    // disabled. Hearing clicks again depends on OnEnable connecting anew.
    void OnDisable() override { m_click.disconnect(); }

private:
    engine::ScopedConnection m_click;
};

class CloseBtn : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CloseBtn";
    engine::Ref<engine::Button> close;
    bool showBannerAfterClose = true; // kept for the scene; nothing reads it
    void Start() override;

private:
    engine::ScopedConnection m_click;
};

class BTNTEST : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BTNTEST";
    std::string msg;
    void OnClickTest() {}
};

class BackGroundScaleScript : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "BackGroundScaleScript";
    engine::Ref<engine::Transform> bg;
    float res = 0, screenHeight = 0, screenWidth = 0;
    void Start() override;
    void OnEnable() override;
};

class FadeColour : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FadeColour";
    engine::Ref<engine::Widget> spriteToFade;
    float fadeSpeed = 2.5f;
    // The fade runs as a routine of this component, so its steps can be spread over many frames
    // without an Update.
    void Start() override { startRoutine(Fade()); }
    void OnEnable() override;

private:
    engine::Routine Fade();
    bool m_started = false;
};

class ColorChange : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ColorChange";
    std::vector<engine::Ref<engine::Widget>> sprites;
    std::vector<engine::Color> allowedColours;
    float changeDuration = 1;
    // All three begin as opaque white, so a blend between them stays white until a colour is
    // picked.
    engine::Color startColour{1, 1, 1, 1}, currectColour{1, 1, 1, 1}, targetColour{1, 1, 1, 1};
    int colourIndex = 0;
    void Start() override;

private:
    engine::Routine Cycle();
};

class TextPulse : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TextPulse";
    engine::Ref<engine::Label> textMesh;
    engine::Color pulseColor{1, 1, 1, 1};
    engine::Ref<engine::GameObject> particles;
    float pulse = 0;
    void Start() override;
    void Update() override;

private:
    engine::Color m_colour{1, 1, 1, 1};
};

// The alpha tween of a sprite or a text: a widget's own colour alpha.
class TweenSpriteAlpha final : public engine::Tweener {
public:
    static constexpr const char* TYPE_NAME = "TweenSpriteAlpha";
    // With both ends at 1, a tween whose range was never set keeps the widget opaque for its whole
    // length.
    float from = 1, to = 1;
    // Answers from the colour kept in m_colour, not from the widget, so an alpha that other code
    // writes straight to the widget is not seen here by itself.
    float alpha() const { return m_colour.a; }
    void setAlpha(float a);
    // The short form names only the alpha to reach, the long one both ends. All the numbers are
    // floats, so a mixed-up order compiles: Begin(go, 0.5f, 0, 1) means a duration of 0.5, from 0
    // to 1.
    static TweenSpriteAlpha* Begin(engine::GameObject* go, float duration, float alpha);
    static TweenSpriteAlpha* Begin(engine::GameObject* go, float duration, float alphaFrom, float alphaTo);
    void Awake() override;

protected:
    // A straight line between the ends: from 1 to 0.2 at f = 0.25 gives 1 - 0.8 * 0.25 = 0.8.
    // Nothing is clamped here, so an f beyond 1 runs past the end: 1.5 gives -0.2.
    void apply(float f) override { setAlpha(from + (to - from) * f); }

private:
    engine::Color m_colour{1, 1, 1, 1};
};

class GridFit : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GridFit";
    engine::Ref<engine::GridLayout> grid;
    engine::Ref<engine::Widget> rectTransform;
    void Update() override;

private:
    // A real size or count is never negative, so these starting values cannot equal a first
    // measurement and be taken for an unchanged grid.
    engine::Vec2 m_size{-1, -1};
    int m_count = -1;
};

// Keeps an image in its sprite's proportions where a layout stretches it: a rectangle wider (matchWidth)
// or taller than the sprite's shape by more than the tolerance asks for the width or height that fits.
class LayoutElementCorrection : public engine::LayoutElement {
public:
    static constexpr const char* TYPE_NAME = "LayoutElementCorrection";
    static constexpr float TOLERANCE = 1;
    bool matchWidth = false;
    // A width of 200 and a height of 100 give 2 with matchWidth and 0.5 without it. It is 0 until
    // a correction sets it.
    float aspectRatio = 0; // of the last correction: width / height with matchWidth, else height / width
    // Corrects once at Awake and again on every Update, because a layout can stretch the rectangle
    // at any later moment.
    void Awake() override { Correct(); }
    void Update() override { Correct(); }
    void Correct();
};

class ScaleIfBelowScreenRatio : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ScaleIfBelowScreenRatio";
    float minRatio = 0, XScale = 1, yScale = 1, zScale = 1;
    bool lastAnswer = false;
    // The ratio is tested once per enable, not per frame. A screen that changes shape while this
    // is enabled is looked at again only at the next enable or when other code calls Apply.
    void OnEnable() override { lastAnswer = Apply(); }
    bool Apply();
};
