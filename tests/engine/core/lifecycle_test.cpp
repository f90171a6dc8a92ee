// Life-cycle order of components: wakes, enables, starts, updates and destruction, also when a callback
// changes activation in the middle of it.
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by the recorders of a test and written in call order. CallbackOrder empties it before a
// case runs, since entries of an earlier test would otherwise shift the comparison.
std::vector<std::string> g_log;

// Writes "id:callback" for the callbacks it overrides, so "a:Start" means Start ran on the
// recorder named a. The wakes and enables come from addComponent or setActive, the frame callbacks
// from Engine::step.
struct Recorder : Component {
    std::string id;
    std::function<void(Recorder&, const char*)> hook; // runs after each callback is logged
    explicit Recorder(std::string name) : id(std::move(name)) {}
    // The entry goes in before the hook runs, so whatever the hook sets off is logged after its
    // cause: deactivating inside Start gives "a:Start" and then "a:OnDisable".
    void note(const char* what) {
        g_log.push_back(id + ":" + what);
        if (hook) hook(*this, what);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};

struct Early : Recorder {
    // Below the order of a plain Recorder, so an Early created later is still updated first.
    static constexpr int EXECUTION_ORDER = -10;
    using Recorder::Recorder;
};

// run builds its objects in the engine it is given, steps the frames and closes with end();
// expected is the log up to that point.
struct Case {
    const char* name;
    std::function<void(Engine&)> run;
    std::vector<std::string> expected;
};

class LifecycleTest : public ::testing::TestWithParam<Case> {};

// The engine lives in an inner scope, so it is torn down before the log is compared. Whatever its
// destructor logs lands behind the "--end" entry and is dropped by the copy loop.
TEST_P(LifecycleTest, CallbackOrder) {
    g_log.clear();
    {
        // Made before any object: GameObject::create is given no engine, so one has to exist by
        // then.
        Engine engine;
        GetParam().run(engine);
    }
    // Tear-down callbacks are not part of the cases.
    std::vector<std::string> got;
    for (auto& s : g_log) {
        if (s == "--end") break;
        got.push_back(s);
    }
    EXPECT_EQ(got, GetParam().expected);
}

// Has to be the last call of a case. Without the marker the copy loop would run to the end of the
// log and take in the callbacks of the tear-down.
void end() {
    g_log.push_back("--end");
}

// The name of a case becomes the suffix of its test name, so names must be unique and hold nothing
// but letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleTest,
    ::testing::Values(
        Case{"ActiveObject",
             [](Engine& e) {
                 GameObject::create("a")->addComponent<Recorder>("a");
                 // The marker shows that Awake and OnEnable run inside addComponent, while Start
                 // waits for the first step.
                 g_log.push_back("built");
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "built", "a:Start", "a:Update", "a:LateUpdate"}},
        Case{"WakesOfOneBuildBeforeStarts",
             [](Engine& e) {
                 GameObject::create("a")->addComponent<Recorder>("a");
                 GameObject::create("b")->addComponent<Recorder>("b");
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start", "a:Update", "b:Update",
              "a:LateUpdate", "b:LateUpdate"}},
        Case{"InactiveObjectWakesOnFirstActivation",
             [](Engine& e) {
                 GameObject* go = GameObject::create("a");
                 // Comes before addComponent, because adding to an active object would wake the
                 // component at once.
                 go->setActive(false);
                 go->addComponent<Recorder>("a");
                 e.step();
                 g_log.push_back("activate");
                 go->setActive(true);
                 e.step();
                 end();
             },
             {"activate", "a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        Case{"DeactivatedDuringAwake",
             [](Engine& e) {
                 GameObject* go = GameObject::create("a");
                 go->setActive(false);
                 auto* r = go->addComponent<Recorder>("a");
                 // Awake switches its own object off, so the OnEnable that would follow is held
                 // back and the step after it logs nothing. The second activation gives OnEnable
                 // and Start but no second Awake: a component wakes once.
                 r->hook = [](Recorder& self, const char* w) {
                     if (std::string(w) == "Awake") self.gameObject()->setActive(false);
                 };
                 go->setActive(true);
                 e.step();
                 r->hook = nullptr;
                 g_log.push_back("again");
                 go->setActive(true);
                 e.step();
                 end();
             },
             {"a:Awake", "again", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
        Case{"DeactivatedDuringStart",
             [](Engine& e) {
                 auto* r = GameObject::create("a")->addComponent<Recorder>("a");
                 // The rest of the frame is lost with the activation: after Start come neither
                 // Update nor LateUpdate. The second step makes sure that nothing is caught up
                 // later.
                 r->hook = [](Recorder& self, const char* w) {
                     if (std::string(w) == "Start") self.gameObject()->setActive(false);
                 };
                 e.step();
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "a:Start", "a:OnDisable"}},
        Case{"DeactivatedDuringUpdateStopsLaterUpdates",
             [](Engine& e) {
                 auto* r = GameObject::create("a")->addComponent<Recorder>("a");
                 // The check is made again between the phases of one frame: Update has run, yet
                 // the LateUpdate of the same frame is skipped.
                 r->hook = [](Recorder& self, const char* w) {
                     if (std::string(w) == "Update") self.gameObject()->setActive(false);
                 };
                 e.step();
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable"}},
        Case{"ExecutionOrderBeforeCreationOrder",
             [](Engine& e) {
                 GameObject::create("a")->addComponent<Recorder>("a");
                 // The order touches Update and LateUpdate alone. Here b is created second and has
                 // order -10, so it wakes and starts after a but is updated before it.
                 GameObject::create("b")->addComponent<Early>("b");
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start", "b:Update", "a:Update",
              "b:LateUpdate", "a:LateUpdate"}},
        Case{"DestroyingParentTakesChildAtEndOfFrame",
             [](Engine& e) {
                 GameObject* p = GameObject::create("p");
                 GameObject* c = GameObject::create("c", p->transform());
                 c->addComponent<Recorder>("c");
                 e.step();
                 // The component sits on the child, which shows that the destruction reaches down
                 // the hierarchy. The destroy call itself logs nothing; the next step brings
                 // OnDisable and OnDestroy, with no further Update before them.
                 destroy(p);
                 g_log.push_back("destroy called");
                 e.step();
                 end();
             },
             {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "destroy called", "c:OnDisable",
              "c:OnDestroy"}},
        Case{"ComponentAddedDuringUpdateStartsNextFrame",
             [](Engine& e) {
                 auto* r = GameObject::create("a")->addComponent<Recorder>("a");
                 r->hook = [](Recorder& self, const char* w) {
                     if (std::string(w) == "Update" && self.id == "a") {
                         // Cleared so that the Update of the second frame does not add another
                         // component.
                         self.hook = nullptr;
                         // The newcomer wakes and is enabled inside the Update of a, but gets no
                         // LateUpdate in that frame. Its Start comes in the next frame, ahead of
                         // the Update of a.
                         self.gameObject()->addComponent<Recorder>("n");
                     }
                 };
                 e.step();
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "n:Awake", "n:OnEnable", "a:LateUpdate",
              "n:Start", "a:Update", "n:Update", "a:LateUpdate", "n:LateUpdate"}},
        Case{"DisabledComponentNeitherStartsNorUpdates",
             [](Engine& e) {
                 auto* r = GameObject::create("a")->addComponent<Recorder>("a");
                 // OnDisable comes at once, before any Start. The first step therefore logs
                 // nothing, and Start is made up for in the step after the component is enabled
                 // again.
                 r->setEnabled(false);
                 e.step();
                 r->setEnabled(true);
                 e.step();
                 end();
             },
             {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Handles, EmptyFromTheEndOfTheFrameOfDestroy) {
    Engine engine;
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child", parent->transform());
    auto* comp = child->addComponent<Recorder>("c");
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(comp);
    // A handle to the base type made from the derived one; it must become empty together with it.
    Ref<Component> baseRef = compRef;
    // Just the parent is destroyed by name; the child and its component have to go with it.
    destroy(parent);
    destroy(parent); // twice is harmless
    EXPECT_TRUE(childRef) << "the destruction is carried out at the end of the frame";
    engine.step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    // A new object reusing the slot is not reachable through the old handle.
    GameObject* fresh = GameObject::create("fresh");
    EXPECT_FALSE(parentRef);
    // A handle taken from the new object does reach it, so the empty old handle is not the result
    // of a failed creation.
    EXPECT_EQ(Ref<GameObject>(fresh).get(), fresh);
}

// The first step lets the component live through a normal frame, the second carries out the
// destruction. The object must then still have its transform.
TEST(Handles, DestroyingOneComponentKeepsTheObject) {
    Engine engine;
    GameObject* go = GameObject::create("a");
    auto* r = go->addComponent<Recorder>("a");
    Ref<Recorder> ref(r);
    engine.step();
    destroy(r);
    engine.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

// Both searches skip inactive objects unless told otherwise. A bare name finds a child below the
// root, and a path names the parents as well.
TEST(Find, ByNamePathAndType) {
    Engine engine;
    GameObject* root = GameObject::create("Menu");
    GameObject* button = GameObject::create("Play", root->transform());
    button->addComponent<Recorder>("b");
    GameObject* hidden = GameObject::create("Hidden", root->transform());
    hidden->setActive(false);
    hidden->addComponent<Early>("h");
    EXPECT_EQ(findObject("Play"), button);
    EXPECT_EQ(findObject("Menu/Play"), button);
    EXPECT_EQ(findObject("Hidden"), nullptr);
    EXPECT_EQ(engine.activeScene()->findIncludingInactive("Menu/Hidden"), hidden);
    EXPECT_EQ(findObjectOfType<Early>(), nullptr);
    EXPECT_NE(findObjectOfType<Early>(true), nullptr);
    // Early is a Recorder too, so the hidden child also holds a match; the one on the active
    // button is expected.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), button->getComponent<Recorder>());
}

// The leaving save hangs on these: focus loss, pause and quit reach the handlers (after the components'
// own callbacks); regaining focus and resuming do not.
TEST(ApplicationEvents, HandlersHearFocusLossPauseAndQuit) {
    // Declared outside the engine's scope because the handler holds a reference to it and the last
    // check comes after the engine is gone.
    std::vector<AppEvent> heard;
    {
        Engine engine;
        engine.addApplicationEventHandler([&](AppEvent e) { heard.push_back(e); });
        // Four events are queued and one step delivers them in the order of posting. The handler
        // hears two: resuming and regaining focus are left out.
        engine.postFocusChanged(false);
        engine.postPauseChanged(true);
        engine.postPauseChanged(false);
        engine.postFocusChanged(true);
        EXPECT_TRUE(heard.empty()) << "platform events wait for the next frame";
        engine.step();
        EXPECT_EQ(heard, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::Paused}));
        engine.shutdown();
        engine.shutdown(); // once only
    }
    // Checked after the engine's destructor, so a single Quit also proves that the destructor does
    // not announce it again after shutdown.
    EXPECT_EQ(heard, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::Paused, AppEvent::Quit}));
}

} // namespace
