// Models as the editor prepares them for clicking: colliders once per mesh, selectors that keep their
// first object and select nothing once it is gone, bounds that hold the origin, triangles from indices,
// and one cached material per texture and cache.
#include "editor/re_model_tools.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace {

// Builds a part that has only a mesh filter, with no collider, so the bounds check can start from
// a model without any. Vertex 3 is lifted to z = 1, which gives the mesh depth on all three axes.
engine::GameObject* modelWithQuadMesh(engine::Vec3 at) {
    engine::GameObject* o = engine::GameObject::create("Part");
    o->transform()->setPosition(at);
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<engine::Vertex> v(4);
    v[0].position = {0, 0, 0};
    v[1].position = {1, 0, 0};
    v[2].position = {1, 1, 0};
    v[3].position = {0, 1, 1};
    // The four index triples cover every face of the solid spanned by the four corners, and 12 / 3
    // gives the count of 4.
    mesh->setData(v, {0, 1, 2, 0, 2, 3, 0, 1, 3, 1, 2, 3});
    o->addComponent<engine::MeshFilter>()->setMesh(mesh);
    return o;
}

} // namespace

TEST(ModelTools, CollidersSelectorsBoundsAndTriangles) {
    engine::Engine e;
    engine::GameObject* model = modelWithQuadMesh({1, 1, 1});
    EXPECT_EQ(REModelTools::CalculateObjectTriangleCount(model), 4) << "12 indices are 4 triangles";
    engine::Vec3 lo, hi;
    REModelTools::CalculateColliderBounds(model, lo, hi);
    EXPECT_EQ(lo, engine::Vec3(0));
    EXPECT_EQ(hi, engine::Vec3(0)) << "no colliders: the origin alone";

    REModelTools::ApplyMeshCollidersToObject(model);
    // Applying twice must leave a single collider on the part, because the second pass finds the
    // one already there.
    REModelTools::ApplyMeshCollidersToObject(model);
    EXPECT_EQ(model->getComponents<engine::MeshCollider>().size(), 1u);
    e.stepFrames(1);
    REModelTools::CalculateColliderBounds(model, lo, hi);
    EXPECT_EQ(lo, engine::Vec3(0));
    // The mesh runs from 0 to 1 in x and stands at 1, so it ends at 2. It starts at 1, yet the low
    // corner stays at 0 because the bounds also take in the origin.
    EXPECT_NEAR(hi.x, 2, 1e-4);

    auto first = std::make_shared<REBaseInstance>();
    auto second = std::make_shared<REBaseInstance>();
    REModelTools::ApplyMouseSelectorsToObject(model, first);
    REModelTools::ApplyMouseSelectorsToObject(model, second);
    auto* selector = model->getComponent<RESelectableObject>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->REObject.lock(), first);
    // The selector holds its object weakly, so dropping this reference leaves lock() empty. The
    // click must then log the part's name and select nothing.
    first.reset();
    engine::LogCapture log;
    selector->OnClicked();
    EXPECT_TRUE(log.contains("This selectable object has gone seriously wrong! (Part)"));
    e.shutdown();
}

TEST(MaterialManager, OneMaterialPerTextureAndCache) {
    auto texture = std::make_shared<engine::Texture>(2, 2);
    auto& m = REMaterialManager::Instance();
    EXPECT_EQ(m.GetBasicMaterial(texture), m.GetBasicMaterial(texture));
    // The same texture gets separate materials from the two caches.
    EXPECT_NE(m.GetSemiAlphaMaterial(texture), m.GetBasicMaterial(texture));
    EXPECT_EQ(m.GetBasicMaterial(nullptr), nullptr);
}
