// The ribbon trail behind a moving object: emitting, its length cap, ending and fading out.
#include "engine/core/engine.h"
#include "engine/render/ribbon_trail.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The trail is tested by moving its object along world z and advancing it a sixtieth of a second
// after each move, so every point is taken from the new position. pathLength() sums the gaps
// between the active points, to compare with the length given to emit().
class RibbonTrailTest : public ::testing::Test {
protected:
    Engine engine;
    // Declared after the engine, so the engine is constructed before the object is created.
    RibbonTrail* trail = GameObject::create("Trail")->addComponent<RibbonTrail>();
    void moveForward(float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            trail->transform()->translate({0, 0, step}, Space::World);
            trail->advance(1.0f / 60.0f);
        }
    }
    float pathLength() const {
        auto pts = trail->activePoints();
        float total = 0;
        for (size_t i = 1; i < pts.size(); ++i)
            total += glm::length(pts[i] - pts[i - 1]);
        return total;
    }
};

TEST_F(RibbonTrailTest, FollowsTheOffsetPointUpToItsLength) {
    EXPECT_FALSE(trail->isActive());
    trail->emit(20, -0.18f);
    EXPECT_TRUE(trail->isActive());
    moveForward(0.5f, 100); // 50 units
    auto pts = trail->activePoints();
    ASSERT_GE(pts.size(), 2u);
    // The newest point is last: 100 steps of 0.5 put the head at z 50, and the cap of 20 leaves
    // the tail near z 30.
    EXPECT_NEAR(pts.back().z, 50, 1e-3f);
    EXPECT_NEAR(pts.back().x, -0.18f, 1e-4f);
    EXPECT_NEAR(pathLength(), 20, 1e-3f);

    CameraView view;
    view.position = {0, 5, 40};
    const Mesh* mesh = trail->buildGeometry(view);
    ASSERT_TRUE(mesh);
    // Opaque at the head, clear at the tail.
    EXPECT_EQ(mesh->vertices().front().color.a, 0.0f);
    EXPECT_GT(mesh->vertices().back().color.a, 0.5f);
}

TEST_F(RibbonTrailTest, EndedRibbonFadesWhileANewOneStarts) {
    trail->emit(20, 0);
    moveForward(0.2f, 30);
    trail->end();
    EXPECT_FALSE(trail->isActive());
    EXPECT_EQ(trail->visibleRibbons(), 1);
    trail->emit(80, 0.1f);
    moveForward(0.2f, 10);
    EXPECT_EQ(trail->visibleRibbons(), 2);
    // The cast drops any part frame and the extra one steps past the end of the fade: a fade time
    // of 0.5 would give 31 frames.
    moveForward(0.2f, static_cast<int>(trail->fadeTime * 60) + 1);
    EXPECT_EQ(trail->visibleRibbons(), 1); // only the emitting one is left
    trail->end();
    moveForward(0.2f, static_cast<int>(trail->fadeTime * 60) + 1);
    EXPECT_EQ(trail->visibleRibbons(), 0);
    CameraView view;
    EXPECT_EQ(trail->buildGeometry(view), nullptr);
}

TEST_F(RibbonTrailTest, StandingStillAddsNoPoints) {
    trail->emit(20, 0);
    moveForward(0, 100);
    EXPECT_EQ(trail->activePoints().size(), 1u);
}

} // namespace
