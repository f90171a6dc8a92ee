/*
 * Exercises how PoolingManager hands out, takes back and destroys pooled objects. Create returns a
 * free wrapper from the template's pool or adds a new one, Recycle switches a wrapper off and
 * frees it, Prewarm fills a pool ahead of use and _NUKE empties everything. These static calls
 * work through the component in PoolingManager::Manager, so the fixture boots a scene that adds
 * one before it parses two templates. Wrapper pointers and pool sizes tell reuse from growth.
 */
#include "foundation/pooling_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

namespace {

// Builds the JSON by joining strings, so the name must need no escaping. A parse error is recorded
// as a test failure, but the function still returns the null pointer.
std::shared_ptr<engine::Template> makeTemplate(const char* name) {
    std::string error;
    auto t =
        engine::Template::parse(std::string("{\"name\":\"") + name + "\",\"position\":[0,5,0]}", name, error);
    EXPECT_TRUE(t) << error;
    return t;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is made by the scene's own setup function, so registration must come before
        // boot(); the check after it confirms that Manager is set.
        engine::SceneManager::registerScene("pool", [](engine::Scene&) {
            engine::GameObject::create("Pool")->addComponent<PoolingManager>();
        });
        ASSERT_TRUE(harness.boot("pool"));
        ASSERT_NE(PoolingManager::Manager, nullptr);
        box = makeTemplate("Box");
        ball = makeTemplate("Ball");
    }
    engine::HeadlessHarness harness;
    std::shared_ptr<engine::Template> box, ball;
};

TEST_F(PoolTest, ReusesTheOldestFreeWrapperSwitchedOnAndPlacedAnew) {
    ZXManagedObject* a = PoolingManager::Create(box, {1, 0, 0});
    ZXManagedObject* b = PoolingManager::Create(box, {2, 0, 0});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), PoolingManager::Manager->transform());
    EXPECT_EQ(PoolingManager::Manager->PoolOf(box)->Objects.size(), 2u);

    // b is freed before a, yet the next Create returns a: the choice follows the order in the
    // pool, not the order of recycling.
    PoolingManager::Recycle(b);
    PoolingManager::Recycle(a);
    EXPECT_FALSE(a->object()->activeSelf());
    PoolingManager::Recycle(a); // twice: still free
    EXPECT_FALSE(a->activeInScene());

    // A caller re-parented the first; it keeps that parent when it comes back out.
    engine::GameObject* holder = engine::GameObject::create("Holder");
    a->transform()->setParent(holder->transform());
    ZXManagedObject* again = PoolingManager::Create(box, {7, 0, 3}, engine::quatFromEuler({0, 90, 0}));
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->object()->activeSelf());
    EXPECT_TRUE(again->activeInScene());
    EXPECT_EQ(again->transform()->parent(), holder->transform());
    EXPECT_NEAR(again->transform()->position().x, 7.0f, 1e-4f);
    EXPECT_NEAR(again->transform()->eulerAngles().y, 90.0f, 1e-3f);
    // Still two, because Create reused a and b stays free.
    EXPECT_EQ(PoolingManager::Manager->PoolOf(box)->Objects.size(), 2u);
}

TEST_F(PoolTest, PrewarmFillsThePoolSwitchedOffAndCreateTakesFromIt) {
    ZXManagedObject* inUse = PoolingManager::Create(box);
    // The count is a target for the whole pool, not a number to add: one object in use plus two
    // new ones makes 3.
    PoolingManager::Prewarm(box, 3);
    const auto* pool = PoolingManager::Manager->PoolOf(box);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->Objects.size(), 3u); // the one in use counts
    EXPECT_TRUE(inUse->activeInScene());
    // Starts at 1 because Objects[0] is the wrapper in use, which prewarming must leave switched
    // on.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(pool->Objects[i]->activeInScene());
        EXPECT_FALSE(pool->Objects[i]->object()->activeSelf());
        EXPECT_EQ(pool->Objects[i]->transform()->parent(), PoolingManager::Manager->transform());
    }
    PoolingManager::Prewarm(box, 2); // never shrinks nor grows past what it holds
    EXPECT_EQ(pool->Objects.size(), 3u);

    ZXManagedObject* a = PoolingManager::Create(box, {4, 0, 0});
    ZXManagedObject* b = PoolingManager::Create(box, {5, 0, 0});
    // Free wrappers are taken in pool order, index 1 and then 2, and the size stays at 3 until
    // none is free.
    EXPECT_EQ(a, pool->Objects[1].get());
    EXPECT_EQ(b, pool->Objects[2].get());
    EXPECT_TRUE(b->object()->activeSelf());
    EXPECT_EQ(pool->Objects.size(), 3u);
    EXPECT_NE(PoolingManager::Create(box), nullptr); // past the warm ones it grows as before
    EXPECT_EQ(pool->Objects.size(), 4u);

    PoolingManager::Prewarm(nullptr, 5); // nothing to fill
    // Asking for the pool of a template that was never used gives null.
    EXPECT_EQ(PoolingManager::Manager->PoolOf(ball), nullptr);
}

TEST_F(PoolTest, RecycleOfWhatIsNotPooledHere) {
    // The cast selects the overload for wrappers, since Recycle accepts other pointer types too
    // and a bare nullptr would not say which is meant.
    PoolingManager::Recycle(static_cast<ZXManagedObject*>(nullptr));
    engine::GameObject* model = engine::GameObject::create("PlayerModel");
    // The Ref turns false once its object is destroyed, which is checked after a step.
    engine::Ref<engine::GameObject> modelRef(model);
    PoolingManager::Recycle(model);
    harness.step();
    EXPECT_FALSE(modelRef); // made outside the pool: destroyed

    engine::LogCapture capture;
    ZXManagedObject* pooled = PoolingManager::Create(box);
    // Passing a template is refused with a log entry, and the object made from it stays on.
    PoolingManager::Recycle(box); // a template
    EXPECT_TRUE(capture.contains("is a template"));
    EXPECT_TRUE(pooled->object()->activeSelf());

    // This wrapper names a template but was not made by its pool. Recycle logs that and leaves the
    // active flag as it was, so the object is not treated as free.
    ZXManagedObject stranger(engine::GameObject::create("Stranger"));
    stranger.m_TemplateObjectReference = ball; // claims a pool it is not in
    stranger.m_ActiveInScene = true;
    PoolingManager::Recycle(&stranger);
    EXPECT_TRUE(stranger.m_ActiveInScene);
    EXPECT_TRUE(capture.contains("is not an object of this pool"));

    // With no template reference the wrapper's object is switched off and kept, unlike the bare
    // GameObject above, which is destroyed.
    ZXManagedObject lookAt(engine::GameObject::create("Camera Lookat")); // outside any pool: switched off
    lookAt.m_ActiveInScene = true;
    PoolingManager::Recycle(&lookAt);
    EXPECT_FALSE(lookAt.object()->activeSelf());
}

TEST_F(PoolTest, NukeDestroysEveryPooledObjectAndStartsAgain) {
    engine::Random::seed(1);
    // With a single entry the draw can give nothing but ball, whatever the seed.
    std::shared_ptr<engine::Template> only[] = {ball};
    ZXManagedObject* r = PoolingManager::CreateRandom(only);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->templateRef(), ball);
    // Separate Refs follow the object and its wrapper, because _NUKE must end both; r itself must
    // not be used after that call.
    engine::Ref<engine::GameObject> obj(r->object());
    engine::Ref<ZXManagedObject> wrapper(r);
    PoolingManager::_NUKE();
    harness.step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(wrapper);
    EXPECT_EQ(PoolingManager::Manager->PoolCount(), 0u);
    EXPECT_NE(PoolingManager::Create(ball), nullptr);
}

TEST_F(PoolTest, WithoutAManagerCallsLogAndGiveNone) {
    // Manager must read as null once its component is gone, so that Create can log and return null
    // instead of using a dead manager.
    engine::destroy(PoolingManager::Manager->gameObject());
    harness.step();
    EXPECT_EQ(PoolingManager::Manager, nullptr);
    engine::LogCapture capture;
    EXPECT_EQ(PoolingManager::Create(box), nullptr);
    EXPECT_TRUE(capture.contains("no pooling manager"));
}

} // namespace
