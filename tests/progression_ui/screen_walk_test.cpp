// The tester's walk: every screen the game can open, at default settings with the desktop test adverts on
// (the banner strip at the foot of the menus, the interstitial on the death screen). On each screen every
// active button must lie whole on the screen and take a press at its centre; then each one is clicked
// through the UI driver's real hit test, the screen opened afresh before every click.
#include "tests/progression_ui/progression_screens.h"

#include "menus/in_run/menu_death.h"
#include "menus/in_run/menu_resurrection.h"
#include "menus/menu_top_bar.h"
#include "platform/mossfen_ad_manager.h"
#include "platform/plugin_interface.h"
#include "player/game_player.h"

#include "engine/net/reachability.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

#include "tests/support/privacy_answered.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace {

using engine::GameObject;

struct Walk;

// One screen of the walk: how to open it from a fresh launch and which object holds its buttons.
// A button the desktop test banner still covers or pushes off the screen: at one width, or at all (0).
struct KnownCover {
    std::string path;
    int width = 0;
};

struct ScreenCase;
void PrintTo(const ScreenCase& c, std::ostream* os);

struct ScreenCase {
    const char* name;
    bool tutorialDone = true;
    bool resTutorialDone = true;
    std::function<GameObject*(Walk&)> open;
    // Buttons checked for their place but not clicked: a click that ends the game.
    std::set<std::string> placeOnly{};
    // Buttons the desktop test banner still covers or pushes off the screen (the banner's own fix is on its
    // way): each must be refused, and is not clicked. Empty these lists once the banner leaves them free.
    std::vector<KnownCover> bannerCovers{};
    // Buttons laid under another page of the same screen by design; their own case opens that page.
    std::set<std::string> behindAPage{};

    bool coveredByBanner(const std::string& local, int atWidth) const {
        for (const KnownCover& k : bannerCovers)
            if (k.path == local && (k.width == 0 || k.width == atWidth)) return true;
        return false;
    }
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

struct Walk : ProgressionScreensBase {
    using ProgressionScreensBase::click;
    using ProgressionScreensBase::harness;
    using ProgressionScreensBase::menus;
    using ProgressionScreensBase::pressBack;
    using ProgressionScreensBase::ui;
    int width = 640, height = 1136;

    // The whole game at default settings (the desktop ad network), the age given, on a fresh store.
    void start(const ScreenCase& c) {
        std::filesystem::remove(path);
        startHarness(width, height);
        engine::AdNetwork::setBackend(std::make_unique<engine::DesktopAdNetwork>());
        const bool tutorial = c.tutorialDone, resTutorial = c.resTutorialDone;
        engine::SceneManager::registerScene("main", [tutorial, resTutorial](engine::Scene& scene) {
            SaveData::SetCompletedTutorial(tutorial);
            SaveData::SetCompletedResTutorial(resTutorial);
            SaveData::SetCoins(50000);
            SaveData::SetGems(200);
            SaveData::SetUnopenedBoxes(2);
            answerAgeGateAndConsent();
            MainSceneOptions options;
            options.menus = true;
            buildMainScene(scene, options);
            // What the boot scene does before it loads this one: the ad network starts.
            PluginInterface::AdsInstance()->Create();
        });
        ASSERT_TRUE(harness->boot("main"));
        ui = std::make_unique<engine::UiDriver>();
        // The ad network answers and its adverts load; in the game the boot scene gave it four seconds
        // before the main menu first showed, so the menu is shown again to ask for its banner.
        harness->step(120);
        menus().DisplayMainMenu();
        harness->step(60);
        ASSERT_TRUE(NMenuManager::Manager);
    }
    GameObject* consentForm() {
        // The form as the main menu opens it for a player whose region asks for consent.
        if (IConsentForm* form = menus().m_ConsentForm.get()) {
            form->Show();
            form->SetShowing(true);
        }
        harness->step(30);
        return ui->find("ZXConsentForm");
    }
    GameObject* top() {
        IMenu* m = menus().PeekMenu();
        return m ? m->Panel.get() : nullptr;
    }
    // The top screen's whole object, its pop-up panels too.
    GameObject* holder() {
        GameObject* panel = top();
        engine::Transform* up = panel ? panel->transform()->parent() : nullptr;
        return up ? up->gameObject() : panel;
    }
    GameObject* pushed(void (NMenuManager::*display)()) {
        (menus().*display)();
        harness->step(40); // past the slide-in
        return top();
    }
    GameObject* clicked(const std::string& p, GameObject* screen) {
        click(p);
        harness->step(30);
        return screen;
    }
    void play() {
        click("MenuMain2/bottomPanel/playBtn");
        harness->step(90);
    }
    // A run ended by a crash: the runner's death, then the offer.
    GameObject* offer() {
        play();
        if (GamePlayer* p = GamePlayer::m_GamePlayer) p->KillPlayer(false, nullptr, true);
        MenuResurrection* offer = static_cast<MenuResurrection*>(menus().m_MenuResurrection.get());
        harness->stepUntil([&] { return menus().PeekMenu() == offer; }, 60 * 5);
        harness->step(30); // past the scale-in
        return top();
    }
    // The death screen after a run with a scratch card; the interstitial over it is closed by its button.
    GameObject* death() {
        TempData::ScratchCardThisRun = true;
        offer();
        click("MenuResurrection/SkipButton");
        IMenu* screen = menus().m_MenuDeath.get();
        harness->stepUntil([&] { return menus().PeekMenu() == screen; }, 60 * 5);
        harness->step(60);
        if (ui->active("AdOverlay/Advert/CloseButton")) click("AdOverlay/Advert/CloseButton");
        harness->step(60);
        return top();
    }

    // The path of every active, pressable button under root, from root's own name.
    static void collect(const engine::Transform* t, const std::string& at, std::vector<std::string>& out) {
        for (int i = 0; i < t->childCount(); ++i) {
            const engine::Transform* c = t->child(i);
            if (!c->gameObject()->activeSelf()) continue;
            const std::string p = at + "/" + std::string(c->gameObject()->name());
            if (const auto* b = c->gameObject()->getComponent<engine::Button>(); b && b->interactable())
                out.push_back(p);
            collect(c, p, out);
        }
    }
    // Paths begin at root's parent too: several screens call their root "Panel".
    std::vector<std::string> buttons(GameObject* root) {
        std::vector<std::string> out;
        if (!root || !root->activeInHierarchy()) return out;
        std::string at(root->name());
        if (const engine::Transform* up = root->transform()->parent())
            at = std::string(up->gameObject()->name()) + "/" + at;
        collect(root->transform(), at, out);
        return out;
    }
    // Whole on the screen, found by its path, and the first thing a press at its centre reaches.
    // The path below root's parent, as the cases name buttons.
    static std::string local(const std::string& p) { return p.substr(p.find('/') + 1); }
    void expectInPlace(const std::string& p, bool underBanner) {
        engine::Widget* w = ui->widget(p);
        ASSERT_TRUE(w) << p;
        if (underBanner) {
            EXPECT_FALSE(ui->reachable(p).ok) << p << " is free of the banner now: take it off the list";
            return;
        }
        const engine::UiRect r = w->screenRect();
        const float slack = 1.0f;
        // A press anywhere on the screen (the offer's hold-to-speed shade) covers the screen whole.
        const bool wholeScreen = r.min.x <= 0 && r.min.y <= 0 && r.max().x >= static_cast<float>(width) &&
                                 r.max().y >= static_cast<float>(height);
        if (wholeScreen) return;
        const engine::Vec2 hi = r.max();
        EXPECT_TRUE(r.min.x >= -slack && r.min.y >= -slack && hi.x <= static_cast<float>(width) + slack &&
                    hi.y <= static_cast<float>(height) + slack)
            << p << " reaches off the screen: (" << r.min.x << ", " << r.min.y << ") to (" << hi.x << ", "
            << hi.y << ")";
        const engine::UiResult reach = ui->reachable(p);
        if (underBanner)
            EXPECT_NE(reach.message.find("AdOverlay/Banner"), std::string::npos)
                << p << ": " << reach.message;
        else
            EXPECT_TRUE(reach.ok) << reach.message;
    }
};

GameObject* shop(Walk& w) {
    return w.pushed(&NMenuManager::DisplayShopMenu);
}
GameObject* characters(Walk& w) {
    return w.pushed(&NMenuManager::DisplayCharacterSelect);
}
GameObject* missions(Walk& w) {
    return w.pushed(&NMenuManager::DisplayMissionsMenu);
}

const ScreenCase kScreens[] = {
    {"MainMenuBeforeTheTutorial", false, false, [](Walk& w) { return w.top(); }, {}},
    {"MainMenu", true, true, [](Walk& w) { return w.top(); }, {}},
    {"CoinsAndGemsBar",
     true,
     true,
     [](Walk& w) -> GameObject* {
         IMenu* m = w.menus().PeekMenu();
         return m && m->topBar ? m->topBar->gameObject() : nullptr;
     },
     {}},
    {"QuitPopup",
     true,
     true,
     [](Walk& w) {
         w.pressBack();
         w.harness->step(20);
         return w.ui->find("MenuMain2/quitPopupGO");
     },
     {"quitPopupGO/Window/quitBtn"}},
    {"ShieldWindow",
     true,
     true,
     [](Walk& w) { return w.clicked("MenuMain2//shieldBtn", w.ui->find("MenuMain2/shieldWindow")); },
     {}},
    {"Options", true, true, [](Walk& w) { return w.pushed(&NMenuManager::DisplaySettingsMenu); }, {}},
    {"Missions", true, true, missions, {}},
    {"DailyWord", true, true, [](Walk& w) { return w.clicked("MenuMissions//DailyTask", missions(w)); }, {}},
    {"Characters", true, true, characters, {}},
    {"CharacterHats",
     true,
     true,
     [](Walk& w) {
         characters(w);
         return w.clicked("MenuCharacterSelect//CustomUIBtn", w.holder());
     },
     {}},
    {"CharacterFeeding",
     true,
     true,
     [](Walk& w) {
         characters(w);
         return w.clicked("MenuCharacterSelect//FeedUIBtn", w.holder());
     },
     {}},
    {"Shop", true, true, shop, {}, {}},
    {"ShopBoosters", true, true, [](Walk& w) { return w.clicked("MenuShop//boostersBtn", shop(w)); }, {}},
    {"PrizeList", true, true, [](Walk& w) { return w.pushed(&NMenuManager::DisplayPrizeMenu); }, {}},
    {"FreeCoinsAndGems",
     true,
     true,
     [](Walk& w) { return w.pushed(&NMenuManager::DisplayFreeCoinsGemsMenu); },
     {}},
    {"GiftBox", true, true, [](Walk& w) { return w.pushed(&NMenuManager::DisplayGiftBoxMenu); }, {}},
    {"PrizeWheel", true, true, [](Walk& w) { return w.pushed(&NMenuManager::DisplaySpinWheel); }, {}},
    {"Calendar", true, true, [](Walk& w) { return w.pushed(&NMenuManager::DisplayEventMenu); }, {}},
    {"NotEnoughCoins",
     true,
     true,
     [](Walk& w) {
         shop(w);
         w.menus().DisplayNotEnoughCoinsMenu(1000000);
         w.harness->step(30);
         return w.ui->find("MenuNotEnoughCoins");
     },
     {}},
    {"NotEnoughGems",
     true,
     true,
     [](Walk& w) {
         shop(w);
         w.menus().DisplayNotEnoughGemsMenu(100000);
         w.harness->step(30);
         return w.ui->find("MenuNotEnoughGems");
     },
     {}},
    {"ConsentForm",
     true,
     true,
     [](Walk& w) { return w.consentForm(); },
     {},
     {},
     {"ZXConsentForm/Panel/Window/PreferencesPage/YesPrefsButton"}},
    {"ConsentFormPreferences",
     true,
     true,
     [](Walk& w) { return w.clicked("ZXConsentForm//ManagePrefsButton", w.consentForm()); },
     {}},
    {"AgeGate",
     true,
     true,
     [](Walk& w) {
         w.menus().DisplayAgeVerification();
         w.harness->step(30);
         return w.ui->find("AgeVerificationManager");
     },
     {}},
    {"Pause",
     true,
     true,
     [](Walk& w) {
         w.play();
         w.menus().DisplayPauseMenu();
         w.harness->step(30);
         return w.top();
     },
     {}},
    {"ResurrectionOffer", true, true, [](Walk& w) { return w.offer(); }, {}},
    {"FreeResurrectionOffer", true, false, [](Walk& w) { return w.offer(); }, {}},
    {"DeathScreenWithTheScratchCard", true, true, [](Walk& w) { return w.death(); }, {}},
};

class ScreenWalk : public Walk, public ::testing::TestWithParam<std::tuple<ScreenCase, std::pair<int, int>>> {
protected:
    void SetUp() override {
        setUpStore();
        engine::Reachability::setTestOverride(true);
        std::tie(width, height) = std::get<1>(GetParam());
    }
    void TearDown() override {
        tearDownStore();
        engine::Reachability::setTestOverride(std::nullopt);
    }
};

TEST_P(ScreenWalk, EveryButtonIsOnTheScreenAndTakesAClick) {
    const ScreenCase& c = std::get<0>(GetParam());
    start(c);
    std::vector<std::string> all = buttons(c.open(*this));
    ASSERT_FALSE(all.empty()) << c.name << " opened no screen with buttons";
    std::erase_if(all, [&](const std::string& p) { return c.behindAPage.count(local(p)) > 0; });
    for (const std::string& p : all)
        expectInPlace(p, c.coveredByBanner(local(p), width));
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& p = all[i];
        if (c.placeOnly.count(local(p)) || c.coveredByBanner(local(p), width)) continue;
        SCOPED_TRACE(p);
        if (i > 0) {
            start(c);
            c.open(*this);
        }
        const engine::UiResult r = ui->click(p);
        EXPECT_TRUE(r.ok) << r.message;
        harness->step(5);
    }
}

// The layout faults a tester saw with the banner on, at each size: the shop's title, the main menu's "Ad"
// label, the free offer's gem balance and the pause menu's missions panel.
class ScreenLayout : public Walk, public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        setUpStore();
        engine::Reachability::setTestOverride(true);
        std::tie(width, height) = GetParam();
    }
    void TearDown() override {
        tearDownStore();
        engine::Reachability::setTestOverride(std::nullopt);
    }
    engine::UiRect rect(const std::string& p) {
        engine::Widget* w = ui->widget(p);
        EXPECT_TRUE(w && w->gameObject()->activeInHierarchy()) << p;
        return w ? w->screenRect() : engine::UiRect{};
    }
    static bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
        return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
    }
};

TEST_P(ScreenLayout, TheAdLabelStandsOverTheBannerAndOnNoButton) {
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone ? "after the tutorial" : "before the tutorial");
        ScreenCase c{"MainMenu", tutorialDone, tutorialDone, nullptr};
        start(c);
        const engine::UiRect label = rect("MenuMain2/AdLabel");
        const engine::UiRect banner = rect("AdOverlay/Banner");
        EXPECT_GE(label.min.y, banner.max().y - 1) << "the label lies above the strip";
        for (const std::string& p : buttons(top())) {
            EXPECT_FALSE(overlap(label, rect(p))) << p;
            // The button's caption hangs below it.
            if (ui->widget(p + "/Caption")) {
                EXPECT_FALSE(overlap(label, rect(p + "/Caption"))) << p;
            }
        }
    }
}

TEST_P(ScreenLayout, TheShopTitleStandsAboveItsRows) {
    start(kScreens[0]);
    menus().DisplayShopMenu();
    harness->step(40);
    const engine::UiRect title = rect("MenuShop//Header");
    EXPECT_FALSE(overlap(title, rect("MenuShop//powerUp1"))) << "behind the first upgrade";
    EXPECT_GT(title.min.y, rect("MenuShop//boostersBtnHolder").max().y) << "above the tab switch";
    EXPECT_LE(title.max().y, static_cast<float>(height)) << "on the screen";
}

TEST_P(ScreenLayout, TheFreeOfferLeavesTheGemBalanceInSight) {
    ScreenCase c{"FreeOffer", true, false, nullptr};
    start(c);
    offer();
    ASSERT_TRUE(ui->active("MenuResurrection//buttonSaveMeBig"));
    EXPECT_FALSE(overlap(rect("MenuResurrection//GemBalance"), rect("MenuResurrection//buttonSaveMeBig")));
}

TEST_P(ScreenLayout, ThePauseMenusMissionsFillItsWindowAtTheScreensScale) {
    start(kScreens[0]);
    play();
    menus().DisplayPauseMenu();
    harness->step(30);
    const engine::UiRect window = rect("MenuPause//missionPanel");
    const engine::UiRect missions = rect("MenuPause//missionPanel/MissionPanel");
    EXPECT_GE(missions.size.x, window.size.x * 0.8f);
    EXPECT_LE(missions.size.x, window.size.x);
    // The rows' text is drawn at nearly the size of the window's own (the word of the day's title).
    engine::Widget* row = ui->widget("MenuPause//missionPanel/MissionPanel/MissionTabs0/Description");
    engine::Widget* title = ui->widget("MenuPause//missionPanel/WordTitle");
    ASSERT_TRUE(row && title);
    EXPECT_GE(row->canvasScale().y, title->canvasScale().y * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ScreenLayout,
                         ::testing::Values(std::pair{640, 1136}, std::pair{750, 1334}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWalk,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(std::pair{640, 1136}, std::pair{750, 1334},
                                                              std::pair{1080, 1920})),
                         [](const auto& info) {
                             const auto& size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(size.first) + "x" + std::to_string(size.second);
                         });

} // namespace
