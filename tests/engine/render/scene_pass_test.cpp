// The scene pass over the null backend: grouping into instanced calls, transparent order, culling masks,
// camera order, lines and post-render hooks.
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_render.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class ScenePassTest : public ::testing::Test {
protected:
    Engine engine;
    Renderer renderer{std::make_unique<NullBackend>()};
    NullBackend& backend() { return static_cast<NullBackend&>(renderer.backend()); }

    void SetUp() override { App::setScreenSize(640, 1136); }

    Camera* camera(const char* name, float depth, Vec3 pos = {0, 0, -10}) {
        auto* go = GameObject::create(name);
        go->transform()->setPosition(pos);
        auto* cam = go->addComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    MeshRenderer* object(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vec3 pos,
                         int layer = 0) {
        auto* go = GameObject::create("Object");
        go->setLayer(layer);
        go->transform()->setPosition(pos);
        go->addComponent<MeshFilter>()->setMesh(mesh);
        auto* r = go->addComponent<MeshRenderer>();
        r->setSharedMaterial(mat);
        return r;
    }
    void frame() {
        renderer.beginFrame(640, 1136);
        renderScene(renderer);
        renderer.endFrame();
    }
};

TEST_F(ScenePassTest, GroupsByMaterialAndMesh) {
    camera("Main", 0);
    std::vector<std::shared_ptr<Mesh>> meshes = {Mesh::box(), Mesh::sphere(), Mesh::cylinder()};
    std::vector<std::shared_ptr<Material>> mats;
    // Each with its own texture: materials that differ only in colour would share calls.
    for (int i = 0; i < 10; ++i) {
        mats.push_back(std::make_shared<Material>());
        mats.back()->setMainTexture(std::make_shared<Texture>(1, 1));
    }
    // All near enough to be drawn in full: smaller on screen, spheres and cylinders would draw coarser.
    for (int i = 0; i < 300; ++i)
        object(meshes[static_cast<size_t>(i % 3)], mats[static_cast<size_t>(i % 10)],
               {float(i % 7 - 3), 0, float(i % 10)});
    frame();
    // 3 meshes x 10 materials, interleaved so each pairing occurs.
    EXPECT_EQ(renderer.stats().drawCalls, 30);
    EXPECT_EQ(renderer.stats().instances, 300);
}

// Materials whose looks differ only in colour, and primitives that differ only in size, draw together: the
// colour and the size travel with each copy.
TEST_F(ScenePassTest, ColoursAndSizesTravelWithTheirCopies) {
    struct Recording : NullBackend {
        std::vector<DrawInstance> copies;
        void drawInstances(const Mesh& mesh, const Material& m, const DrawInstance* in, size_t n) override {
            NullBackend::drawInstances(mesh, m, in, n);
            copies.insert(copies.end(), in, in + n);
        }
    };
    auto owned = std::make_unique<Recording>();
    Recording& rec = *owned;
    Renderer r(std::move(owned));
    camera("Main", 0);
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    const Vec3 sizes[] = {{1, 1, 1}, {3, 0.2f, 40}, {0.5f, 2, 0.5f}};
    for (int i = 0; i < 30; ++i) {
        auto mat = std::make_shared<Material>();
        mat->setColor(colours[i % 3]);
        object(Mesh::box(sizes[i / 10]), mat, {0, 0, float(i)});
    }
    auto other = std::make_shared<Material>();
    other->setDoubleSided(true);
    object(Mesh::box(), other, {0, 0, 1});
    r.beginFrame(640, 1136);
    renderScene(r);
    r.endFrame();
    EXPECT_EQ(r.stats().drawCalls, 2);
    EXPECT_EQ(r.stats().instances, 31);
    ASSERT_EQ(rec.copies.size(), 31u);
    // Each copy's colour and world-space size are its own object's.
    int matched = 0;
    for (const DrawInstance& c : rec.copies) {
        const float z = c.model[3].z;
        if (c.model[3].x != 0 || z != std::floor(z)) continue;
        const int i = static_cast<int>(z);
        const Mesh& drawn = *rec.draws()[0].mesh;
        const Vec3 size = Vec3(glm::length(Vec3(c.model[0])), glm::length(Vec3(c.model[1])),
                               glm::length(Vec3(c.model[2]))) *
                          drawn.bounds().size();
        if (c.color == colours[i % 3] && glm::length(size - sizes[i / 10]) < 1e-4f) ++matched;
    }
    EXPECT_EQ(matched, 30);
    EXPECT_EQ(rec.draws()[0].mesh, rec.draws()[1].mesh); // every box is drawn as the one unit box
}

// Copies small on screen are drawn as the primitive's coarser stand-in, in a call of their own; a copy seen
// large keeps the full mesh, however far, and so does a mesh without stand-ins.
TEST_F(ScenePassTest, SmallCopiesDrawCoarserStandIns) {
    camera("Main", 0);
    auto mat = std::make_shared<Material>();
    auto ball = Mesh::sphere();
    Vec3 scale;
    const Mesh* full = ball->drawnAs(scale);
    object(ball, mat, {0, 0, 0});
    object(ball, mat, {1, 0, 0});
    object(ball, mat, {0, 0, 300});
    object(Mesh::sphere(40), mat, {0, 0, 300})->transform()->setPosition({5, 0, 300});
    auto made = std::make_shared<Mesh>("Made");
    made->setData(ball->vertices(), ball->indices());
    object(made, mat, {0, 0, 300});
    frame();
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 3u);
    size_t fullCopies = 0, coarseCopies = 0, madeCopies = 0;
    for (const auto& draw : d) {
        if (draw.mesh == full) {
            fullCopies += draw.instances;
        } else if (draw.mesh == made.get()) {
            madeCopies += draw.instances;
        } else {
            EXPECT_LT(draw.mesh->triangleCount(), full->triangleCount() / 2);
            EXPECT_EQ(draw.firstPosition.z, 300);
            coarseCopies += draw.instances;
        }
    }
    EXPECT_EQ(fullCopies, 3u); // the two near ones and the big far one
    EXPECT_EQ(coarseCopies, 1u);
    EXPECT_EQ(madeCopies, 1u);
    EXPECT_LT(renderer.stats().triangles, 5 * full->triangleCount());
}

// Textured copies keep stand-ins whose texture coordinates follow the full mesh's; untextured ones may draw
// as the geodesic sphere, with fewer triangles at the same size.
TEST_F(ScenePassTest, OnlyUntexturedCopiesDrawTheGeodesicStandIn) {
    camera("Main", 0);
    auto plain = std::make_shared<Material>("Plain");
    auto painted = std::make_shared<Material>("Painted");
    painted->setMainTexture(std::make_shared<Texture>(1, 1));
    auto ball = Mesh::sphere();
    Vec3 scale;
    const Mesh* full = ball->drawnAs(scale);
    ASSERT_NE(full, nullptr);
    object(ball, plain, {0, 0, 300});
    object(ball, painted, {1, 0, 300});
    frame();
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 2u);
    const auto& plainDraw = d[0].material == plain.get() ? d[0] : d[1];
    const auto& paintedDraw = d[0].material == plain.get() ? d[1] : d[0];
    EXPECT_EQ(plainDraw.mesh, full->detailFor(3, false));
    EXPECT_EQ(paintedDraw.mesh, full->detailFor(3, true));
    EXPECT_LT(plainDraw.mesh->triangleCount(), paintedDraw.mesh->triangleCount());
}

// A cylinder's outline round its axis depends on its width alone: a tall thin post (a street lamp's) draws
// its coarsest stand-in by its width, however tall it stands on screen; a wide one keeps the full mesh.
TEST_F(ScenePassTest, ThinPostsDrawCoarseByTheirWidth) {
    camera("Main", 0);
    auto mat = std::make_shared<Material>();
    auto post = Mesh::cylinder(0.05f, 40);
    auto drum = Mesh::cylinder(5, 40);
    Vec3 scale;
    const Mesh* full = post->drawnAs(scale);
    ASSERT_EQ(drum->drawnAs(scale), full);
    object(post, mat, {0, 0, 60});
    object(drum, mat, {0, 0, 60});
    frame();
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].mesh == full ? d[1].mesh : d[0].mesh, full->detailFor(0.5f));
    EXPECT_TRUE(d[0].mesh == full || d[1].mesh == full);
}

// Copies wholly outside the camera's view (beside it, behind it, past the far plane) are left out; one that
// crosses the view's edge is drawn.
TEST_F(ScenePassTest, CopiesWhollyOutsideTheViewAreNotDrawn) {
    Camera* cam = camera("Main", 0);
    cam->farClipPlane = 100;
    auto mesh = Mesh::box();
    auto mat = std::make_shared<Material>();
    // The right edge of the view ten units ahead of the camera.
    const float edge = 10.0f * std::tan(glm::radians(30.0f)) * 640.0f / 1136.0f;
    struct Case {
        Vec3 at;
        bool drawn;
    };
    const Case cases[] = {
        {{0, 0, 0}, true},          // ahead
        {{edge, 0, 0}, true},       // half in, across the right edge
        {{edge + 2, 0, 0}, false},  // just beside it
        {{0, 0, -12}, false},       // behind the camera
        {{0, 0, 89.6f}, true},      // across the far plane
        {{0, 0, 92}, false},        // past it
        {{-edge - 2, 0, 0}, false}, // beside the left edge
    };
    for (const Case& c : cases)
        object(mesh, mat, c.at);
    frame();
    ASSERT_EQ(backend().draws().size(), 1u);
    EXPECT_EQ(renderer.stats().instances, 3);
    EXPECT_EQ(renderer.stats().culled, 4);
}

TEST_F(ScenePassTest, DisabledAndInactiveRenderersAreNotDrawn) {
    camera("Main", 0);
    auto mesh = Mesh::box();
    auto mat = std::make_shared<Material>();
    object(mesh, mat, {0, 0, 0});
    object(mesh, mat, {1, 0, 0})->setEnabled(false);
    object(mesh, mat, {2, 0, 0})->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(renderer.stats().instances, 1);
}

TEST_F(ScenePassTest, TransparentDrawsGoBackToFrontAfterOpaque) {
    camera("Main", 0);
    auto mesh = Mesh::box();
    auto glass = std::make_shared<Material>("Glass");
    glass->setBlend(BlendMode::Alpha);
    auto glass2 = std::make_shared<Material>("Glass2");
    glass2->setBlend(BlendMode::Additive); // a look of its own, so the two never share a call
    auto solid = std::make_shared<Material>("Solid");
    object(mesh, glass, {0, 0, 5});
    object(mesh, glass2, {0, 0, 20});
    object(mesh, solid, {0, 0, 1});
    object(mesh, glass, {0, 0, 10});
    object(mesh, glass2, {0, 0, 7});
    object(mesh, glass, {0, 0, 4});
    frame();
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].material, solid.get());
    const float order[] = {20, 10, 7, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d[static_cast<size_t>(i) + 1].firstPosition.z, order[i]);
    // Neighbours in depth order that share material and mesh share a call.
    EXPECT_EQ(d[4].instances, 2u);
}

TEST_F(ScenePassTest, StageCameraDrawsItsLayerOverTheScene) {
    Camera* scene = camera("Main", 0);
    scene->cullingMask = Camera::EVERYTHING & ~(1u << 9);
    Camera* stage = camera("Stage", 1);
    stage->cullingMask = 1u << 9;
    stage->clearFlags = ClearFlags::DepthOnly;
    auto mesh = Mesh::box();
    auto track = std::make_shared<Material>("Track");
    auto hat = std::make_shared<Material>("Hat");
    object(mesh, track, {0, 0, 0});
    object(mesh, hat, {0, 0, 0}, 9);
    // Made later but lower depth: still first.
    Camera* back = camera("Back", -1);
    back->cullingMask = 0;
    frame();
    const auto& cams = backend().cameras();
    ASSERT_EQ(cams.size(), 3u);
    EXPECT_EQ(cams[0].clear, ClearFlags::Skybox); // Back
    EXPECT_EQ(cams[2].clear, ClearFlags::DepthOnly);
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].material, track.get());
    EXPECT_EQ(d[1].material, hat.get());
}

TEST_F(ScenePassTest, LinesGoWithTheCameraThatRendersAfterThem) {
    Camera* main = camera("Main", 0);
    camera("Second", 1);
    std::vector<const void*> hooked;
    int id = renderer.addPostRenderHook([&](const CameraView&, const void* cam) {
        hooked.push_back(cam);
        if (cam == main) renderer.drawLine({0, 0, 0}, {0, 0, 39.99f}, {0.5f, 0.5f, 0.5f, 0.5f});
    });
    renderer.drawLine({0, 0, 0}, {1, 0, 0}, Color::white()); // queued during the frame's updates
    frame();
    EXPECT_EQ(hooked.size(), 2u);
    EXPECT_EQ(renderer.stats().lineSegments, 2);
    ASSERT_EQ(backend().lines().size(), 4u);
    EXPECT_EQ(backend().lines()[3].position.z, 39.99f);
    EXPECT_EQ(backend().lines()[3].color.a, 0.5f);

    renderer.removePostRenderHook(id);
    frame();
    EXPECT_EQ(hooked.size(), 2u);
    EXPECT_TRUE(backend().lines().empty());
}

TEST_F(ScenePassTest, HooksMayAddAndRemoveHooksWhileRunning) {
    camera("Main", 0);
    std::vector<std::string> calls;
    int first = 0;
    first = renderer.addPostRenderHook([&](const CameraView&, const void*) {
        calls.push_back("first");
        renderer.removePostRenderHook(first);
        // Enough new hooks to make the list grow under the running one.
        for (int i = 0; i < 16; ++i)
            renderer.addPostRenderHook([&](const CameraView&, const void*) { calls.push_back("added"); });
    });
    renderer.addPostRenderHook([&](const CameraView&, const void*) { calls.push_back("second"); });
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    frame();
    EXPECT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls[0], "second");
}

TEST_F(ScenePassTest, ScreenQuadsKeepTheirOrderAndShareCallsPerTexture) {
    auto a = std::make_shared<Texture>(1, 1), b = std::make_shared<Texture>(1, 1);
    renderer.beginFrame(640, 1136);
    for (const auto& t : {a, a, b, a})
        renderer.drawScreenQuad(t, {0, 0}, {10, 10}, {0, 0}, {1, 1}, Color::white());
    renderer.endFrame();
    const auto& d = backend().draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].mesh->triangleCount(), 4u);
    EXPECT_EQ(d[1].material->mainTexture(), nullptr); // released after the frame
    EXPECT_EQ(a.use_count(), 1);                      // the renderer keeps no hold on it
    renderer.beginFrame(640, 1136);
    renderer.endFrame();
    EXPECT_TRUE(backend().draws().empty());
}

TEST_F(ScenePassTest, MainCameraIsTheTaggedOne) {
    camera("Other", 0);
    Camera* main = camera("Main", 1);
    EXPECT_EQ(Camera::main(), nullptr);
    main->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    main->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace

namespace {

TEST(RenderSystemTest, HeadlessLoopRecordsEachFrame) {
    Engine engine;
    Graphics graphics;
    EXPECT_FALSE(graphics.init(WindowSettings{}, true));
    engine.addSystem<RenderSystem>(graphics);
    engine.addSystem<PresentSystem>(graphics);
    GameObject::create("Main Camera")->addComponent<Camera>();
    auto* box = GameObject::create("Box");
    box->addComponent<MeshFilter>()->setMesh(Mesh::box());
    box->addComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>());
    engine.stepFrames(2);
    EXPECT_EQ(graphics.renderer().stats().cameras, 1);
    EXPECT_EQ(graphics.renderer().stats().drawCalls, 1);
    EXPECT_EQ(Renderer::current(), &graphics.renderer());
    EXPECT_FALSE(graphics.renderer().saveScreenshot("unused.png")); // no pixels headless
}

} // namespace
