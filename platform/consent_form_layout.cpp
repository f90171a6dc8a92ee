// The consent form's layout: a window over a dimmed screen with its title, the first page (the question
// and the yes, no and manage buttons) and the preferences page under it.
#include "platform/consent_form.h"
#include "platform/platform_layout.h"
#include "platform/platform_screens.h"

#include "menus/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;
namespace S = MenuStyle;
using platform_layout::Body;
using platform_layout::Page;
using platform_layout::Place;

// Where the form's parts stand: positions from the window's or the page's centre (y up), sizes, in the
// 640-wide frame.
constexpr struct {
    float depth = 40;
    Vec2 windowSize{580, 780};
    // The title spans y 285 to 355 in a window whose top edge is at 390. The first page's top edge
    // is at -60 + 320 = 260, so the title stays visible over both pages.
    Vec2 title{0, 320}, titleSize{520, 70};
    float titleFont = 46;
    // These must fit behind the first page, which hides them: the text spans y -130 to 250 and the
    // button -298 to -202, inside the page's -380 to 260.
    Vec2 prefsText{0, 60}, prefsTextSize{500, 380};
    float prefsTextFont = 25;
    Vec2 yesPrefs{0, -250}, yesPrefsSize{480, 96};
    float yesPrefsFont = 32;
    // The page's own parts are placed from its centre, so they move with it: yes at y -10 stands
    // at -70 in the window.
    Vec2 first{0, -60}, firstSize{580, 640};
    Vec2 text{0, 200}, textSize{500, 220};
    float textFont = 27;
    // The two answers are 115 apart and 96 high, which leaves a gap of 19.
    Vec2 yes{0, -10}, no{0, -125}, answerSize{480, 96};
    float answerFont = 34;
    Vec2 manage{0, -235}, manageSize{400, 70};
    float manageFont = 26;
} kConsent{};

} // namespace

// Nests root, dimmed panel, window and the two pages, then hands the parts to the form. The form
// sits on the root and not on the panel: the panel is switched off while closed, and the form's
// Update has to run then to decide when to open.
ZXConsentForm* BuildConsentForm(engine::Transform* canvasRoot, engine::GameObject* coinsGemsPanel) {
    engine::Widget* root = S::ScreenRoot("ZXConsentForm", canvasRoot);
    root->setDepth(kConsent.depth);
    ZXConsentForm* form = root->gameObject()->addComponent<ZXConsentForm>();
    engine::Widget* panel = Page("Panel", root->transform(), S::Dim);
    engine::Widget* window = S::Panel("Window", panel->transform(), kConsent.windowSize, S::Cream);
    engine::Transform* w = window->transform();
    S::Text("Title", w, "Your Privacy", kConsent.titleSize, kConsent.titleFont, S::Navy)
        ->transform()
        ->setLocalPosition({kConsent.title.x, kConsent.title.y, 0});

    // The preferences page lies under the first page and shows when the first page is hidden.
    engine::Widget* prefs = S::ScreenRoot("PreferencesPage", w);
    prefs->setSize(kConsent.windowSize);
    Body("PrefsText", prefs->transform(),
         "Personalised ads use information about how you play and what you like to choose the adverts you "
         "see. Non-personalised ads are chosen only from the game you are playing and where you are. "
         "You can change your answer at any time in the options.",
         kConsent.prefsTextSize, kConsent.prefsText.y, kConsent.prefsTextFont);
    engine::Button* yesPrefs =
        Place(S::TextButton("YesPrefsButton", prefs->transform(), "Allow personalised ads",
                            kConsent.yesPrefsSize, S::Green, kConsent.yesPrefsFont),
              kConsent.yesPrefs.x, kConsent.yesPrefs.y);

    // Made after its sibling, the preferences page, so that it covers it. Swapping the two would
    // put the preferences on top.
    engine::Widget* first = S::Panel("Screen1", w, kConsent.firstSize, S::Cream);
    first->transform()->setLocalPosition({kConsent.first.x, kConsent.first.y, 0});
    engine::Transform* f = first->transform();
    Body("ConsentText", f,
         "We show adverts to keep Tibbet Run free. May our ad partners use data about how you play to show "
         "you "
         "adverts you may like?",
         kConsent.textSize, kConsent.text.y, kConsent.textFont);
    engine::Button* yes = Place(
        S::TextButton("YesButton", f, "Yes, that's fine", kConsent.answerSize, S::Green, kConsent.answerFont),
        kConsent.yes.x, kConsent.yes.y);
    engine::Button* no = Place(
        S::TextButton("NoButton", f, "No, thank you", kConsent.answerSize, S::Orange, kConsent.answerFont),
        kConsent.no.x, kConsent.no.y);
    engine::Button* manage = Place(S::TextButton("ManagePrefsButton", f, "Manage preferences",
                                                 kConsent.manageSize, S::Blue, kConsent.manageFont),
                                   kConsent.manage.x, kConsent.manage.y);

    // Start connects the buttons through these references and skips a null one silently, so a
    // button left out here would show but do nothing.
    form->Panel = panel->gameObject();
    form->Screen1 = first->gameObject();
    form->YesButton = yes;
    form->NoButton = no;
    form->ManagePrefsButton = manage;
    form->YesPrefsButton = yesPrefs;
    form->coinsGemsPanel = coinsGemsPanel;
    // Closed until Show turns the panel on; the root stays active.
    panel->gameObject()->setActive(false);
    return form;
}
