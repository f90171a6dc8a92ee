/*
 * Tests several helpers that don't depend on each other: opening objects on request, pausing by a
 * counter, building a plane, sizing and finding canvases, and copying a sprite frame out of an
 * atlas. The fixture boots an empty scene for those that need objects; the sprite test works on
 * pixel data alone. The activation flag and the pause counter are static and outlive a scene, so
 * their tests set them before use.
 */
#include "foundation/developer_tools.h"
#include "foundation/object_activator.h"
#include "foundation/pooled_object.h"
#include "foundation/ui_helpers.h"
#include "foundation/zx_utility.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/headless_harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/sprite_atlas.h"

#include <gtest/gtest.h>

namespace {

class SceneHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::registerScene("helpers", [](engine::Scene&) {});
        ASSERT_TRUE(harness.boot("helpers"));
    }
    engine::HeadlessHarness harness;
};

// Passing Popup as the template argument gives it a static activate flag of its own, apart from
// other activators. The override calls the base Open() and then counts, so the tests can see how
// often it ran.
struct Popup : ObjectActivator<Popup> {
    int opened = 0;
    void Open() override {
        ObjectActivator<Popup>::Open();
        ++opened;
    }
};

TEST_F(SceneHelpersTest, ActivatorOpensLiveOnesOrTheNextToWake) {
    Popup::activate = false;
    Popup* live = engine::GameObject::create("Live")->addComponent<Popup>();
    Popup::Activate(true);
    EXPECT_EQ(live->opened, 1);
    EXPECT_FALSE(Popup::activate);
    // The first popup has to be gone before the next Activate(), or that call would open it
    // instead of leaving the flag set.
    engine::destroy(live->gameObject());
    harness.step();
    Popup::Activate(); // none lives: the next one opens when it wakes
    EXPECT_TRUE(Popup::activate);
    Popup* later = engine::GameObject::create("Later")->addComponent<Popup>();
    // No step is needed: the popup wakes while it is being added, opens and clears the flag.
    EXPECT_EQ(later->opened, 1);
    EXPECT_FALSE(Popup::activate);
}

TEST_F(SceneHelpersTest, PauseCounterDrivesTheTimeScale) {
    PauseController::pauses = 0;
    PauseController::unpausedTime = 1.0f;
    engine::LogCapture capture;
    PauseController::Pause();
    PauseController::Pause();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Two pauses are pending, so the first Unpause leaves the game paused; the time scale returns
    // to 1 after the second.
    PauseController::Unpause(false);
    EXPECT_TRUE(PauseController::paused());
    PauseController::Unpause(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Pause(false) counts down, here from 0 to -1.
    PauseController::Pause(false); // below zero: logged as -1, then back to 0
    EXPECT_TRUE(capture.contains("pauses = -1"));
    EXPECT_EQ(PauseController::pauses, 0);
    PauseController::setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    PauseController::setTimeScale(1.0f);
}

TEST_F(SceneHelpersTest, ScriptedPlaneHasItsQuad) {
    // Names are compared letter for letter, so a change to them in CreatePlane must be made here
    // too.
    engine::GameObject* plane = ZXUtility::CreatePlane(2.0f);
    EXPECT_EQ(plane->name(), "New_Plane_Fom_Script");
    auto* filter = plane->getComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh());
    EXPECT_EQ(filter->mesh()->name(), "Scripted_Plane_New_Mesh");
    EXPECT_NE(plane->getComponent<engine::MeshRenderer>(), nullptr);
}

TEST_F(SceneHelpersTest, DesignHeightAndOutermostCanvas) {
    engine::GameObject* root = engine::GameObject::create("UIRoot");
    auto* canvas = root->addComponent<engine::Canvas>();
    // 800 is a starting value that the manager has to replace with 1133 when it wakes.
    canvas->setDesignHeight(800);
    root->setActive(false);
    root->addComponent<UIResolutionManager>(); // wakes when the object is activated
    root->setActive(true);
    EXPECT_FLOAT_EQ(canvas->designHeight(), 1133.0f);
    engine::GameObject* inner = engine::GameObject::create("Inner", root->transform());
    inner->addComponent<engine::Canvas>();
    engine::GameObject* leaf = engine::GameObject::create("Leaf", inner->transform());
    // The leaf has two canvases above it. The nearest is on Inner, but the one returned must be
    // the root's.
    EXPECT_EQ(ZXUtils::UI::GetCanvasRectTransform(leaf->transform()), canvas);
    EXPECT_EQ(ZXUtils::UI::GetCanvasRectTransform(nullptr), nullptr);
}

TEST(SpriteExtension, FramePixelsBecomeATexture) {
    engine::SpriteAtlas atlas("a", 4, 2);
    engine::Image img;
    img.width = 4;
    img.height = 2;
    img.pixels.assign(4 * 2 * 4, 0);
    // Row 0, column 2 of the 4-wide image is pixel 2, so its red byte is at index 8.
    img.pixels[(0 * 4 + 2) * 4] = 200; // red at (2, 0), the top row
    atlas.setPixels(img);
    // The frame starts at x 2, which makes the red pixel its top left corner.
    engine::SpriteFrame frame{"f", 2, 0, 2, 2, 0, 0, 0, 0};
    auto tex = SpriteExtension::TextureFromSprite(atlas, frame);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    // Rows are flipped in the copy: frame row 0 becomes row 1 of 2, so the pixel is number 1 * 2 +
    // 0 = 2.
    EXPECT_EQ(tex->pixels()[static_cast<size_t>((1 * 2 + 0) * 4)], 200); // top row is the texture's last
}

} // namespace
