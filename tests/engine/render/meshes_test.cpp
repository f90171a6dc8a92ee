// The primitives: closed shapes face outwards (the renderer culls back faces), normals are unit length,
// sizes match what was asked for, and bad index data from code-built meshes is dropped, not drawn.
#include "engine/core/log.h"
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct PrimitiveCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 size;
    size_t triangles;
    bool closed; // every face must point away from the centre
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, ShapeSizeAndFacing) {
    const PrimitiveCase& c = GetParam();
    auto mesh = c.make();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    Vec3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    for (const Vertex& v : mesh->vertices())
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);

    const auto& vs = mesh->vertices();
    const auto& idx = mesh->indices();
    int wrong = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = vs[idx[t]].position, b = vs[idx[t + 1]].position, cc = vs[idx[t + 2]].position;
        Vec3 face = glm::cross(b - a, cc - a);
        if (glm::length(face) < 1e-8f) continue; // collapsed at a pole
        Vec3 outward = c.closed ? (a + b + cc) / 3.0f - mesh->bounds().center() : vs[idx[t]].normal;
        if (glm::dot(face, outward) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards";
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"box",
                      [] {
                          return Mesh::box({1, 2, 3});
                      },
                      {1, 2, 3},
                      12,
                      true},
        PrimitiveCase{"sphere", [] { return Mesh::sphere(0.5f, 16, 12); }, {1, 1, 1}, 16 * 12 * 2, true},
        PrimitiveCase{"cylinder", [] { return Mesh::cylinder(0.5f, 2, 16); }, {1, 2, 1}, 16 * 4, true},
        PrimitiveCase{"capsule", [] { return Mesh::capsule(0.5f, 2, 16, 8); }, {1, 2, 1}, 16 * 17 * 2, true},
        PrimitiveCase{"plane", [] { return Mesh::plane(10, 10, 10); }, {10, 0, 10}, 200, false},
        PrimitiveCase{"quad", [] { return Mesh::quad(1, 1); }, {1, 1, 0}, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Sized primitives are drawn as their unit mesh scaled: what that draws must be the sized mesh itself.
TEST(MeshTest, SizedPrimitivesAreTheirUnitMeshScaled) {
    const std::shared_ptr<Mesh> sized[] = {Mesh::box({1, 2, 3}),      Mesh::box(),
                                           Mesh::sphere(1.3f, 10, 6), Mesh::cylinder(0.2f, 5, 12),
                                           Mesh::plane(3, 7, 4),      Mesh::quad(2, 0.5f)};
    for (const auto& mesh : sized) {
        SCOPED_TRACE(mesh->name());
        Vec3 scale;
        const Mesh* unit = mesh->drawnAs(scale);
        ASSERT_NE(unit, nullptr);
        Vec3 unused;
        EXPECT_EQ(unit->drawnAs(unused), nullptr);
        ASSERT_EQ(unit->vertexCount(), mesh->vertexCount());
        EXPECT_EQ(unit->indices(), mesh->indices());
        for (size_t i = 0; i < mesh->vertexCount(); ++i) {
            const Vertex &u = unit->vertices()[i], &v = mesh->vertices()[i];
            EXPECT_LT(glm::length(u.position * scale - v.position), 1e-5f * (1 + glm::length(v.position)));
            // Normals go through the inverse transpose of the scale, as the shader takes them.
            EXPECT_LT(glm::length(glm::normalize(u.normal / scale) - v.normal), 1e-5f);
            EXPECT_EQ(u.uv, v.uv);
        }
    }
    Vec3 scale;
    // A capsule's caps keep their radius as it grows: no scale stands in for its size.
    EXPECT_EQ(Mesh::capsule(0.5f, 3)->drawnAs(scale), nullptr);
    // Nor does any after its contents change, or for a flattened box whose faces would turn over.
    auto edited = Mesh::box({2, 2, 2});
    edited->recalculateNormals();
    EXPECT_EQ(edited->drawnAs(scale), nullptr);
    EXPECT_EQ(Mesh::box({1, 0, 1})->drawnAs(scale), nullptr);
}

TEST(MeshTest, QuadFacesACameraLookingAlongForward) {
    // A camera at -z looking along +z sees the quad's front: clockwise seen from there.
    auto q = Mesh::quad();
    const auto& v = q->vertices();
    const auto& i = q->indices();
    Vec3 face = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_LT(face.z, 0);
}

TEST(MeshTest, IndicesPastTheVerticesAreDropped) {
    LogCapture log;
    Mesh m("Broken");
    std::vector<Vertex> v(3);
    v[1].position = {1, 0, 0};
    v[2].position = {0, 1, 0};
    m.setData(v, {0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.triangleCount(), 1u);
    EXPECT_TRUE(log.contains("Broken"));
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    std::vector<Vertex> v(3);
    v[1].position = {0, 0, 1};
    v[2].position = {1, 0, 0};
    m.setData(v, {0, 1, 2});
    m.recalculateNormals();
    for (const Vertex& x : m.vertices())
        EXPECT_NEAR(x.normal.y, 1.0f, 1e-5f);
}

} // namespace

namespace {

TEST(MeshTest, PrimitivesOfOneSizeAreSharedWhileUsed) {
    auto a = Mesh::primitive(Primitive::Capsule, {1, 2, 1});
    auto b = Mesh::primitive(Primitive::Capsule, {1, 2, 1});
    auto c = Mesh::primitive(Primitive::Capsule, {1, 3, 1});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NEAR(c->bounds().size().y, 3, 1e-4f);
    // The cache holds no mesh alive by itself.
    a.reset();
    b.reset();
    auto again = Mesh::primitive(Primitive::Capsule, {1, 2, 1});
    EXPECT_EQ(again.use_count(), 1);

    Primitive kind{};
    EXPECT_TRUE(Mesh::primitiveFromName("Cylinder", kind));
    EXPECT_EQ(kind, Primitive::Cylinder);
    EXPECT_FALSE(Mesh::primitiveFromName("cube", kind));
}

} // namespace
