// The house-ad manager against the local test server: downloads, the cache, pictures, hostile lists,
// and the renderers and carousel that show what it serves.
#include "house_ad_server.h"
#include "platform_fixture.h"
#include "region_server.h"

#include "platform/zx_ad_renderer.h"
#include "platform/zx_house_ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/files.h"
#include "engine/data/image.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/sprite_atlas.h"

#include <filesystem>
#include <set>

using HouseAds = PluginInterface::ZXHouseAdManager;

class HouseAdManagerTest : public PlatformTest {
protected:
    // The server member is built before SetUp runs, so its start can be checked here. A fatal
    // failure in SetUp keeps the test body from running against a server that is not there.
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_TRUE(m_server.started());
    }
    // A forced download to its end (the routine waits 2 s of game time first).
    HouseAds* Download(const std::string& variant = {}) {
        // Points the game at the list on every call, so a plain Download() after one with a
        // variant goes back to the default list.
        m_server.Use(variant);
        HouseAds* m = PluginInterface::HouseAdInstance();
        bool fetched = false;
        m->OnAdsFetched = [&fetched] { fetched = true; };
        m->GetXMLFromServer(true);
        // The callback also comes when the attempt fails, as the broken-list and offline tests
        // rely on. Reaching this point therefore does not mean a list arrived; a test has to look
        // at downloaded for that.
        EXPECT_TRUE(StepUntilReal([this] { Step(); }, [&] { return fetched; }));
        // The callback holds a reference to the local variable fetched. Left in place, a later
        // fetch would write to a variable that is gone.
        m->OnAdsFetched = nullptr;
        return m;
    }
    // Steps frames with a short real pause after each one, because the server answers in real time
    // and not in game time. 600 frames leave it at least 0.18 seconds.
    void StepReal(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Lists files relative to the whole data folder, not just the cache folder, so a file written
    // beside HouseAds shows up too. A folder that does not exist yet gives an empty set through
    // the error code instead of an exception, and the set makes comparisons independent of
    // directory order.
    std::set<std::string> CacheFiles() const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_server.DataDir(), ec))
            if (e.is_regular_file())
                out.insert(std::filesystem::relative(e.path(), m_server.DataDir()).string());
        return out;
    }
    HouseAdServer m_server;
};

TEST_F(HouseAdManagerTest, OneBadEntryIsSkippedAndTheGoodOnesRotateAndAreCached) {
    HouseAds* m = Download("badentry");
    EXPECT_TRUE(m->downloaded);
    EXPECT_EQ(m->m_CountryCode, "GB");
    ASSERT_EQ(m->m_AdvertList.size(), 2u);
    // The downloaded text is kept twice, in the cache file and in the preferences, and the two
    // have to agree.
    EXPECT_EQ(m_server.CacheText(), engine::Prefs::getString("HOUSEADXML"));
    EXPECT_FALSE(engine::Prefs::getString("TimeOfLastAdvertUpdate").empty());
    // Two adverts share the slot, so the third request wraps round to the one served first.
    EXPECT_EQ(m->GetAdFromSlot("main_small", AdvertType::Small)->slotId, "main_small_b");
    EXPECT_EQ(m->GetAdFromSlot("main_small", AdvertType::Small)->slotId, "main_small_a");
    EXPECT_EQ(m->GetAdFromSlot("main_small", AdvertType::Small)->slotId, "main_small_b");
    // Pictures arrive after the list does, so both are awaited before the files are compared. A
    // picture's file name is the slot id followed by the update time: main_small_a with time 100
    // becomes main_small_a100.png.
    ASSERT_TRUE(StepUntilReal([this] { Step(); },
                              [m] { return m->m_AdvertList[0]->image && m->m_AdvertList[1]->image; }));
    EXPECT_EQ(CacheFiles(), (std::set<std::string>{"HouseAds/advertCache.xml", "HouseAds/main_small_a100.png",
                                                   "HouseAds/main_small_b200.png"}));
}

TEST_F(HouseAdManagerTest, ABrokenListLeavesTheCacheAndTheCachedAdvertsAsTheyWere) {
    Download();
    const std::string cache = m_server.CacheText();
    const std::string time = engine::Prefs::getString("TimeOfLastAdvertUpdate");
    // CacheText gives this marker when there is no file. Ruling it out here means the comparisons
    // in the loop are made against a real document and not between two missing ones.
    ASSERT_NE(cache, "<none>");
    for (const char* fault : {"truncated", "malformed", "oversized:2000000", "status:500"}) {
        SCOPED_TRACE(fault);
        // A new start of the game over the same data folder.
        Boot(engine::HarnessOptions{.now = {2026, 6, 15, 14, 0, 0, 0}});
        // Written after the boot and before the download, so the check below starts from a known
        // value that a failed attempt has to leave alone.
        engine::Prefs::setString("TimeOfLastAdvertUpdate", time);
        // The fault has to be in place before Download, and on the path without a variant, since
        // that is the one a plain Download() requests.
        m_server.Fault(m_server.ListPath(), fault);
        HouseAds* m = Download();
        EXPECT_FALSE(m->downloaded);
        EXPECT_EQ(m_server.CacheText(), cache);
        EXPECT_EQ(engine::Prefs::getString("TimeOfLastAdvertUpdate"), time);
        // With the download failed, an advert can still be served because the first, good download
        // left its list in the cache.
        ASSERT_NE(m->GetAdFromSlot("main_fullscreen", AdvertType::FullScreen), nullptr);
        m_server.Fault(m_server.ListPath(), "none");
    }
}

TEST_F(HouseAdManagerTest, HostileListsWriteOnlyInsideTheCacheFetchNothingElseAndOpenNothing) {
    m_server.Fault(m_server.ListPath(), "hostile");
    HouseAds* m = Download();
    ASSERT_EQ(m->m_AdvertList.size(), 2u);
    // Runs on well after the list has arrived, so that an unwanted picture request or file write
    // has time to happen and be seen by the checks below.
    StepReal(600);
    for (const std::string& f : CacheFiles()) {
        EXPECT_TRUE(f.starts_with("HouseAds/")) << f;
        // The prefix check alone would accept a file in a folder below HouseAds; comparing the
        // parent requires every file to lie directly in it.
        EXPECT_EQ(std::filesystem::path(f).parent_path(), "HouseAds") << f;
    }
    for (const HouseAdPtr& ad : m->m_AdvertList) {
        EXPECT_EQ(m->ImageFetches(*ad), 0) << ad->imageURL; // file: and ftp: are never fetched
        // Both ways of opening an advert are tried, the direct call and the press. The list of
        // opened addresses after the loop has to be empty for both.
        EXPECT_FALSE(ZXHouseAdInterface::OpenHouseAdUrl(ad->adURL, ad->slotId));
        ad->AdvertPressed();
    }
    EXPECT_TRUE(h().services().urls->opened().empty());
    EXPECT_FALSE(m->ImagePath(*m->m_AdvertList[0]).empty());
    EXPECT_EQ(std::filesystem::path(m->ImagePath(*m->m_AdvertList[0])).parent_path(), m_server.CacheDir());
}

TEST_F(HouseAdManagerTest, AFailingPictureIsTriedAFewTimesAndTheOthersStillArrive) {
    HouseAds* m = Download("badpicture");
    ASSERT_EQ(m->m_AdvertList.size(), 5u);
    StepReal(1200);
    // The counts are bounded on both sides: at least one request shows that the picture was really
    // tried, and the upper limit shows that a picture that keeps failing is given up. The three
    // fail differently: no such file, bytes that are no picture, and a picture only 20 pixels
    // wide.
    for (const char* name : {"/images/missing.png", "/images/not_an_image.png", "/images/tall_20x40.png"}) {
        EXPECT_GE(m_server.Hits(name), 1) << name;
        EXPECT_LE(m_server.Hits(name), HouseAds::IMAGE_TRIES) << name;
    }
    // These two stand at the end of the five entries, so their pictures show that earlier failures
    // do not hold up the rest.
    EXPECT_TRUE(m->m_AdvertList[3]->image);
    EXPECT_TRUE(m->m_AdvertList[4]->image);
    // Only pictures that were accepted are written; the refused ones leave no file behind.
    EXPECT_EQ(CacheFiles(), (std::set<std::string>{"HouseAds/advertCache.xml", "HouseAds/main_small_a100.png",
                                                   "HouseAds/main_full_b200.png"}));
}

TEST_F(HouseAdManagerTest, ACachedPictureTooSmallIsFetchedAgain) {
    std::filesystem::create_directories(m_server.CacheDir());
    engine::Image tall{20, 40, engine::Bytes(20 * 40 * 4, 200)};
    // Stored under the very name the manager forms for slot main_small_a with time 100, so it
    // stands where the cached picture would be looked for. Its width of 20 is just at the size
    // that is refused.
    ASSERT_TRUE(engine::writePngFile((m_server.CacheDir() / "main_small_a100.png").string(), tall));
    HouseAds* m = Download("badentry");
    ASSERT_TRUE(StepUntilReal([this] { Step(); }, [m] { return m->m_AdvertList[0]->image != nullptr; }));
    // A single request shows that the small file was passed over, and the width of 64 that the
    // picture now held is the served one and not the 20-pixel one.
    EXPECT_EQ(m_server.Hits("/images/ad_small.png"), 1);
    EXPECT_EQ(m->m_AdvertList[0]->image->width(), 64);
}

TEST_F(HouseAdManagerTest, WithNoAddressNothingIsDownloaded) {
    HouseAds* m = PluginInterface::HouseAdInstance();
    m->GetXMLFromServer(true);
    // Use was never called, so no address leads to the test server. Three seconds outlast the
    // two-second wait before the routine reaches the address.
    StepSeconds(3);
    EXPECT_FALSE(m->downloaded);
    EXPECT_TRUE(m_log.contains("ZXHouseAdManager: Xml download string was empty"));
    EXPECT_EQ(m_server.Hits(m_server.ListPath()), 0);
}

TEST_F(HouseAdManagerTest, OfflineTheServerIsNotAsked) {
    // The override is global and stays until changed, so it is set back at the end of the test.
    engine::Reachability::setTestOverride(false);
    HouseAds* m = Download(); // the attempt ends, as without a connection
    // Download has set a valid address, so a count of zero comes from being offline and not from a
    // missing address. The extra frames give a late request time to be counted.
    StepReal(60);
    EXPECT_FALSE(m->downloaded);
    EXPECT_EQ(m_server.Hits(m_server.ListPath()), 0);
    engine::Reachability::setTestOverride(true);
}

TEST_F(HouseAdManagerTest, AListTimeAheadOfNowOrUnreadableIsStale) {
    HouseAds* m = PluginInterface::HouseAdInstance();
    // With the clock at 12:00, a list from 11:30 is half an hour old and still good, while one
    // from 11:00 is exactly an hour old and already stale. Empty and unreadable times count as
    // stale, so a damaged value leads to a new download.
    const struct {
        const char* stored;
        bool stale;
    } cases[] = {{"", true},
                 {"yesterday-ish", true},
                 {"2026-06-15 13:00:00", true}, // an hour ahead of the clock
                 {"2026-06-15 11:30:00", false},
                 {"2026-06-15 11:00:00", true}};
    for (const auto& c : cases) {
        engine::Prefs::setString("TimeOfLastAdvertUpdate", c.stored);
        EXPECT_EQ(m->RequiresXmlUpdate(), c.stale) << c.stored;
    }
}

TEST_F(HouseAdManagerTest, ACachedDocumentWithoutAdvertsReadsAsAnEmptyList) {
    std::filesystem::create_directories(m_server.CacheDir());
    ASSERT_TRUE(engine::Files::writeText((m_server.CacheDir() / "advertCache.xml").string(), "<container/>"));
    HouseAds* m = PluginInterface::HouseAdInstance();
    m->LoadXmlFromCache();
    // The flag says that a list was read, even one with no adverts in it, so it must not be taken
    // to mean that there is something to show.
    EXPECT_TRUE(m->m_AdvertListExists);
    EXPECT_TRUE(m->m_AdvertList.empty());
}

class AdRendererTest : public HouseAdManagerTest {
protected:
    // The slot and type are set after the component is added, so tests call Enable themselves once
    // both are in place.
    ZXAdRenderer* Renderer(const std::string& slot, AdvertType type) {
        engine::GameObject* go = engine::GameObject::create("renderer");
        auto* r = go->addComponent<ZXAdRenderer>();
        r->slotName = slot;
        r->advertType = type;
        return r;
    }
};

TEST_F(AdRendererTest, ThisGamesOwnAdvertFallsBackAndAPressOpensAStorePage) {
    std::filesystem::create_directories(m_server.CacheDir());
    const std::string own = PluginInterface::GetPackageName();
    // Writes the cache by hand, with this game's own package in the requested slot and another
    // game in the INTERSTITIAL slot, so the list needs no server.
    ASSERT_TRUE(engine::Files::writeText(
        (m_server.CacheDir() / "advertCache.xml").string(),
        "<container><ad slotid=\"death_full\" updatetime=\"1\" adurl=\"" + own +
            "\" imgurl=\"\" hd=\"\" x=\"\" y=\"\" active=\"0\"/>"
            "<ad slotid=\"INTERSTITIAL\" updatetime=\"1\" adurl=\"com.example.reefdash\" imgurl=\"\" hd=\"\" "
            "x=\"\" y=\"\" active=\"0\"/></container>"));
    HouseAds* m = PluginInterface::HouseAdInstance();
    m->GetXMLFromServer(false);
    m->GetAdsWithSlotID("warm"); // the first lookup of a run only makes the slot cache
    ZXAdRenderer* full = Renderer("death_full", AdvertType::FullScreen);
    full->Enable();
    ASSERT_TRUE(full->advert);
    // The slot's only advert is for the running game itself, so the renderer takes the one from
    // INTERSTITIAL instead.
    EXPECT_EQ(full->advert->adURL, "com.example.reefdash");
    full->Click();
    ASSERT_EQ(h().services().urls->opened().size(), 1u);
    EXPECT_NE(h().services().urls->opened()[0].find("id=com.example.reefdash"), std::string::npos);
    engine::Reachability::setTestOverride(false);
    // The same press while offline opens nothing, so the count stays at the one page from before.
    full->Click();
    EXPECT_EQ(h().services().urls->opened().size(), 1u);
    // Only this game in the slot and in the fallback: nothing is shown.
    ZXAdRenderer* small = Renderer("death_full", AdvertType::Small);
    small->Enable();
    EXPECT_FALSE(small->advert);
}

TEST_F(AdRendererTest, ACarouselPingPongsThroughItsSlidesRestingBetween) {
    for (int children : {4, 1}) {
        SCOPED_TRACE(children);
        engine::GameObject* go = engine::GameObject::create("carousel");
        // Kept inactive while it is put together, so the carousel becomes active only when its
        // holder and slides are in place.
        go->setActive(false);
        engine::GameObject* holder = engine::GameObject::create("adHolder", go->transform());
        for (int i = 0; i < children; ++i)
            engine::GameObject::create("slide", holder->transform());
        auto* c = go->addComponent<HouseAdCarousel>();
        c->adHolder = holder->transform();
        c->verticalScrolling = false;
        go->setActive(true);
        std::vector<float> stops;
        // A cycle is 5 s of rest and 3 s of sliding. The first slide runs from 5 s to 8 s and the
        // first sample is taken at 9 s, one second into the next rest; every later sample falls at
        // the same point of its cycle.
        StepSeconds(1.0); // then each sample lies in a rest
        for (int s = 0; s < 8; ++s) {
            StepSeconds(8.0); // 5 s rest and 3 s slide
            stops.push_back(holder->transform()->localPosition().x);
        }
        // One slide moves the holder by 16. Four children go out to 48 and back to 0, which
        // repeats after six stops; a single child still swings between 0 and 16.
        const std::vector<float> expected = children == 4 ? std::vector<float>{16, 32, 48, 32, 16, 0, 16, 32}
                                                          : std::vector<float>{16, 0, 16, 0, 16, 0, 16, 0};
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(stops[i], expected[i], 0.01f) << i;
        engine::destroy(go);
        Step();
    }
}

TEST_F(AdRendererTest, TheOlderFullScreenAdvertCyclesThreePicturesAndChecksItsLinks) {
    engine::GameObject* go = engine::GameObject::create("FullScreenHouseAd");
    auto* ad = go->addComponent<FullScreenHouseAd>();
    ad->GoToLink(); // before the first picture: nothing
    ad->androidAdLinks = {"market://details?id=com.example.a"};
    std::string order;
    // Four pictures use the indices 0, 1, 2, 0. With one link in the list, only the first and last
    // presses find an address, hence two opened pages; indices 1 and 2 lie past the end of the
    // list.
    for (int i = 0; i < 4; ++i) {
        ad->SetNewTexture();
        order += std::to_string(ad->textureIndex);
        ad->GoToLink();
    }
    EXPECT_EQ(order, "0120");
    // Only the first link exists: the other indices open nothing.
    EXPECT_EQ(h().services().urls->opened().size(), 2u);
}
