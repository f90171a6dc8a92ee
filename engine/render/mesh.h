// Triangle meshes: vertices with position, normal, texture coordinate and colour, indexed triangles, and the
// primitives templates are built from (box, sphere, cylinder, capsule, plane, quad).
//
// Front faces are clockwise seen from the front in our left-handed frame: cross(b - a, c - a) points out.
#pragma once

#include "engine/core/math.h"
#include "engine/render/gpu_handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Color color = Color::white();
};

struct MeshBounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }
    // Replaces the contents; indices past the vertex count are dropped with a warning.
    void setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // In-place editing for meshes rebuilt every frame (particles, trails): the buffers keep their capacity.
    std::vector<Vertex>& editVertices();
    std::vector<uint32_t>& editIndices();
    // Call after editing in place.
    void markChanged();
    void clear();

    size_t vertexCount() const { return m_vertices.size(); }
    size_t triangleCount() const { return m_indices.size() / 3; }
    const MeshBounds& bounds() const { return m_bounds; }
    // Smooth normals from the triangles, weighted by their area.
    void recalculateNormals();

    uint64_t version() const { return m_version; }
    GpuHandle& gpu() const { return m_gpu; }

    // Primitives of any size are the primitive's unit mesh scaled, so the renderer draws them as that one
    // shared mesh with the scale folded into the model matrix: every box of a scene, whatever its size,
    // batches into one call. None once the contents have been changed, and for the unit meshes themselves.
    const Mesh* drawnAs(Vec3& scale) const;

    // Coarser stand-ins for this mesh drawn small: detailFor gives the one with the fewest triangles meant
    // for a bounding radius of `pixels` on screen or more (this mesh itself when none is). The primitives'
    // unit sphere and cylinder have them, sized so the outline stays within a pixel of the full
    // mesh's. A stand-in whose texture coordinates do not follow this mesh's (`mapsTexture` false) stands
    // in only for untextured draws.
    void addCoarser(std::shared_ptr<const Mesh> mesh, float maxPixels, bool mapsTexture = true);
    const Mesh* detailFor(float pixels, bool textured = true) const;
    // The radius detailFor is asked with, from a copy's half extents along this mesh's own axes: a mesh
    // round about y (a cylinder) only about x and z, for its rim's outline does not depend on its height.
    float roundRadius(Vec3 halfExtents) const;
    void setRoundAboutY(bool on) { m_roundAboutY = on; }

    // Primitives, centred on the origin. Defaults follow the usual unit sizes: a 1-unit box, a sphere of
    // radius 0.5, a cylinder and a capsule of radius 0.5 and height 2 along y, a 10x10 plane facing up and a
    // 1x1 quad facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> box(Vec3 size = VEC3_ONE);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    // A sphere from an icosahedron whose edges are cut into `frequency` parts: its triangles are of nearly
    // one size, so it is round to within a given error with about half the triangles of the one above.
    // Its texture coordinates tear along a seam; it is meant for untextured spheres.
    static std::shared_ptr<Mesh> geodesicSphere(float radius = 0.5f, int frequency = 3);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
    static std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int rings = 8);
    static std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
    static std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f);

    // One shared mesh per primitive and size, kept while anything uses it, so that objects made from
    // templates share meshes and batch into few draw calls. `size` is the bounding box: a sphere's
    // diameter in x; a cylinder's and capsule's diameter in x and height in y; a plane's width and depth in
    // x and z; a quad's width and height in x and y.
    static std::shared_ptr<Mesh> primitive(Primitive kind, Vec3 size = VEC3_ONE);
    // "box", "sphere", "cylinder", "capsule", "plane", "quad" (any case); false for anything else.
    static bool primitiveFromName(std::string_view name, Primitive& kind);

private:
    void updateBounds();
    void drawAsScaled(std::shared_ptr<const Mesh> unit, Vec3 scale);

    std::string m_name;
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
    MeshBounds m_bounds;
    uint64_t m_version = 1;
    mutable GpuHandle m_gpu;
    std::shared_ptr<const Mesh> m_unit; // see drawnAs
    Vec3 m_unitScale{1};
    uint64_t m_unitVersion = 0; // the contents the unit mesh stands for
    struct Coarser {
        std::shared_ptr<const Mesh> mesh;
        float maxPixels;
        bool mapsTexture;
    };
    std::vector<Coarser> m_coarser;
    bool m_roundAboutY = false;
};

} // namespace engine
