// The more-games page over several starts, and the rate prompt.
#include "house_ad_server.h"
#include "platform_fixture.h"
#include "region_server.h"

#include "platform/house_ad_screens.h"
#include "platform/more_games.h"
#include "platform/native_manager.h"
#include "platform/rate_prompt.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

#include <filesystem>

// Drives the more-games page against a local HTTP server and the rate prompt by pressing its
// buttons, then checks disk, preferences, analytics and opened links. A page test must start the
// server and call Use() before it builds a page, and a further Boot stands for another start of
// the game while the server's cache directory stays. Downloads run in real time, so those tests
// step frames until a condition holds. The rating tests follow one press from the button to the
// stored flag and the store page. The last two tests need no engine and check only how the
// feedback mail link is put together.
class MoreGamesTest : public PlatformTest {
protected:
    // The base class has to boot first, because booting resets the static state. If the server did
    // not start, the fatal assertion leaves SetUp here and the test body does not run.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(m_server.started());
        m_server.Use();
    }
    MossfenMoreGamesManager* Page() {
        engine::GameObject* canvas = engine::GameObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        return BuildMoreGamesPage(canvas->transform());
    }
    HouseAdServer m_server;
};

TEST_F(MoreGamesTest, AListIsDownloadedOncePerInstallationAndOnlyWhenWhole) {
    const std::string path = "/ad/71.json";
    m_server.Fault(path, "truncated");
    MossfenMoreGamesManager* first = Page();
    // A false isDownloadingNew alone could also mean that the download has not begun, so settingUp
    // is checked with it.
    StepUntilReal([this] { Step(); }, [first] { return first->settingUp && !first->isDownloadingNew; });
    // Five seconds are 300 frames, enough for a quick retry to show up in the hit count below.
    StepSeconds(5);
    EXPECT_EQ(m_server.Hits(path), 1); // not tried again in this run
    EXPECT_TRUE(first->adverts.empty());
    // A list cut short must not reach the cache, because the third start below trusts that file
    // instead of asking the server.
    EXPECT_FALSE(std::filesystem::exists(m_server.CacheDir() / "moreGames.json"));

    m_server.Fault(path, "none");
    Boot(engine::HarnessOptions{});
    MossfenMoreGamesManager* second = Page();
    ASSERT_TRUE(StepUntilReal([this] { Step(); }, [second] { return second->gotImages; }));
    // The server keeps counting across boots: one hit from the first start and one from this one.
    EXPECT_EQ(m_server.Hits(path), 2);
    ASSERT_EQ(second->adverts.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(m_server.CacheDir() / "mg_111.png"));

    Boot(engine::HarnessOptions{});
    MossfenMoreGamesManager* third = Page();
    // There is no condition to wait for here, as the expected result is that no request is made.
    // The count of 2 must simply stay after the page has had time to act.
    StepSeconds(5);
    EXPECT_EQ(m_server.Hits(path), 2);
    EXPECT_TRUE(third->cacheExists);
    EXPECT_EQ(third->adverts.size(), 2u);
    EXPECT_TRUE(third->gotImages);
}

TEST_F(MoreGamesTest, ACachedListThatDoesNotParseIsFetchedAgain) {
    // Nothing has been downloaded yet, so the directory may not exist and writing the file would
    // fail.
    std::filesystem::create_directories(m_server.CacheDir());
    ASSERT_TRUE(engine::Files::writeText((m_server.CacheDir() / "moreGames.json").string(), "{\"slots\":[{"));
    MossfenMoreGamesManager* page = Page();
    // The broken file exists, so a page that looked only for its presence would never reach two
    // adverts and this wait would time out.
    ASSERT_TRUE(StepUntilReal([this] { Step(); }, [page] { return page->adverts.size() == 2; }));
    EXPECT_EQ(m_server.Hits("/ad/71.json"), 1);
}

TEST_F(MoreGamesTest, TilesStandInTwoColumnsLeavingOutTheNamedPackage) {
    MossfenMoreGamesManager* page = Page();
    // The list is set by hand and SetUp called directly, so the layout is tested without the
    // server's answer. The fifth slot carries a member the others lack, which must not make it
    // drop out.
    page->adString = R"({"slots":[{"slotid":"a","adurl":"com.x.a"},{"slotid":"b","adurl":"com.x.b"},)"
                     R"({"slotid":"c","adurl":"com.x.c"},{"slotid":"d","adurl":"com.x.d"},)"
                     R"({"slotid":"e","adurl":"com.x.e","extra":1}]})";
    page->packageName = "com.x.c";
    page->SetUp();
    ASSERT_EQ(page->adverts.size(), 4u);
    const auto& tiles = page->adParent->transform()->children();
    ASSERT_EQ(tiles.size(), 4u);
    // Columns are 670 apart and rows 680 apart, so tile i stands in column i % 2 and row i / 2.
    // With c left out, d becomes tile 2 and moves to (380, -1080): the places close up and leave
    // no gap.
    const engine::Vec3 expected[] = {{380, -400, 0}, {1050, -400, 0}, {380, -1080, 0}, {1050, -1080, 0}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(tiles[i]->localPosition(), expected[i]) << i;
    EXPECT_EQ(tiles[0]->gameObject()->name(), "houseAdNew");
    // A tile opens only a package id's store page, also offline.
    engine::Reachability::setTestOverride(false);
    std::vector<MossfenMoreGamesRenderer*> r;
    page->adParent->getComponentsInChildren(r, true);
    r[0]->Click();
    r[0]->advert->adURL = "javascript:alert(1)";
    r[0]->Click();
    // Two clicks, one opened page: the package id opens although the device is offline, and the
    // address with a script scheme is dropped.
    EXPECT_EQ(h().services().urls->opened().size(), 1u);
}

class RatePromptTest : public PlatformTest {
protected:
    Rate1* Prompt() {
        engine::GameObject* canvas = engine::GameObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        Rate1* rate = BuildRatePrompt(canvas->transform());
        rate->Show();
        Step();
        return rate;
    }
    bool ConfirmShown(Rate1* r) const { return r->ConfirmBtn->gameObject()->activeSelf(); }
};

TEST_F(RatePromptTest, StarsConfirmedAreReportedStoredAndFourOrFiveOpenTheStorePage) {
    for (int stars : {3, 5}) {
        SCOPED_TRACE(stars);
        // Both passes share one engine. Without clearing, the second would find the events and
        // opened pages of the first.
        h().analytics().clear();
        h().services().urls->clear();
        Rate1* rate = Prompt();
        // Confirm appears only after a star is pressed, so a rating without stars cannot be sent.
        EXPECT_FALSE(ConfirmShown(rate));
        (stars == 3 ? rate->Stars3Btn : rate->Stars5Btn)->onPointerClick({});
        EXPECT_TRUE(ConfirmShown(rate));
        rate->ConfirmBtn->onPointerClick({});
        EXPECT_FALSE(rate->IsShowing());
        EXPECT_EQ(SaveData::AskedToRate(), 1);
        EXPECT_TRUE(PluginInterface::NativeInstance()->hasRated);
        const auto& events = h().analytics().events();
        // This has to be fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "Rate_Me");
        EXPECT_EQ(events.back().number("Stars"), stars);
        const auto& opened = h().services().urls->opened();
        if (stars == 3) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_TRUE(opened[0].starts_with("https://"));
            EXPECT_TRUE(opened[0].ends_with("?id=" + PluginInterface::GetPackageName())) << opened[0];
        }
    }
}

TEST_F(RatePromptTest, TheRatingSurvivesARestart) {
    // The process id keeps test runs that go on at the same time from sharing one database file.
    const std::string db =
        (std::filesystem::temp_directory_path() / ("tibbet-rate-" + std::to_string(getpid()) + ".db"))
            .string();
    std::filesystem::remove(db);
    ASSERT_TRUE(engine::Prefs::openSqlite(db));
    Rate1* rate = Prompt();
    rate->Stars5Btn->onPointerClick({});
    rate->ConfirmBtn->onPointerClick({});
    // The game is killed: no save on the way out.
    engine::Prefs::useMemory();
    // Opening the file again reads only what had been written to it, so the rating must have been
    // stored when Confirm was pressed.
    ASSERT_TRUE(engine::Prefs::openSqlite(db));
    EXPECT_EQ(engine::Prefs::getInt("Rated"), 1);
    // The native manager still holds hasRated in memory. Resetting to launch makes the next
    // instance take it from the preferences.
    PluginInterface::ResetToLaunch();
    EXPECT_TRUE(PluginInterface::NativeInstance()->hasRated);
    // Preferences return to memory before the file is removed, so the next test does not use a
    // deleted database.
    engine::Prefs::useMemory();
    std::filesystem::remove(db);
}

TEST_F(RatePromptTest, ClosingKeepsTheStarsAndHidesConfirmUntilAStarIsPressed) {
    Rate1* rate = Prompt();
    rate->Stars2Btn->onPointerClick({});
    rate->exitBtn->onPointerClick({});
    // Closing is not an answer: two stars were chosen but not confirmed, so the player still
    // counts as not asked.
    EXPECT_EQ(SaveData::AskedToRate(), 0);
    rate->Show();
    EXPECT_EQ(rate->starsChosen, 2);
    // The array counts from zero, so with two stars chosen index 1 is the last one lit and index 2
    // is dark.
    EXPECT_TRUE(rate->Stars[1]->activeSelf());
    EXPECT_FALSE(rate->Stars[2]->activeSelf());
    EXPECT_FALSE(ConfirmShown(rate));
}

TEST(FeedbackMail, EscapesSpacesAsPercentTwenty) {
    // Mail programs show a plus sign in a mailto link as it is, so a space has to become %20. For
    // the same reason a real plus must be escaped, as %2B.
    EXPECT_EQ(Rate2::MyEscapeURL("What I think of Tibbet Run"), "What%20I%20think%20of%20Tibbet%20Run");
    EXPECT_EQ(Rate2::MyEscapeURL("a+b\n"), "a%2Bb%0A");
}

TEST(FeedbackMail, TheSupportAddressMayBeWrittenWithOrWithoutMailto) {
    const std::pair<const char*, const char*> cases[] = {
        {"help@example.com", "help@example.com"},
        {"mailto:help@example.com", "help@example.com"},
        {"MAILTO:help@example.com", "help@example.com"},
        {"mailto:", ""},
    };
    for (auto [setting, address] : cases) {
        engine::Settings::setTestValue(engine::settings::SupportMail, setting);
        EXPECT_EQ(Rate2::SupportAddress(), address) << setting;
        // The scheme is cut from the setting, whatever its case, and put back once. A setting that
        // already has it must not give "mailto:mailto:".
        EXPECT_TRUE(Rate2::FeedbackMailAddress().starts_with("mailto:" + std::string(address) + "?subject="))
            << Rate2::FeedbackMailAddress();
    }
    // This test has no fixture to clean up after it, so the override is taken away here or later
    // tests would see it.
    engine::Settings::setTestValue(engine::settings::SupportMail, std::nullopt);
}
