// The rate prompt's and the feedback dialog's layouts: a window over a dimmed screen; the prompt with its
// five stars, confirm and close buttons, the dialog with its email and "not now" buttons.
#include "platform/house_ad_screens.h"
#include "platform/rate_prompt.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

#include <string>

namespace {

using engine::Vec2;
namespace S = MenuStyle;

// Where the rate prompt's parts stand: positions from the window's centre (y up), sizes, in the 640-wide
// frame. The stars stand in a row, the first at starX, each starStep further right.
constexpr struct {
    float depth = 43;
    Vec2 windowSize{580, 560};
    Vec2 title{0, 200}, titleSize{520, 70};
    float titleFont = 42;
    Vec2 ask{0, 130}, askSize{520, 50};
    float askFont = 26;
    // The five stars stand at x = -200, -100, 0, 100 and 200, centred on the window; with another
    // step, starX must be minus twice that step to keep the row centred.
    float starX = -200.0f, starStep = 100.0f, starY = 30;
    // The tap area is 8 narrower than starStep, so neighbouring stars do not overlap, and it
    // reaches 4 beyond the picture on each side.
    Vec2 starArea{92, 92}, starSize{84, 84};
    Vec2 confirm{0, -120}, confirmSize{360, 92};
    float confirmFont = 36;
    // With a size of 76 the button spans 202 to 278 on both axes, just inside the window's corner
    // at 290, 280.
    Vec2 exit{240, 240};
    float exitSize = 76;
} kRate{};

// Where the feedback dialog's parts stand, in the same frame.
constexpr struct {
    float depth = 43;
    Vec2 windowSize{560, 440};
    Vec2 title{0, 140}, titleSize{520, 70};
    float titleFont = 38;
    Vec2 mail{0, 10}, mailSize{360, 92};
    float mailFont = 34;
    Vec2 later{0, -110}, laterSize{300, 80};
    float laterFont = 30;
} kFeedback{};

} // namespace

// Builds the prompt under the canvas and returns its component. The parts are children of the
// window, so their positions count from its centre; the component sits on the root, so hiding it
// takes the dimmed background along.
Rate1* BuildRatePrompt(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("Rate1", canvasRoot);
    root->setDepth(kRate.depth);
    S::DimBackground("Dim", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", root->transform(), kRate.windowSize, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Enjoying Tibbet Run?", kRate.titleSize, kRate.titleFont, S::Navy)
        ->transform()
        ->setLocalPosition({kRate.title.x, kRate.title.y, 0});
    S::Text("Ask", w, "Tap a star to rate the game", kRate.askSize, kRate.askFont, S::Ink)
        ->transform()
        ->setLocalPosition({kRate.ask.x, kRate.ask.y, 0});

    auto* rate = root->gameObject()->addComponent<Rate1>();
    // Written out in star order, because the header declares these members from five down to one.
    // Entry i must belong to star i + 1, as Bind ties each member to its own star count.
    engine::Ref<engine::Button>* buttons[5] = {&rate->Stars1Btn, &rate->Stars2Btn, &rate->Stars3Btn,
                                               &rate->Stars4Btn, &rate->Stars5Btn};
    for (int i = 0; i < 5; ++i) {
        const float x = kRate.starX + kRate.starStep * static_cast<float>(i);
        engine::Widget* area =
            engine::createWidget("Stars" + std::to_string(i + 1) + "Btn", w, kRate.starArea);
        area->transform()->setLocalPosition({x, kRate.starY, 0});
        area->setRaycastTarget(true);
        // The grey star stays on all the time; ChooseStars switches only the gold one in front of
        // it.
        S::Icon("Empty", area->transform(), "star", kRate.starSize, {0.82f, 0.80f, 0.76f, 1});
        engine::Widget* lit = S::Icon("Lit", area->transform(), "star", kRate.starSize, S::Gold);
        lit->setDepth(1);
        lit->gameObject()->setActive(false);
        *buttons[i] = area->gameObject()->addComponent<engine::Button>();
        // ChooseStars lights the entries below the chosen count, so index 0 must be the leftmost
        // star.
        rate->Stars[static_cast<size_t>(i)] = lit->gameObject();
    }
    engine::Button* confirm =
        S::TextButton("ConfirmBtn", w, "Confirm", kRate.confirmSize, S::Green, kRate.confirmFont);
    confirm->transform()->setLocalPosition({kRate.confirm.x, kRate.confirm.y, 0});
    engine::Button* exit = S::IconButton("exitBtn", w, "icon_close", kRate.exitSize, S::Red);
    exit->transform()->setLocalPosition({kRate.exit.x, kRate.exit.y, 0});
    // The button references must be set before the prompt is first shown: Bind does its work once
    // and passes over a null one for good.
    rate->ConfirmBtn = confirm;
    rate->exitBtn = exit;
    // Confirm is left switched on here; Show hides it at each opening.
    root->gameObject()->setActive(false);
    return rate;
}

Rate2* BuildRate2(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("Rate2", canvasRoot);
    root->setDepth(kFeedback.depth);
    S::DimBackground("Dim", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", root->transform(), kFeedback.windowSize, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Tell us what you think", kFeedback.titleSize, kFeedback.titleFont, S::Navy)
        ->transform()
        ->setLocalPosition({kFeedback.title.x, kFeedback.title.y, 0});
    engine::Button* mail = S::TextButton("EmailUsBtn", w, "Email us", kFeedback.mailSize, S::Blue,
                                         kFeedback.mailFont, "icon_mail");
    mail->transform()->setLocalPosition({kFeedback.mail.x, kFeedback.mail.y, 0});
    engine::Button* later =
        S::TextButton("NotNowBtn", w, "Not now", kFeedback.laterSize, S::Orange, kFeedback.laterFont);
    later->transform()->setLocalPosition({kFeedback.later.x, kFeedback.later.y, 0});
    auto* rate = root->gameObject()->addComponent<Rate2>();
    rate->EmailUsBtn = mail;
    rate->NotNowBtn = later;
    // Rate2 has no Show of its own: whoever opens it has to activate this object, and its Start
    // connects the two buttons.
    root->gameObject()->setActive(false);
    return rate;
}
