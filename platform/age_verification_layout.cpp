// The age gate's layout: a window over a blue screen with the question, the age chosen, its slider, the
// continue button and the terms and privacy links.
#include "platform/age_verification.h"
#include "platform/platform_layout.h"
#include "platform/platform_screens.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
namespace S = MenuStyle;
using platform_layout::Body;
using platform_layout::DressSlider;
using platform_layout::Page;
using platform_layout::Place;

// Where the age gate's parts stand: positions from the window's centre (y up), sizes, in the 640-wide
// frame.
constexpr struct {
    float depth = 41;
    // In the 640-wide frame a width of 580 leaves 30 free on each side. The window reaches from y
    // 350 down to -350, and its contents from 305 (title top, 270 + 35) to -305 (link bottom, -275
    // - 30).
    Vec2 windowSize{580, 700};
    Vec2 title{0, 270}, titleSize{520, 70};
    float titleFont = 46;
    // The top edge, 190 + 45 = 235, meets the title's bottom edge, 270 - 35 = 235, so making
    // either box taller overlaps them.
    Vec2 explain{0, 190}, explainSize{500, 90};
    float explainFont = 26;
    Vec2 age{0, 70}, ageSize{300, 120};
    float ageFont = 96;
    Vec2 slider{0, -40}, sliderSize{460, 70};
    Vec2 cont{0, -160}, contSize{400, 96};
    float contFont = 38;
    // Half of 250 around x -135 and 135 gives -260 to -10 and 10 to 260: a gap of 20 between the
    // links and 30 to each window edge.
    Vec2 terms{-135, -275}, privacy{135, -275}, linkSize{250, 60};
    float linkFont = 22;
} kAgeGate{};

} // namespace

// Builds the gate under canvasRoot and returns it hidden. No click or slider handler is connected
// here; that is left to the component's Start, which works from the references filled in at the
// end.
AgeVerificationManager* BuildAgeVerification(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("AgeVerificationManager", canvasRoot);
    root->setDepth(kAgeGate.depth);
    AgeVerificationManager* gate = root->gameObject()->addComponent<AgeVerificationManager>();
    engine::Widget* panel = Page("mainPanel", root->transform(), S::Blue);
    engine::Widget* window = S::Panel("Window", panel->transform(), kAgeGate.windowSize, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "How old are you?", kAgeGate.titleSize, kAgeGate.titleFont, S::Navy)
        ->transform()
        ->setLocalPosition({kAgeGate.title.x, kAgeGate.title.y, 0});
    Body("Explain", w, "Tell us your age so that we show you adverts that suit you.", kAgeGate.explainSize,
         kAgeGate.explain.y, kAgeGate.explainFont);
    // The starting "0" matches the component's initial age; SliderValueChanged replaces it from
    // then on.
    engine::Label* ageText = S::Text("ageText", w, "0", kAgeGate.ageSize, kAgeGate.ageFont, S::Orange);
    ageText->transform()->setLocalPosition({kAgeGate.age.x, kAgeGate.age.y, 0});

    engine::GameObject* sliderObject = engine::GameObject::create("ageSlider", w);
    engine::Widget* sliderWidget = sliderObject->addComponent<engine::Widget>();
    sliderWidget->setSize(kAgeGate.sliderSize);
    sliderWidget->setRaycastTarget(true);
    sliderObject->transform()->setLocalPosition({kAgeGate.slider.x, kAgeGate.slider.y, 0});
    engine::Slider* slider = sliderObject->addComponent<engine::Slider>();
    // Start sets this same range again, so a different limit has to be changed in both places.
    slider->setRange(0, static_cast<float>(privacy::MAX_AGE));
    DressSlider(slider, kAgeGate.sliderSize);

    engine::Button* cont =
        Place(S::TextButton("continueBtn", w, "Continue", kAgeGate.contSize, S::Green, kAgeGate.contFont),
              kAgeGate.cont.x, kAgeGate.cont.y);
    engine::Button* terms = Place(
        S::TextButton("TOSButton", w, "Terms of Service", kAgeGate.linkSize, S::Blue, kAgeGate.linkFont),
        kAgeGate.terms.x, kAgeGate.terms.y);
    engine::Button* privacyBtn = Place(
        S::TextButton("PrivacyButton", w, "Privacy Policy", kAgeGate.linkSize, S::Blue, kAgeGate.linkFont),
        kAgeGate.privacy.x, kAgeGate.privacy.y);

    // Start connects a handler only for a reference that is set, so leaving one of these out gives
    // a control that shows but does nothing, with no error.
    gate->mainPanel = panel->gameObject();
    gate->ageSlider = slider;
    gate->continueBtn = cont;
    gate->TOSButton = terms;
    gate->PrivacyButton = privacyBtn;
    gate->ageText = ageText;
    // Only the panel is switched off. The component sits on the root above it, which stays active,
    // and Show and Hide toggle this same panel.
    panel->gameObject()->setActive(false);
    return gate;
}
