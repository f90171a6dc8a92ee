// Real frames through SDL's offscreen driver (Mesa): a red box before a grey floor under the sky, read back
// from the PNG it writes. Skipped only where no OpenGL context can be made at all.
#include "engine/core/app.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    Engine engine;
    Graphics graphics;
    std::shared_ptr<Texture> image;

    void SetUp() override {
        WindowSettings ws;
        ws.width = 180;
        ws.height = 320;
        ws.offscreen = true;
        if (!graphics.init(ws, false)) GTEST_SKIP() << "no OpenGL context on this machine";
    }
    void TearDown() override { RenderSettings::reset(); }

    GameObject* meshObject(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vec3 pos) {
        auto* go = GameObject::create(name);
        go->transform()->setPosition(pos);
        go->addComponent<MeshFilter>()->setMesh(std::move(mesh));
        auto mat = std::make_shared<Material>(name);
        mat->setColor(color);
        go->addComponent<MeshRenderer>()->setSharedMaterial(mat);
        return go;
    }

    // Looks along +z from z = -5, orthographic and two units tall.
    Camera* frontCamera() {
        auto* go = GameObject::create("Camera");
        go->transform()->setPosition({0, 0, -5});
        Camera* cam = go->addComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1;
        return cam;
    }

    void renderTo(const std::string& path) {
        graphics.beginFrame();
        renderScene(graphics.renderer());
        graphics.endFrame();
        ASSERT_TRUE(graphics.renderer().saveScreenshot(path));
        image = Texture::loadPng(path);
        ASSERT_TRUE(image);
    }

    Rgb at(float fx, float fy) const {
        fx = clamp01(fx);
        fy = clamp01(fy);
        int x = static_cast<int>(fx * static_cast<float>(image->width() - 1));
        int y = static_cast<int>(fy * static_cast<float>(image->height() - 1));
        const uint8_t* p = &image->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(image->width()) +
                                             static_cast<size_t>(x)) *
                                            4];
        return {p[0], p[1], p[2]};
    }
};

TEST_F(OffscreenRenderTest, RedBoxBeforeGreyFloorUnderTheSky) {
    auto* camGo = GameObject::create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 1.2f, -4});
    camGo->transform()->setEulerAngles({8, 0, 0});
    Camera* cam = camGo->addComponent<Camera>();
    auto* sun = GameObject::create("Sun");
    sun->transform()->setEulerAngles({50, 30, 0});
    sun->addComponent<Light>();
    RenderSettings::environment().ambient = {0.5f, 0.5f, 0.5f, 1};

    meshObject("Floor", Mesh::plane(40, 40), {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0});
    meshObject("Box", Mesh::box(), {1, 0, 0, 1}, {0, 0.5f, 0});
    // A particle burst to the side exercises the blended pass without covering the checked pixels.
    auto* sparks = GameObject::create("Sparks");
    sparks->transform()->setPosition({-0.9f, 1.4f, 0});
    auto* ps = sparks->addComponent<ParticleSystem>();
    ps->settings.startSpeed = 0;
    ps->settings.startSize = 0.4f;
    ps->settings.startColor = {1, 1, 0, 1};
    ps->emit(1);

    std::string path = (std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_scene.png").string();
    renderTo(path);
    EXPECT_EQ(image->width(), 180);
    EXPECT_EQ(image->height(), 320);

    Rgb centre = at(0.5f, 0.5f);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);

    // The top row is the sky: blue above the horizon.
    const Sky& sky = RenderSettings::environment().sky;
    Rgb top = at(0.5f, 1.0f);
    EXPECT_GT(top.b, top.r);
    EXPECT_NEAR(top.b, sky.top.b * 255, 40);

    // Below the box, the floor: grey, lit, drawn (not culled away).
    Rgb floor = at(0.5f, 0.05f);
    EXPECT_NEAR(floor.r, floor.g, 4);
    EXPECT_NEAR(floor.g, floor.b, 4);
    EXPECT_GT(floor.r, 40);

    // The spark, blended over the sky to the left.
    Vec3 sparkPixel = cam->worldToScreenPoint(sparks->transform()->position());
    Rgb spark = at(sparkPixel.x / 180.0f, sparkPixel.y / 320.0f);
    EXPECT_GT(spark.r, 150);
    EXPECT_GT(spark.g, 150);
}

TEST_F(OffscreenRenderTest, MenuStageCameraDrawsOverTheScene) {
    auto* main = GameObject::create("Main Camera");
    main->transform()->setPosition({0, 0, -5});
    Camera* cam = main->addComponent<Camera>();
    cam->cullingMask = ~(1u << 9);
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    auto* stageGo = GameObject::create("Stage Camera");
    stageGo->transform()->setPosition({0, 0, -5});
    Camera* stage = stageGo->addComponent<Camera>();
    stage->cullingMask = 1u << 9;
    stage->clearFlags = ClearFlags::DepthOnly;
    stage->depth = 1;

    // The scene's box stands in front of the stage's; the stage camera still draws its box on top.
    meshObject("Near", Mesh::box({2, 2, 2}), {1, 0, 0, 1}, {0, 0, 0});
    auto* stageBox = meshObject("Pet", Mesh::box({0.5f, 0.5f, 0.5f}), {0, 1, 0, 1}, {0, 0, 3});
    stageBox->setLayer(9);
    stageBox->getComponent<MeshRenderer>()->sharedMaterial()->setShading(ShadingModel::Unlit);

    renderTo((std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_stage.png").string());
    Rgb centre = at(0.5f, 0.5f);
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 30);
    Rgb corner = at(0.02f, 0.98f);
    EXPECT_GT(corner.b, 200); // the main camera's clear colour
}

// The sky is drawn after the opaque scene, where it shows: what blends with it or writes no depth must
// still find it underneath, and what is drawn later in the frame stays on top of it.
TEST_F(OffscreenRenderTest, SkyUnderBlendedAndDepthlessDraws) {
    frontCamera();
    auto* glass = meshObject("Glass", Mesh::quad(1, 4), {1, 1, 1, 0.5f}, {-0.5f, 0, 0});
    Material* g = glass->getComponent<MeshRenderer>()->sharedMaterial().get();
    g->setShading(ShadingModel::Unlit);
    g->setBlend(BlendMode::Alpha);
    auto* decal = meshObject("Decal", Mesh::quad(1, 4), {0, 1, 0, 1}, {0.5f, 0, 0});
    Material* d = decal->getComponent<MeshRenderer>()->sharedMaterial().get();
    d->setShading(ShadingModel::Unlit);
    d->setDepthWrite(false);
    Sky& sky = RenderSettings::environment().sky;
    sky.top = sky.horizon = sky.bottom = {0, 0, 1, 1};

    graphics.beginFrame();
    renderScene(graphics.renderer());
    // Screen quads come after the camera is done: the sky must not cover them either.
    graphics.renderer().drawScreenQuad(nullptr, {0, 0}, {18, 32}, {0, 0}, {1, 1}, {1, 0, 0, 1});
    graphics.endFrame();
    std::string path = (std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_sky_order.png").string();
    ASSERT_TRUE(graphics.renderer().saveScreenshot(path));
    image = Texture::loadPng(path);
    ASSERT_TRUE(image);
    Rgb left = at(0.25f, 0.5f), right = at(0.75f, 0.5f), corner = at(0.02f, 0.02f);
    EXPECT_NEAR(left.r, 128, 8); // half white over the blue sky
    EXPECT_NEAR(left.b, 255, 8);
    EXPECT_GT(right.g, 240);
    EXPECT_LT(right.b, 10);
    EXPECT_GT(corner.r, 240);
    EXPECT_LT(corner.b, 10);
}

TEST_F(OffscreenRenderTest, SkyFromATexture) {
    GameObject::create("Camera")->addComponent<Camera>();
    auto tex = std::make_shared<Texture>(1, 2);
    tex->setPixel(0, 0, 0, 255, 0);   // below the horizon
    tex->setPixel(0, 1, 255, 0, 255); // above
    tex->setFilter(TextureFilter::Point);
    Sky& sky = RenderSettings::environment().sky;
    sky.mode = Sky::Mode::Texture;
    sky.texture = tex;
    renderTo((std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_sky.png").string());
    Rgb top = at(0.5f, 0.95f), bottom = at(0.5f, 0.05f);
    EXPECT_GT(top.r, 200);
    EXPECT_GT(top.b, 200);
    EXPECT_GT(bottom.g, 200);
    EXPECT_LT(bottom.r, 50);
}

TEST_F(OffscreenRenderTest, ScreenQuadsDrawOverTheSceneInPixels) {
    Camera* cam = GameObject::create("Camera")->addComponent<Camera>();
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    meshObject("Box", Mesh::box({10, 10, 1}), {1, 1, 1, 1}, {0, 0, 5}); // fills the view
    Renderer& r = graphics.renderer();
    auto tex = std::make_shared<Texture>(2, 1);
    tex->setPixel(0, 0, 255, 0, 0);
    tex->setPixel(1, 0, 0, 255, 0);
    tex->setFilter(TextureFilter::Point);
    graphics.beginFrame();
    renderScene(r);
    r.drawScreenQuad(nullptr, {0, 0}, {90, 160}, {0, 0}, {1, 1}, {0, 0, 0, 1});      // bottom left, black
    r.drawScreenQuad(tex, {90, 160}, {180, 320}, {0, 0}, {1, 1}, {1, 1, 1, 1});      // top right: red | green
    r.drawScreenQuad(nullptr, {0, 160}, {90, 320}, {0, 0}, {1, 1}, {0, 0, 0, 0.5f}); // top left, half black
    std::string path = (std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_quads.png").string();
    std::filesystem::remove(path);
    r.requestScreenshot(path); // asked for mid-frame, as the screenshot key does: the finished frame is saved
    graphics.endFrame();
    image = Texture::loadPng(path);
    ASSERT_TRUE(image);
    Rgb bottomLeft = at(0.25f, 0.25f), topLeft = at(0.25f, 0.75f), bottomRight = at(0.75f, 0.25f);
    Rgb red = at(0.6f, 0.75f), green = at(0.9f, 0.75f);
    EXPECT_LT(bottomLeft.r + bottomLeft.g + bottomLeft.b, 10);
    EXPECT_GT(bottomRight.r, 100); // the lit box shows where no quad is
    EXPECT_NEAR(topLeft.r, bottomRight.r / 2, 8);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 30);
    EXPECT_GT(green.g, 200);
    EXPECT_EQ(r.stats().drawCalls, 1 + 3);
}

// A two-sided lit face shows the same light from either side: a quad and its turned-round twin, both with
// the sun behind the camera, through an orthographic camera and through a perspective one.
class TwoSidedLightTest : public OffscreenRenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoSidedLightTest, BothSidesOfAQuadAreLit) {
    Camera* cam = frontCamera();
    cam->orthographic = GetParam();
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 1};
    auto* sun = GameObject::create("Sun"); // shining along the camera's view
    sun->addComponent<Light>()->intensity = 0.6f;
    RenderSettings::environment().ambient = {0.2f, 0.2f, 0.2f, 1};
    GameObject* faces[2] = {meshObject("Front", Mesh::quad(0.4f, 0.4f), Color::white(), {-0.3f, 0, 0}),
                            meshObject("Back", Mesh::quad(0.4f, 0.4f), Color::white(), {0.3f, 0, 0})};
    faces[1]->transform()->setEulerAngles({0, 180, 0});
    for (GameObject* face : faces)
        face->getComponent<MeshRenderer>()->sharedMaterial()->setDoubleSided(true);

    renderTo((std::filesystem::path(TIBBET_BINARY_DIR) /
              (GetParam() ? "render_test_two_sided_ortho.png" : "render_test_two_sided_perspective.png"))
                 .string());
    for (GameObject* face : faces) {
        SCOPED_TRACE(face->name());
        Vec3 p = cam->worldToScreenPoint(face->transform()->position());
        Rgb got = at(p.x / 180.0f, p.y / 320.0f);
        EXPECT_NEAR(got.r, 0.8f * 255, 8); // ambient and the full sun, not the ambient alone
        EXPECT_NEAR(got.g, got.r, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, TwoSidedLightTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

struct MaterialCase {
    const char* name;
    std::function<void(Material&)> setup;
    Rgb expected; // at the left quarter of the screen
};

class MaterialPixelTest : public OffscreenRenderTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialPixelTest, LeftQuarter) {
    // An unlit quad filling the view, textured red on its left half and green on its right.
    Camera* cam = frontCamera();
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    auto tex = std::make_shared<Texture>(2, 1);
    tex->setPixel(0, 0, 255, 0, 0);
    tex->setPixel(1, 0, 0, 255, 0);
    tex->setFilter(TextureFilter::Point);
    auto* quad = meshObject("Quad", Mesh::quad(2, 2), Color::white(), {0, 0, 0});
    Material& mat = *quad->getComponent<MeshRenderer>()->sharedMaterial();
    mat.setShading(ShadingModel::Unlit);
    mat.setTexture("_MainTex", tex);
    GetParam().setup(mat);

    // One file per case: CTest runs the cases side by side.
    std::string file = std::string("render_test_material_") + GetParam().name + ".png";
    for (char& c : file)
        if (c == ' ') c = '_';
    renderTo((std::filesystem::path(TIBBET_BINARY_DIR) / file).string());
    Rgb got = at(0.25f, 0.5f);
    const Rgb& want = GetParam().expected;
    EXPECT_NEAR(got.r, want.r, 8);
    EXPECT_NEAR(got.g, want.g, 8);
    EXPECT_NEAR(got.b, want.b, 8);
}

INSTANTIATE_TEST_SUITE_P(Properties, MaterialPixelTest,
                         ::testing::Values(MaterialCase{"plain", [](Material&) {}, {255, 0, 0}},
                                           MaterialCase{"scrolled half a texture",
                                                        [](Material& m) {
                                                            m.setTextureOffset("_MainTex", {0.5f, 0});
                                                        },
                                                        {0, 255, 0}},
                                           MaterialCase{"tinted",
                                                        [](Material& m) {
                                                            m.setColor({0.5f, 1, 1, 1});
                                                        },
                                                        {128, 0, 0}},
                                           MaterialCase{"faded out",
                                                        [](Material& m) {
                                                            m.setBlend(BlendMode::Alpha);
                                                            m.setFloat("_Alpha", 0);
                                                        },
                                                        {0, 0, 255}},
                                           MaterialCase{"half faded",
                                                        [](Material& m) {
                                                            m.setBlend(BlendMode::Alpha);
                                                            m.setFloat("_Alpha", 0.5f);
                                                        },
                                                        {128, 0, 128}},
                                           MaterialCase{"light map darkens",
                                                        [](Material& m) {
                                                            auto dark = std::make_shared<Texture>(1, 1);
                                                            dark->setPixel(0, 0, 64, 64, 64);
                                                            m.setTexture("_LightMap", dark);
                                                        },
                                                        {64, 0, 0}},
                                           MaterialCase{"lost in fog",
                                                        [](Material&) {
                                                            Fog& fog = RenderSettings::environment().fog;
                                                            fog.enabled = true;
                                                            fog.color = {1, 1, 1, 1};
                                                            fog.start = 1;
                                                            fog.end = 2;
                                                        },
                                                        {255, 255, 255}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

} // namespace
