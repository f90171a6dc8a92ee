// The character page's and the prize screens' particle effects: each plays on the tap that earns it and
// on no other, stands where its camera draws it, and stops or is hidden with its page.
#include "progression_ui/menu_character_select.h"
#include "progression_ui/menu_free_coin_gem.h"
#include "progression_ui/menu_gift_box.h"
#include "progression_ui/menu_wheel_spin.h"
#include "progression_ui/prize_effects.h"

#include "progression/rewarded_video_seam.h"

#include "menus/menu_main2.h"

#include "engine/core/slot.h"
#include "engine/net/reachability.h"
#include "engine/render/particle_system.h"

#include "tests/progression_ui/progression_screens.h"

#include <functional>
#include <vector>

namespace {

using Effect = engine::Ref<engine::ParticleSystem> MenuCharacterSelect::*;

// Each test starts with the game launched, reachability forced on and `videos` standing in for the
// rewarded video seam. The tests tap UI paths, step the harness so frames pass, then read the
// particle systems through the screens' own fields.
class Effects : public ProgressionScreens {
protected:
    // SetUp installs this by address, so the fixture has to own it while the slot points at it.
    // TearDown empties the slot before the member is destroyed.
    VideosWatchedAtOnce videos;

    void SetUp() override {
        ProgressionScreens::SetUp();
        launch();
        engine::Reachability::setTestOverride(true);
        engine::Slot<RewardedVideoSeam>::install(&videos);
    }
    void TearDown() override {
        engine::Slot<RewardedVideoSeam>::reset();
        ProgressionScreens::TearDown();
    }
    // Callers look a screen up before opening it, so the search has to take in inactive objects
    // too.
    template <typename T> static T* screenOf() { return engine::findObjectOfType<T>(true); }
    // The cast is unchecked: it relies on the menu manager's field holding a MenuCharacterSelect.
    MenuCharacterSelect* page() {
        return static_cast<MenuCharacterSelect*>(menus().m_MenuCharacterSelect.get());
    }
    void openCharacters() {
        menus().DisplayCharacterSelect();
        harness->step(30);
    }
    // The page's effects that are in the air now.
    std::vector<std::string> flying() {
        // The table holds member pointers, not objects, so it can be static while each test has
        // its own page. Its order is the order of the names returned, and the tap test compares
        // whole vectors, so a row expecting two effects must list them in this order.
        static const std::pair<const char*, Effect> all[] = {
            {"selectParticleSystem", &MenuCharacterSelect::selectParticleSystem},
            {"carParticleSystem", &MenuCharacterSelect::carParticleSystem},
            {"charSelectParticles", &MenuCharacterSelect::charSelectParticles},
            {"charBuyParticles", &MenuCharacterSelect::charBuyParticles},
            {"FoodParticles", &MenuCharacterSelect::FoodParticles},
            {"HatParticles", &MenuCharacterSelect::HatParticles},
            {"HatSelectParticles", &MenuCharacterSelect::HatSelectParticles},
        };
        std::vector<std::string> out;
        for (const auto& [name, field] : all) {
            engine::ParticleSystem* fx = (page()->*field).get();
            // Playing alone isn't enough: a system that has been started but has no particle yet
            // doesn't count. An unset reference is skipped, so it reads as not flying.
            if (fx && fx->isPlaying() && fx->particleCount() > 0) out.emplace_back(name);
        }
        return out;
    }
    // Lets what is in the air land, so the next tap starts from a still stage.
    void settle() { harness->step(150); }
    // Sprites of a screen effect shown now (all its layers).
    static int sprites(engine::ParticleSystem* fx) {
        // The search covers the effect's own object and everything below it, so a burst built from
        // several layers gives one total. Only children named "Particle" that are themselves
        // active count; sprites left in place but switched off do not.
        int n = 0;
        std::vector<UiParticles*> layers;
        fx->gameObject()->getComponentsInChildren(layers, true);
        for (UiParticles* l : layers)
            for (engine::Transform* child : l->transform()->children())
                if (child->gameObject()->name() == "Particle" && child->gameObject()->activeSelf()) ++n;
        return n;
    }
};

TEST_F(Effects, EachCharacterPageTapPlaysItsOwnEffectOnTheStage) {
    // These balances pay for the buying, feeding and unlocking taps below, so they are set and
    // saved before the page opens.
    SaveData::SetCoins(200000);
    SaveData::SetFood1(2);
    SaveData::SetTokenOne(15);
    SaveData::SaveAll();
    openCharacters();
    for (Effect field : {&MenuCharacterSelect::selectParticleSystem, &MenuCharacterSelect::charBuyParticles,
                         &MenuCharacterSelect::FoodParticles, &MenuCharacterSelect::HatSelectParticles}) {
        engine::ParticleSystem* fx = (page()->*field).get();
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->gameObject()->layer(), MenuCharacterSelect::CHAT_SELECT_LAYER)
            << fx->gameObject()->name() << " is drawn by the stage's camera";
    }
    EXPECT_TRUE(flying().empty()) << "showing the page plays nothing";

    // The rows run in order on one page, and later rows build on earlier ones: the second buys the
    // character the first previewed, and the hat bought is the one tried on just before. An empty
    // list means that the tap must play nothing.
    const struct {
        const char* what;
        std::function<void()> tap;
        std::vector<std::string> plays;
    } taps[] = {
        {"preview", [&] { click("MenuCharacterSelect//Character2"); }, {"selectParticleSystem"}},
        {"buy for coins", [&] { click("MenuCharacterSelect//buyBtn"); }, {"charBuyParticles"}},
        {"choose an owned one",
         [&] {
             // Choosing a character first previews it, which plays selectParticleSystem. That has
             // to land before the buy button is tapped, or it would show up beside
             // charSelectParticles.
             click("MenuCharacterSelect//Character1");
             settle();
             click("MenuCharacterSelect//buyBtn");
         },
         {"charSelectParticles"}},
        {"unlock for tokens",
         [&] {
             // The preview and the unlock play the same effect here. Without settling in between,
             // the preview's leftover particles could satisfy the check even if the unlock played
             // nothing.
             click("MenuCharacterSelect//Character6");
             settle();
             click("MenuCharacterSelect//buyBtn");
             click("MenuCharacterSelect//unlockConfirmBtn");
         },
         {"selectParticleSystem"}},
        {"choose a vehicle", [&] { page()->SelectCar(); }, {"carParticleSystem"}},
        {"try a hat",
         [&] {
             // The hat panel opened here stays open for the next row, which buys the hat; the feed
             // row closes it.
             click("MenuCharacterSelect//CustomUIBtn");
             click("MenuCharacterSelect//Hat2Btn");
         },
         {"HatParticles"}},
        {"buy the hat", [&] { click("MenuCharacterSelect//BuyEquipHatBtn"); }, {"HatSelectParticles"}},
        {"feed",
         [&] {
             click("MenuCharacterSelect//CloseCustomBtn");
             click("MenuCharacterSelect//FeedUIBtn");
             click("MenuCharacterSelect//Food1Btn");
         },
         {"FoodParticles"}},
        {"feed with nothing left", [&] { click("MenuCharacterSelect//Ball1Btn"); }, {}},
    };
    // The whole list is compared, so an extra effect fails a row just as a missing one does. The
    // single step gives the tapped effect a frame to put particles in the air, which flying()
    // requires.
    for (const auto& t : taps) {
        settle();
        t.tap();
        harness->step(1);
        EXPECT_EQ(flying(), t.plays) << t.what;
    }
}

TEST_F(Effects, TheBackSprayStopsWithThePageAndPlaysAgainOnTheMainMenu) {
    // The spray is shared, so this one pointer is followed through the page changes for the rest
    // of the test.
    engine::ParticleSystem* spray = page()->particleBackSpray.get();
    ASSERT_TRUE(spray);
    auto* main = static_cast<MenuMain2*>(menus().m_MenuMain2.get());
    EXPECT_EQ(main->particleBackSpray.get(), spray) << "one spray for the main menu and the pages";
    EXPECT_EQ(screenOf<MenuFreeCoinGem>()->particleBackSpray.get(), spray);
    harness->step(30);
    EXPECT_TRUE(spray->isPlaying() && spray->particleCount() > 0) << "the main menu shows it";

    openCharacters();
    EXPECT_FALSE(spray->gameObject()->activeSelf());
    EXPECT_EQ(spray->particleCount(), 0);
    click("MenuCharacterSelect//BackButton");
    harness->step(30);
    EXPECT_TRUE(spray->gameObject()->activeSelf());
    EXPECT_TRUE(spray->isPlaying() && spray->particleCount() > 0);

    // The free page leaves by the back key with the spray shown and playing too.
    spray->gameObject()->setActive(false);
    // The spray was switched off by hand just above, so the checks after the back key can pass
    // only if going through this page switches it on again.
    menus().DisplayFreeCoinsGemsMenu();
    harness->step(30);
    pressBack();
    EXPECT_TRUE(spray->gameObject()->activeSelf());
    EXPECT_TRUE(spray->isPlaying());
}

TEST_F(Effects, TheGiftBoxBurstsOpenWithItsBandsEffectAndTheSparksLandAndHide) {
    MenuGiftBox* box = screenOf<MenuGiftBox>();
    ASSERT_TRUE(box);
    menus().PushGiftBoxMenu(true, "Mega", "shop"); // a mega box draws from the third band and the jackpot
    harness->step(30);
    // Before the tap all four effects must be still and without sprites, so whatever is seen
    // afterwards comes from opening the box.
    for (engine::ParticleSystem* fx :
         {box->giftBoxParticles.get(), box->smile.get(), box->cool.get(), box->love.get()}) {
        ASSERT_TRUE(fx);
        EXPECT_FALSE(fx->isPlaying()) << fx->gameObject()->name();
        EXPECT_EQ(sprites(fx), 0);
    }
    click("MenuGiftBox//tapBtn");
    // The box's own burst plays along with exactly one of the three band effects: love for this
    // box, while smile and cool stay still.
    EXPECT_TRUE(box->giftBoxParticles->isPlaying());
    EXPECT_TRUE(box->love->isPlaying());
    EXPECT_FALSE(box->smile->isPlaying());
    EXPECT_FALSE(box->cool->isPlaying());
    EXPECT_GT(sprites(box->giftBoxParticles.get()), 0) << "drawn over the box by the UI";
    EXPECT_GT(sprites(box->love.get()), 0);
    harness->step(150);
    EXPECT_EQ(sprites(box->giftBoxParticles.get()), 0) << "a burst lands and is gone";
    EXPECT_EQ(sprites(box->love.get()), 0);
    EXPECT_FALSE(box->love->isAlive());
}

TEST_F(Effects, TheWheelCelebratesWhenItStopsNotBeforeAndHidingClearsIt) {
    MenuWheelSpin* wheel = screenOf<MenuWheelSpin>();
    ASSERT_TRUE(wheel);
    engine::ParticleSystem* fx = wheel->spinnerParticles.get();
    ASSERT_TRUE(fx);
    menus().DisplaySpinWheel();
    harness->step(30);
    click("MenuWheelSpin//TapToSpin");
    harness->step(60);
    EXPECT_FALSE(fx->isPlaying()) << "still turning";
    // The wait ends on the frame the effect starts and is capped at 600 frames, so a wheel that
    // never stops fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !fx->isPlaying(); ++i)
        harness->step(1);
    ASSERT_TRUE(fx->isPlaying()) << "the wheel stopped";
    harness->step(1);
    EXPECT_GT(sprites(fx), 0);
    // The burst began only a frame or so ago, so a count of zero two frames later means that
    // hiding the screen cleared the particles, not that they had time to land.
    menus().ClearToMainMenu();
    harness->step(2);
    EXPECT_EQ(fx->particleCount(), 0) << "the hidden screen keeps nothing in the air";
}

} // namespace
