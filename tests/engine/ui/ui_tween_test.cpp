// Tweeners land exactly on their end values, report the end once, play back and reset.
#include "engine/testing/headless_harness.h"
#include "engine/ui/tweener.h"
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct UiTween : ::testing::Test {
    void SetUp() override {
        SceneManager::registerScene("empty", [](Scene&) {});
        ASSERT_TRUE(h.boot("empty"));
        Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
        widget = createWidget("Badge", canvas->transform(), {50, 50});
        go = widget->gameObject();
    }
    HeadlessHarness h;
    Widget* widget = nullptr;
    GameObject* go = nullptr;
};

TEST_F(UiTween, LandsExactlyOnTheEndValueAndFinishesOnce) {
    widget->setAlpha(0.3f);
    go->transform()->setLocalPosition({0.1f, 0.7f, 0});
    int alphaDone = 0;
    TweenAlpha* a = TweenAlpha::Begin(go, 0.5f, 0.7f);
    a->ease = Ease::EaseInOut;
    a->onFinished.connect([&] { ++alphaDone; });
    TweenPosition* p = TweenPosition::Begin(go, 0.25f, {0.3f, -11.9f, 0});
    p->ease = Ease::EaseOut;
    h.step(10);
    EXPECT_GT(widget->alpha(), 0.3f);
    EXPECT_LT(widget->alpha(), 0.7f);
    h.step(30);
    EXPECT_EQ(widget->alpha(), 0.7f);
    EXPECT_EQ(go->transform()->localPosition(), Vec3(0.3f, -11.9f, 0));
    EXPECT_EQ(alphaDone, 1);
    EXPECT_FALSE(a->enabled());

    a->PlayReverse();
    h.step(40);
    EXPECT_EQ(widget->alpha(), 0.3f);
    EXPECT_EQ(alphaDone, 2);

    a->PlayForward();
    h.step(5);
    a->ResetToBeginning();
    EXPECT_EQ(widget->alpha(), 0.3f);
    EXPECT_EQ(a->factor(), 0.0f);
}

TEST_F(UiTween, ZeroDurationAppliesAtOnceAndScaleAndRotationFollow) {
    int done = 0;
    TweenScale::Begin(go, 0, {2, 3, 1})->onFinished.connect([&] { ++done; });
    EXPECT_EQ(go->transform()->localScale(), Vec3(2, 3, 1));
    h.step();
    EXPECT_EQ(done, 1); // reported at the next update, to the listener added after Begin
    TweenRotation* r = TweenRotation::Begin(go, 1, {0, 0, 90});
    h.step(30);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 45, 1.0f);
    h.step(40);
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3f);
    EXPECT_FALSE(r->enabled());
    // Begin again on a finished tweener starts anew from where the object stands.
    TweenScale::Begin(go, 0.5f, {1, 1, 1});
    h.step(40);
    EXPECT_EQ(go->transform()->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(done, 2); // the listener stays for the next run
}

} // namespace
