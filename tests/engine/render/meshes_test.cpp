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
    int wrong = 0, collapsed = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = vs[idx[t]].position, b = vs[idx[t + 1]].position, cc = vs[idx[t + 2]].position;
        Vec3 face = glm::cross(b - a, cc - a);
        // A triangle without area (where a grid meets at a pole) shows nothing but costs a draw its setup.
        if (glm::length(face) < 1e-8f) {
            ++collapsed;
            continue;
        }
        Vec3 outward = c.closed ? (a + b + cc) / 3.0f - mesh->bounds().center() : vs[idx[t]].normal;
        if (glm::dot(face, outward) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "triangles facing inwards";
    EXPECT_EQ(collapsed, 0) << "triangles without area";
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
        // The pole rows keep one triangle per quad: the other has two corners at the pole.
        PrimitiveCase{
            "sphere", [] { return Mesh::sphere(0.5f, 16, 12); }, {1, 1, 1}, 16 * 12 * 2 - 2 * 16, true},
        PrimitiveCase{
            "geodesic_sphere", [] { return Mesh::geodesicSphere(0.5f, 2); }, {1, 1, 1}, 20 * 4, true},
        PrimitiveCase{"cylinder", [] { return Mesh::cylinder(0.5f, 2, 16); }, {1, 2, 1}, 16 * 4, true},
        PrimitiveCase{
            "capsule", [] { return Mesh::capsule(0.5f, 2, 16, 8); }, {1, 2, 1}, 16 * 17 * 2 - 2 * 16, true},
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

// The unit sphere and cylinder stand coarser meshes in when drawn small, each only while its outline stays
// within a pixel of the true circle; larger, the full mesh draws.
TEST(MeshTest, SmallSpheresAndCylindersDrawCoarserWithinAPixel) {
    Vec3 scale;
    // The sized meshes hold their unit meshes.
    const auto ball = Mesh::sphere(), post = Mesh::cylinder();
    const Mesh* units[] = {ball->drawnAs(scale), post->drawnAs(scale)};
    for (const Mesh* unit : units) {
        ASSERT_NE(unit, nullptr);
        SCOPED_TRACE(unit->name());
        EXPECT_EQ(unit->detailFor(200), unit);
        size_t coarser = 0;
        size_t lastTriangles = unit->triangleCount();
        for (float pixels : {40.0f, 20.0f, 10.0f, 5.0f, 2.0f, 0.5f}) {
            const Mesh* drawn = unit->detailFor(pixels);
            EXPECT_LE(drawn->triangleCount(), lastTriangles) << pixels << " px";
            lastTriangles = drawn->triangleCount();
            if (drawn == unit) continue;
            ++coarser;
            EXPECT_TRUE(glm::all(glm::lessThanEqual(drawn->bounds().max, unit->bounds().max + 1e-5f)));
            // Every edge round the unit's 0.5 radius cuts in by at most a pixel at this size.
            float inset = 0;
            const auto& v = drawn->vertices();
            const auto& idx = drawn->indices();
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    const Vec3 a = v[idx[t + e]].position, b = v[idx[t + (e + 1) % 3]].position;
                    const Vec2 ra(a.x, a.z), rb(b.x, b.z);
                    // Only edges on the rim: both ends at the full radius across the axis (or from the
                    // centre).
                    const bool sphere = unit->name() == "Sphere";
                    const float ea = sphere ? glm::length(a) : glm::length(ra);
                    const float eb = sphere ? glm::length(b) : glm::length(rb);
                    if (std::abs(ea - 0.5f) > 1e-4f || std::abs(eb - 0.5f) > 1e-4f) continue;
                    const Vec3 mid = (a + b) * 0.5f;
                    const float em = sphere ? glm::length(mid) : glm::length(Vec2(mid.x, mid.z));
                    inset = std::max(inset, (0.5f - em) / 0.5f * pixels);
                }
            }
            EXPECT_LE(inset, 1.0f + 1e-3f) << pixels << " px";
        }
        EXPECT_GE(coarser, 3u);
        EXPECT_LE(lastTriangles, unit->triangleCount() / 2);
    }
    // Untextured, a small sphere may draw as a geodesic one, round to within the same pixel with
    // fewer triangles; textured, it keeps a stand-in whose texture coordinates follow the full mesh's.
    const Mesh* unit = units[0];
    for (float pixels : {20.0f, 10.0f, 5.0f, 2.0f}) {
        SCOPED_TRACE(pixels);
        const Mesh* plain = unit->detailFor(pixels, false);
        const Mesh* textured = unit->detailFor(pixels, true);
        EXPECT_LT(plain->triangleCount(), textured->triangleCount());
        for (const Vertex& vert : plain->vertices())
            EXPECT_NEAR(glm::length(vert.position), 0.5f, 1e-5f);
        float inset = 0;
        const auto& v = plain->vertices();
        const auto& idx = plain->indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
            for (int e = 0; e < 3; ++e)
                inset = std::max(
                    inset,
                    (0.5f - glm::length(v[idx[t + e]].position + v[idx[t + (e + 1) % 3]].position) * 0.5f) /
                        0.5f * pixels);
        EXPECT_LE(inset, 1.0f + 1e-3f);
    }
    EXPECT_EQ(unit->detailFor(200, false), unit);
    // Meshes of other tessellations and made meshes have none.
    const auto fineBall = Mesh::sphere(0.5f, 32, 24);
    const Mesh* fine = fineBall->drawnAs(scale);
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->detailFor(1), fine);
    Mesh made;
    EXPECT_EQ(made.detailFor(1), &made);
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
