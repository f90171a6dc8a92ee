#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Writes "<own object> enter|stay|exit <other object>" for every trigger message it gets.
class TriggerRecorder : public Component {
public:
    explicit TriggerRecorder(Log* log) : m_log(log) {}
    void OnTriggerEnter(Collider* other) override { record("enter", other); }
    void OnTriggerStay(Collider* other) override { record("stay", other); }
    void OnTriggerExit(Collider* other) override { record("exit", other); }

private:
    void record(const char* what, Collider* other) {
        m_log->push_back(name() + " " + what + " " + other->name());
    }
    Log* m_log;
};

class PhysicsTriggers : public ::testing::Test {
protected:
    void TearDown() override { Physics::clearTriggerContacts(); }

    template <typename C> C* body(const char* name, Vec3 position, bool trigger) {
        GameObject* go = GameObject::create(name);
        go->transform()->setPosition(position);
        go->addComponent<TriggerRecorder>(&m_log);
        C* c = go->addComponent<C>();
        c->setIsTrigger(trigger);
        return c;
    }
    Log step() {
        m_log.clear();
        Physics::updateTriggers();
        return m_log;
    }

    Engine m_engine;
    Log m_log;
};

TEST_F(PhysicsTriggers, EnterStayExitOnBothObjects) {
    SphereCollider* zone = body<SphereCollider>("Zone", {0, 0, 0}, true);
    BoxCollider* runner = body<BoxCollider>("Runner", {0, 0, -5}, false);
    EXPECT_EQ(step(), Log{});

    runner->transform()->setPosition({0, 0, -0.9f});
    EXPECT_EQ(step(), (Log{"Zone enter Runner", "Runner enter Zone"}));
    EXPECT_EQ(step(), (Log{"Zone stay Runner", "Runner stay Zone"}));
    runner->transform()->setPosition({0, 0, 5});
    EXPECT_EQ(step(), (Log{"Zone exit Runner", "Runner exit Zone"}));
    EXPECT_EQ(step(), Log{});

    // Switching a collider off ends the contact as leaving would; switching it on starts a new one.
    runner->transform()->setPosition({0, 0, 0});
    step();
    zone->setEnabled(false);
    EXPECT_EQ(step(), (Log{"Zone exit Runner", "Runner exit Zone"}));
    zone->setEnabled(true);
    EXPECT_EQ(step(), (Log{"Zone enter Runner", "Runner enter Zone"}));
    runner->gameObject()->setActive(false);
    EXPECT_EQ(step(), (Log{"Zone exit Runner", "Runner exit Zone"}));
}

TEST_F(PhysicsTriggers, PairsAreCountedOnceAndOnlyWithTriggers) {
    body<SphereCollider>("A", {0, 0, 0}, true);
    body<SphereCollider>("B", {0.5f, 0, 0}, true);
    body<BoxCollider>("Solid", {0, 0, 0.5f}, false);
    body<BoxCollider>("Other", {0, 0.5f, 0.5f}, false);
    Log log = step();
    std::sort(log.begin(), log.end());
    // Two solid boxes touching each other report nothing; two triggers report once each way.
    EXPECT_EQ(log,
              (Log{"A enter B", "A enter Other", "A enter Solid", "B enter A", "B enter Other",
                   "B enter Solid", "Other enter A", "Other enter B", "Solid enter A", "Solid enter B"}));

    // A second collider on the trigger's own object is part of it, not a contact.
    GameObject* a = m_engine.activeScene()->find("A");
    a->addComponent<BoxCollider>();
    log = step();
    EXPECT_EQ(std::find(log.begin(), log.end(), "A enter A"), log.end());
}

TEST_F(PhysicsTriggers, ATriggerStaysOneWhenItMovesToAnotherPlaceAndWhenSwitched) {
    BoxCollider* first = body<BoxCollider>("First", {0, 0, 20}, false);
    body<BoxCollider>("Runner", {0, 0, 0}, false);
    SphereCollider* zone = body<SphereCollider>("Zone", {0, 0, 0}, true);
    // The first collider leaving puts the last one, the zone, in its place.
    first->setEnabled(false);
    EXPECT_EQ(step(), (Log{"Zone enter Runner", "Runner enter Zone"}));
    zone->setIsTrigger(false);
    EXPECT_EQ(step(), (Log{"Zone exit Runner", "Runner exit Zone"}));
    zone->setIsTrigger(true);
    EXPECT_EQ(step(), (Log{"Zone enter Runner", "Runner enter Zone"}));
}

TEST_F(PhysicsTriggers, DestroyedPartnerEndsTheContactQuietly) {
    body<SphereCollider>("Zone", {0, 0, 0}, true);
    BoxCollider* coin = body<BoxCollider>("Coin", {0, 0, 0}, false);
    step();
    destroy(coin->gameObject());
    m_engine.step();
    EXPECT_EQ(step(), Log{});
    EXPECT_EQ(step(), Log{});
}

// A callback that switches colliders off, adds one, and steps triggers again: the step in progress
// finishes as it was, and the next step sees the changes.
class Smasher : public Component {
public:
    void OnTriggerEnter(Collider* other) override {
        other->setEnabled(false);
        gameObject()->addComponent<BoxCollider>();
        Physics::updateTriggers();
        ++entered;
    }
    int entered = 0;
};

TEST_F(PhysicsTriggers, CallbacksMayChangeTheWorld) {
    SphereCollider* zone = body<SphereCollider>("Zone", {0, 0, 0}, true);
    Smasher* smasher = zone->gameObject()->addComponent<Smasher>();
    BoxCollider* a = body<BoxCollider>("A", {0, 0, 0.5f}, false);
    BoxCollider* b = body<BoxCollider>("B", {0, 0, -0.5f}, false);
    step();
    EXPECT_EQ(smasher->entered, 2);
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    const Log next = step();
    // Both partners are off now: their contacts end; the zone's new boxes belong to its own object.
    EXPECT_NE(std::find(next.begin(), next.end(), "Zone exit A"), next.end());
    EXPECT_NE(std::find(next.begin(), next.end(), "Zone exit B"), next.end());
}

TEST_F(PhysicsTriggers, TheSystemSendsThemAfterFixedSteps) {
    m_engine.addSystem<PhysicsSystem>();
    body<SphereCollider>("Zone", {0, 0, 0}, true);
    body<BoxCollider>("Runner", {0, 0, 0}, false);
    m_log.clear();
    m_engine.step(0.1f);
    ASSERT_FALSE(m_log.empty());
    EXPECT_EQ(m_log[0], "Zone enter Runner");
}

} // namespace
