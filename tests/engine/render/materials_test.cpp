// Materials shared between renderers and the instance a renderer makes of its own; named properties;
// textures read from PNG and written back.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Exercises materials and textures without drawing: sharing a material and splitting off a
// renderer's own instance, reading and writing properties by name, and saving and loading PNG
// files. The property test checks that names such as "_MainTex" and "_Alpha" reach the same values
// as the dedicated getters. The file tests share a fixture that supplies a folder in the build
// tree, where they write their own input before loading it.
TEST(MaterialTest, InstanceTouchesOnlyItsOwnRenderer) {
    Engine engine;
    auto shared = std::make_shared<Material>("Road");
    shared->setColor({1, 0, 0, 1});
    auto* a = GameObject::create("A")->addComponent<MeshRenderer>();
    auto* b = GameObject::create("B")->addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    // The first call swaps the renderer's shared material for a copy. The copy is taken before
    // "_Alpha" is set on the shared one below, which is why its alpha still reads 1.
    Material* own = a->material();
    own->setColor({0, 1, 0, 1});
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->sharedMaterial().get(), own); // the renderer now draws with its instance
    EXPECT_EQ(a->material(), own);             // and asking again makes no further copy
    EXPECT_EQ(b->sharedMaterial().get(), shared.get());
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));

    // A change to the shared material still reaches every renderer that did not copy it.
    shared->setFloat("_Alpha", 0.5f);
    EXPECT_EQ(b->sharedMaterial()->alpha(), 0.5f);
    EXPECT_EQ(own->alpha(), 1.0f);
}

TEST(MaterialTest, NamedProperties) {
    Material m;
    auto tex = std::make_shared<Texture>(2, 2);
    // An unset "_Alpha" reads as 1, while an unknown name reads as 0 further down, so only
    // hasProperty tells a default from a stored value.
    EXPECT_EQ(m.getFloat("_Alpha"), 1.0f);
    EXPECT_FALSE(m.hasProperty("_Alpha"));
    // Zero is a real value here: storing it must mark the property as present and not fall back to
    // the default of 1.
    m.setFloat("_Alpha", 0);
    EXPECT_TRUE(m.hasProperty("_Alpha"));
    EXPECT_EQ(m.alpha(), 0.0f);

    m.setTexture("_MainTex", tex);
    m.setTextureOffset("_MainTex", {0, 0.25f});
    m.setTextureScale("_MainTex", {2, 1});
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.mainTextureOffset(), Vec2(0, 0.25f));
    EXPECT_EQ(m.mainTextureScale(), Vec2(2, 1));

    m.setTexture("_LightMap", tex);
    EXPECT_EQ(m.lightMap(), tex);
    m.setTexture("_LightMap", nullptr);
    EXPECT_FALSE(m.lightMap());

    m.setColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    m.setFloat("_Speed", 3);
    EXPECT_EQ(m.getColor("_Tint"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.getFloat("_Speed"), 3.0f);
    EXPECT_EQ(m.getFloat("_Missing"), 0.0f);

    Material copy;
    copy.copyFrom(m);
    EXPECT_EQ(copy.getFloat("_Speed"), 3.0f);
    EXPECT_EQ(copy.mainTextureOffset(), Vec2(0, 0.25f));
}

class TextureFileTest : public ::testing::Test {
protected:
    // The folder is kept between runs, and creating it again when it already exists is no error.
    std::filesystem::path dir = std::filesystem::path(TIBBET_BINARY_DIR) / "render_test_textures";
    void SetUp() override { std::filesystem::create_directories(dir); }
};

// Unequal sides and differently coloured opposite corners make a swapped axis or a flipped row
// order show up in the comparison, and the alpha of 128 shows that transparency survives too.
TEST_F(TextureFileTest, PngRoundTripKeepsPixelsAndOrientation) {
    Texture t(3, 2);
    t.setPixel(0, 0, 255, 0, 0);      // bottom left
    t.setPixel(2, 1, 0, 0, 255, 128); // top right
    std::string path = (dir / "round.png").string();
    ASSERT_TRUE(writePng(path, t.width(), t.height(), t.pixels()));
    auto back = Texture::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->pixels(), t.pixels());
}

TEST_F(TextureFileTest, UnreadableFilesGiveNoneAndSaySo) {
    std::string junk = (dir / "junk.png").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadPng opens the file.
    std::ofstream(junk) << "not an image";
    // A valid header of an image too large to accept: 8193 x 1.
    std::vector<uint8_t> big(4 * 8193, 255);
    std::string bigPath = (dir / "big.png").string();
    ASSERT_TRUE(writePng(bigPath, 8193, 1, big));

    for (const std::string& path : {junk, bigPath, (dir / "missing.png").string()}) {
        // A new capture for each path keeps the count to that one load: exactly one error, naming
        // the file.
        LogCapture log;
        EXPECT_FALSE(Texture::loadPng(path)) << path;
        EXPECT_EQ(log.count(LogLevel::Error), 1u) << path;
        EXPECT_TRUE(log.contains(path)) << path;
    }
}

} // namespace
