#include "platform/platform_screens.h"

#include "platform/age_verification.h"
#include "platform/consent_form.h"
#include "platform/house_ad_screens.h"
#include "platform/platform_ads.h"
#include "platform/video_reward_helper.h"

#include "menus/in_run/menu_death.h"
#include "menus/menu_manager.h"
#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
namespace S = MenuStyle;

engine::Label* Body(std::string_view name, engine::Transform* parent, std::string_view text, Vec2 size,
                    float y, float fontSize = 26) {
    engine::Label* label = S::Text(name, parent, text, size, fontSize, S::Ink);
    label->setWordWrap(true);
    label->transform()->setLocalPosition({0, y, 0});
    return label;
}

engine::Button* Place(engine::Button* button, float x, float y) {
    button->transform()->setLocalPosition({x, y, 0});
    return button;
}

// A full-screen page: a dimming layer first, then what stands on it. The dimming's alpha must not fade the
// page's own widgets, so the two are siblings.
engine::Widget* Page(std::string_view name, engine::Transform* parent, const engine::Color& dim) {
    engine::Widget* page = S::ScreenRoot(name, parent);
    page->setSize({4000, 4000});
    S::DimBackground("Dim", page->transform(), dim);
    return page;
}

// Draws the slider: a track, a fill up to the value and a round handle that follows it.
void DressSlider(engine::Slider* slider, Vec2 size) {
    engine::Transform* t = slider->transform();
    engine::Widget* track = S::Icon("Track", t, "rounded", {size.x, 18}, S::Navy);
    S::Image(track, "rounded", S::Navy, true);
    engine::Widget* fill = S::Icon("Fill", t, "rounded", {0, 18}, S::Orange);
    S::Image(fill, "rounded", S::Orange, true);
    fill->setAnchor(engine::Anchor::Left);
    fill->setPivot({0.0f, 0.5f});
    engine::Widget* handle = S::Icon("Handle", t, "circle", {56, 56}, S::White);
    handle->setDepth(2);
    const engine::Ref<engine::Widget> fillRef(fill), handleRef(handle);
    auto place = [slider, fillRef, handleRef, width = size.x](float) {
        const float x = slider->normalizedValue() * width;
        if (engine::Widget* f = fillRef.get()) f->setSize({x, 18});
        if (engine::Widget* h = handleRef.get()) h->transform()->setLocalPosition({x - width * 0.5f, 0, 0});
    };
    slider->onValueChanged.connect(place);
    place(0);
}

} // namespace

ZXConsentForm* BuildConsentForm(engine::Transform* canvasRoot, engine::GameObject* coinsGemsPanel) {
    engine::Widget* root = S::ScreenRoot("ZXConsentForm", canvasRoot);
    root->setDepth(40);
    ZXConsentForm* form = root->gameObject()->addComponent<ZXConsentForm>();
    engine::Widget* panel = Page("Panel", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", panel->transform(), {580, 780}, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Your Privacy", {520, 70}, 46, S::Navy)->transform()->setLocalPosition({0, 320, 0});

    // The preferences page lies under the first page and shows when the first page is hidden.
    engine::Widget* prefs = S::ScreenRoot("PreferencesPage", w);
    prefs->setSize({580, 780});
    Body("PrefsText", prefs->transform(),
         "Personalised ads use information about how you play and what you like to choose the adverts you "
         "see. Non-personalised ads are chosen only from the game you are playing and where you are. "
         "You can change your answer at any time in the options.",
         {500, 380}, 60, 25);
    engine::Button* yesPrefs = Place(S::TextButton("YesPrefsButton", prefs->transform(),
                                                   "Allow personalised ads", {480, 96}, S::Green, 32),
                                     0, -250);

    engine::Widget* first = S::Panel("Screen1", w, {580, 640}, S::Cream);
    first->transform()->setLocalPosition({0, -60, 0});
    engine::Transform* f = first->transform();
    Body("ConsentText", f,
         "We show adverts to keep Tibbet Run free. May our ad partners use data about how you play to show "
         "you "
         "adverts you may like?",
         {500, 220}, 200, 27);
    engine::Button* yes =
        Place(S::TextButton("YesButton", f, "Yes, that's fine", {480, 96}, S::Green, 34), 0, -10);
    engine::Button* no =
        Place(S::TextButton("NoButton", f, "No, thank you", {480, 96}, S::Orange, 34), 0, -125);
    engine::Button* manage =
        Place(S::TextButton("ManagePrefsButton", f, "Manage preferences", {400, 70}, S::Blue, 26), 0, -235);

    form->Panel = panel->gameObject();
    form->Screen1 = first->gameObject();
    form->YesButton = yes;
    form->NoButton = no;
    form->ManagePrefsButton = manage;
    form->YesPrefsButton = yesPrefs;
    form->coinsGemsPanel = coinsGemsPanel;
    panel->gameObject()->setActive(false);
    return form;
}

AgeVerificationManager* BuildAgeVerification(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("AgeVerificationManager", canvasRoot);
    root->setDepth(41);
    AgeVerificationManager* gate = root->gameObject()->addComponent<AgeVerificationManager>();
    engine::Widget* panel = Page("mainPanel", root->transform(), S::Blue);
    engine::Widget* window = S::Panel("Window", panel->transform(), {580, 700}, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "How old are you?", {520, 70}, 46, S::Navy)
        ->transform()
        ->setLocalPosition({0, 270, 0});
    Body("Explain", w, "Tell us your age so that we show you adverts that suit you.", {500, 90}, 190, 26);
    engine::Label* ageText = S::Text("ageText", w, "0", {300, 120}, 96, S::Orange);
    ageText->transform()->setLocalPosition({0, 70, 0});

    engine::GameObject* sliderObject = engine::GameObject::create("ageSlider", w);
    engine::Widget* sliderWidget = sliderObject->addComponent<engine::Widget>();
    sliderWidget->setSize({460, 70});
    sliderWidget->setRaycastTarget(true);
    sliderObject->transform()->setLocalPosition({0, -40, 0});
    engine::Slider* slider = sliderObject->addComponent<engine::Slider>();
    slider->setRange(0, static_cast<float>(privacy::MAX_AGE));
    DressSlider(slider, {460, 70});

    engine::Button* cont =
        Place(S::TextButton("continueBtn", w, "Continue", {400, 96}, S::Green, 38), 0, -160);
    engine::Button* terms =
        Place(S::TextButton("TOSButton", w, "Terms of Service", {250, 60}, S::Blue, 22), -135, -275);
    engine::Button* privacyBtn =
        Place(S::TextButton("PrivacyButton", w, "Privacy Policy", {250, 60}, S::Blue, 22), 135, -275);

    gate->mainPanel = panel->gameObject();
    gate->ageSlider = slider;
    gate->continueBtn = cont;
    gate->TOSButton = terms;
    gate->PrivacyButton = privacyBtn;
    gate->ageText = ageText;
    panel->gameObject()->setActive(false);
    return gate;
}

VideoRewardHelper* BuildVideoRewardHelper(engine::Transform* canvasRoot) {
    engine::Widget* root = S::ScreenRoot("VideoRewardHelper", canvasRoot);
    root->setDepth(42);
    VideoRewardHelper* helper = root->gameObject()->addComponent<VideoRewardHelper>();
    engine::Widget* box = Page("videoWatchedObject", root->transform(), S::Dim);
    engine::Widget* back = S::Panel("backPanel", box->transform(), {520, 560}, S::Cream);
    engine::Transform* b = back->transform();
    S::Icon("RewardIcon", b, "icon_coin", {150, 150})->transform()->setLocalPosition({0, 120, 0});
    engine::Label* text = S::Text("rewardText", b, "", {480, 80}, 40, S::Navy);
    text->transform()->setLocalPosition({0, -10, 0});
    engine::Button* ok =
        Place(S::TextButton("okButton", b, "Watch Again", {360, 90}, S::Green, 34, "icon_play"), 0, -130);
    engine::Label* loading = S::Text("okButtonText", b, "Video Loading.", {360, 90}, 30, S::Ink);
    loading->transform()->setLocalPosition({0, -130, 0});
    loading->gameObject()->setActive(false);
    engine::Button* close = Place(S::IconButton("closeButton", b, "icon_close", 76, S::Red), 230, 250);
    engine::Button* collect =
        Place(S::TextButton("closeButton2", b, "Collect", {300, 80}, S::Orange, 32), 0, -225);

    // The flow places the back panel 458 above the box's origin when it pays (and makes it 750 tall): the
    // origin sits that far below the middle, so the paid box stands in the middle of the screen. The box's
    // shade is large enough to cover the screen all the same.
    box->transform()->setLocalPosition({0, -458, 0});
    helper->backPanel = back;
    helper->videoWatchedObject = box->gameObject();
    helper->rewardText = text;
    helper->okButton = ok;
    helper->okButtonText = loading;
    helper->closeButton = close;
    helper->closeButton2 = collect;
    box->gameObject()->setActive(false);
    return helper;
}

void BuildPlatformScreens(engine::Transform* canvasRoot, NMenuManager* manager,
                          engine::GameObject* coinsGemsPanel) {
    ZXConsentForm* form = BuildConsentForm(canvasRoot, coinsGemsPanel);
    AgeVerificationManager* gate = BuildAgeVerification(canvasRoot);
    VideoRewardHelper* flow = BuildVideoRewardHelper(canvasRoot);
    BuildHouseAdScreens(canvasRoot, manager);
    if (MenuDeath* death = manager ? dynamic_cast<MenuDeath*>(manager->m_MenuDeath.get()) : nullptr) {
        // The reward flow shows its own box after the death screen's coin videos: that box is the notice
        // the screen's back key closes, and the screen keeps no second one.
        engine::GameObject* own = death->videoWatchedObject.get();
        if (own && own != flow->videoWatchedObject.get()) engine::destroy(own);
        death->videoWatchedObject = flow->videoWatchedObject;
    }
    // The menus', the in-run screens' and the run controller's answers about the ads, for as long as the
    // scene lives.
    engine::GameObject::create("PlatformAds")->addComponent<PlatformAds>();
    if (manager) {
        manager->m_ConsentForm = form;
        manager->m_ageVerification = gate;
    }
}
