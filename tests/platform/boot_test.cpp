// The boot scene: the ads and the house-ad download start at once, the bar stays empty for the 4 s wait
// and then fills while "main" loads; the managers survive the switch; a "main" that cannot load ends the
// game with a reason instead of leaving it on the boot screen.
#include "platform_fixture.h"

#include "platform/boot_scene.h"
#include "platform/zx_house_ad_manager.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

using engine::AdFormat;

namespace {

// The fixture's own objects exist only once Boot has run, so a test here registers its scenes
// first, then boots, then steps.
class BootTest : public PlatformTest {
protected:
    // Replaces the inherited set-up with nothing, because what must be registered before booting
    // differs from test to test.
    void SetUp() override {}
    // Passing false leaves "main" unregistered, which is how the failing load is produced.
    void BootScene(bool withMain) {
        // Scenes registered by an earlier test would otherwise still be found, and the case
        // without "main" could load a leftover one.
        engine::SceneManager::clearRegistry();
        engine::SceneManager::registerScene("boot", [](engine::Scene& s) { buildBootScene(s); });
        if (withMain)
            engine::SceneManager::registerScene("main", [this](engine::Scene&) {
                ++m_mainBuilds;
                engine::GameObject::create("GameSceneMarker");
            });
        Boot(engine::HarnessOptions{}, "boot");
    }
    static engine::Scene* Active() { return engine::SceneManager::activeScene(); }
    // Returns -1 when the fill object is missing, so a check for 0 proves the bar is there and
    // empty, not just absent.
    static float BarWidth() {
        engine::GameObject* fill = engine::findObject("BootCanvas/LoadingBar/LoadingFill");
        return fill ? fill->getComponent<engine::Widget>()->size().x : -1.0f;
    }
    int m_mainBuilds = 0;
};

TEST_F(BootTest, WaitsThenLoadsTheGameSceneAndTheManagersSurvive) {
    BootScene(true);
    Step();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    Manager* ads = PluginInterface::AdsInstance();
    auto* houseAds = PluginInterface::HouseAdInstance();
    EXPECT_EQ(houseAds->downloadRequests, 1);
    // Initialisation must be the first call the network records; the loads are checked only after
    // it has been completed.
    EXPECT_EQ(net().calls().front().what, "initialize");
    net().completeInitialization();
    Step(2);
    // No age or consent has been stored by this test, so the single load of each format must carry
    // the restrictive extras. The size assertion also guards the indexing below it.
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
        const auto loads = Calls("load", f);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].request.get(engine::AdRequest::NonPersonalised), "1");
        EXPECT_EQ(loads[0].request.get(engine::AdRequest::MaxAdContentRating), "G");
        EXPECT_EQ(loads[0].request.get(engine::AdRequest::ChildDirectedTag), "0");
    }

    // The three frames already stepped add about 0.05 s at 60 frames per second, so this stops
    // near 3.95 s, just short of the 4 s wait.
    StepSeconds(3.9);
    EXPECT_EQ(Active()->name(), "boot");
    EXPECT_EQ(BarWidth(), 0.0f);
    float widest = 0;
    // The condition also samples the bar on the way, since its width can no longer be read once
    // "main" has replaced the boot scene.
    ASSERT_TRUE(h().stepUntil(
        [&] {
            if (Active()->name() == "boot") widest = std::max(widest, BarWidth());
            return Active()->name() == "main";
        },
        60));
    EXPECT_GT(widest, 0.0f);
    EXPECT_LE(widest, LoadGame::FULL_BAR_WIDTH);
    EXPECT_EQ(m_mainBuilds, 1);
    Step();
    EXPECT_TRUE(engine::findObject("GameSceneMarker"));
    // Comparing with pointers taken before the switch shows that the same objects survived, not
    // that new ones were made under the same names.
    EXPECT_EQ(engine::findObject("GoogleAdManager"), ads->gameObject());
    EXPECT_EQ(engine::findObject("ZXHouseAdManager"), houseAds->gameObject());
    EXPECT_EQ(PluginInterface::AdsInstance(), ads);
    // The native manager may be absent here, but if its object exists its instance must be set
    // too.
    EXPECT_TRUE(engine::findObject("ZXNativeManager") == nullptr || PluginInterface::NativeInstance());
    EXPECT_TRUE(Manager::AdsCreated);
    EXPECT_TRUE(LoadGame::FatalMessage().empty());
}

TEST_F(BootTest, AGameSceneThatCannotLoadEndsTheGameWithItsReason) {
    BootScene(false);
    // Runs 0.2 s past the 4 s wait, so that the load has been tried and has failed.
    StepSeconds(4.2);
    EXPECT_NE(LoadGame::FatalMessage().find("\"main\" could not be loaded"), std::string::npos)
        << LoadGame::FatalMessage();
    EXPECT_TRUE(m_log.contains("could not be loaded"));
    EXPECT_TRUE(engine::App::quitRequested());
}

TEST_F(BootTest, OlderLoaderFillsItsBarOverSixSecondsThenLoadsDemo) {
    engine::SceneManager::clearRegistry();
    engine::SceneManager::registerScene("web", [](engine::Scene&) {
        engine::GameObject* go = engine::GameObject::create("LoadWebGame");
        engine::GameObject* parent = engine::GameObject::create("LoaderParent");
        engine::GameObject* bar = engine::GameObject::create("Bar");
        bar->addComponent<engine::Widget>();
        LoadWebGame* web = go->addComponent<LoadWebGame>();
        web->LoaderParent = parent;
        web->loadingBar = bar->addComponent<engine::SpriteImage>();
    });
    engine::SceneManager::registerScene("Demo",
                                        [](engine::Scene&) { engine::GameObject::create("DemoMarker"); });
    Boot(engine::HarnessOptions{}, "web");
    Step();
    auto* bar = engine::findObject("Bar")->getComponent<engine::SpriteImage>();
    EXPECT_FLOAT_EQ(engine::findObject("LoaderParent")->transform()->localScale().x, 1.0f / 10000.0f);
    StepSeconds(4.0); // 1 s of growing, then 3 s of the 6 s fill
    // Three of six seconds give 0.5; the tolerance of 0.05 equals 0.3 s of filling.
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    // About 3 s of filling remain, so the limit of 240 frames, or 4 s, leaves roughly one second
    // for the scene change.
    ASSERT_TRUE(h().stepUntil([] { return engine::findObject("DemoMarker") != nullptr; }, 60 * 4));
}

} // namespace
