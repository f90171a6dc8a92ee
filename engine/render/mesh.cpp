#include "engine/render/mesh.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Primitives are generated without care for winding; this turns each triangle so that its face normal
// agrees with its vertex normals, which is what "front" means for a closed primitive.
void orientTriangles(const std::vector<Vertex>& v, std::vector<uint32_t>& idx) {
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex& a = v[idx[t]];
        const Vertex& b = v[idx[t + 1]];
        const Vertex& c = v[idx[t + 2]];
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Only the sign counts, so neither vector is normalised. Swapping two corners reverses the
        // winding without touching a vertex; a triangle of no area gives 0 and stays as it is.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(idx[t + 1], idx[t + 2]);
    }
}

void addGridQuads(std::vector<uint32_t>& idx, uint32_t base, int columns, int rows) {
    // (columns + 1) x (rows + 1) vertices, row-major.
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // With 2 columns and base 0 the stride is 3, so row 1, column 0 has corners 3, 4, 6
            // and 7 and yields triangles 3, 6, 4 and 4, 6, 7.
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            idx.insert(idx.end(), {i0, i2, i1, i1, i2, i3});
        }
    }
}

std::shared_ptr<Mesh> finish(const char* name, std::vector<Vertex> v, std::vector<uint32_t> idx) {
    orientTriangles(v, idx);
    auto mesh = std::make_shared<Mesh>(name);
    mesh->setData(std::move(v), std::move(idx));
    return mesh;
}

// A ring of `segments + 1` vertices (the seam is doubled so the texture wraps) at height y.
void addRing(std::vector<Vertex>& v, int segments, float radius, float y, Vec3 normalScale, float normalY,
             float uvV) {
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        float cx = std::sin(a), cz = std::cos(a);
        Vertex vert;
        vert.position = {cx * radius, y, cz * radius};
        vert.normal = glm::normalize(Vec3(cx * normalScale.x, normalY, cz * normalScale.z));
        vert.uv = {static_cast<float>(s) / static_cast<float>(segments), uvV};
        v.push_back(vert);
    }
}

void addCap(std::vector<Vertex>& v, std::vector<uint32_t>& idx, int segments, float radius, float y,
            float normalY) {
    // The cap has rim vertices of its own, because they need normals along y while the side's
    // point outwards. The centre's index is read before it is added.
    uint32_t centre = static_cast<uint32_t>(v.size());
    v.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}, Color::white()});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        Vertex vert;
        vert.position = {std::sin(a) * radius, y, std::cos(a) * radius};
        vert.normal = {0, normalY, 0};
        vert.uv = {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)};
        v.push_back(vert);
    }
    for (int s = 0; s < segments; ++s) {
        // The rim follows the centre directly and repeats its first point, so the fan need not
        // wrap round: for a centre at 34 and 16 segments it runs from 34, 35, 36 to 34, 50, 51.
        uint32_t i = centre + 1 + static_cast<uint32_t>(s);
        idx.insert(idx.end(), {centre, i, i + 1});
    }
}

// The unit meshes sized primitives are drawn as, kept while any sized one refers to them. `key` holds the
// primitive and its tessellation, which scaling cannot stand in for.
std::shared_ptr<const Mesh> unitMesh(std::tuple<int, int, int> key, std::shared_ptr<Mesh> (*make)(int, int)) {
    static std::map<std::tuple<int, int, int>, std::weak_ptr<const Mesh>> cache;
    static bool making = false; // the unit mesh being made stands for itself
    if (making) return nullptr;
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    making = true;
    std::shared_ptr<const Mesh> mesh = make(std::get<1>(key), std::get<2>(key));
    making = false;
    cache[key] = mesh;
    return mesh;
}

// The largest radius on screen, in pixels, at which a unit primitive's outline stays within a pixel of the
// true round shape of radius 0.5 (as near as an edge drawn without smoothing follows any shape): the
// midpoint of any edge between two points on the rim (a sphere's surface, or a cylinder's rim round y) is
// the deepest the outline can cut in.
float outlinePixels(const Mesh& m, bool roundY) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    auto across = [roundY](Vec3 p) { return roundY ? glm::length(Vec2(p.x, p.z)) : glm::length(p); };
    float inset = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        for (size_t e = 0; e < 3; ++e) {
            const Vec3 a = v[idx[t + e]].position, b = v[idx[t + (e + 1) % 3]].position;
            // Edges with an end off the rim, such as the spokes of a cylinder's cap, say nothing
            // about the outline.
            if (std::abs(across(a) - 0.5f) > 1e-4f || std::abs(across(b) - 0.5f) > 1e-4f) continue;
            // The inset is a share of the radius. A rim edge over one of 12 segments has its
            // midpoint at cos(15 degrees) = 0.966 of the radius, an inset of 0.034, which reaches
            // one pixel at a radius of about 29.
            inset = std::max(inset, 1.0f - across((a + b) * 0.5f) / 0.5f);
        }
    }
    // With no inset found the result is 0, which addCoarser refuses.
    return inset > 0 ? 1.0f / inset : 0.0f;
}

void addStandIn(Mesh& unit, std::shared_ptr<Mesh> coarse, bool roundY, bool mapsTexture = true) {
    // Measured before the move, which empties coarse.
    const float pixels = outlinePixels(*coarse, roundY);
    unit.addCoarser(std::move(coarse), pixels, mapsTexture);
}

// A grid of quads round a pole meets in one point there: half of the pole row's triangles have no area and
// cover no pixel, but the rasteriser still transforms and sets up each one.
void dropCollapsed(const std::vector<Vertex>& v, std::vector<uint32_t>& idx) {
    // Compares positions, not indices: a pole's vertices coincide but are separate entries with
    // their own u.
    auto same = [&v](uint32_t a, uint32_t b) { return glm::length(v[a].position - v[b].position) < 1e-6f; };
    size_t kept = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (same(idx[t], idx[t + 1]) || same(idx[t + 1], idx[t + 2]) || same(idx[t + 2], idx[t])) continue;
        for (size_t k = 0; k < 3; ++k)
            idx[kept + k] = idx[t + k];
        kept += 3;
    }
    idx.resize(kept);
}

// The test is written as !(s > 0) so that NaN is refused as well.
bool scalable(Vec3 s) {
    // Only positive finite scales keep the winding and the normals' directions.
    for (int i = 0; i < 3; ++i)
        if (!(s[i] > 0.0f) || !std::isfinite(s[i])) return false;
    return true;
}

} // namespace

Mesh::Mesh(std::string name) : m_name(std::move(name)) {}

Mesh::~Mesh() {
    GpuReleaseQueue::push(GpuResourceKind::Mesh, m_gpu);
}

void Mesh::drawAsScaled(std::shared_ptr<const Mesh> unit, Vec3 scale) {
    if (!scalable(scale) || !unit || unit.get() == this) return;
    m_unit = std::move(unit);
    m_unitScale = scale;
    // Binds the link to the present data, so a builder calls this after setData; a later
    // markChanged or recalculateNormals breaks it.
    m_unitVersion = m_version;
}

const Mesh* Mesh::drawnAs(Vec3& scale) const {
    if (!m_unit || m_unitVersion != m_version) return nullptr;
    scale = m_unitScale;
    return m_unit.get();
}

void Mesh::addCoarser(std::shared_ptr<const Mesh> mesh, float maxPixels, bool mapsTexture) {
    if (!mesh || mesh.get() == this || !(maxPixels > 0.0f)) return;
    m_coarser.push_back({std::move(mesh), maxPixels, mapsTexture});
}

float Mesh::roundRadius(Vec3 halfExtents) const {
    // Height counts only for shapes that are round in all directions: half extents 1, 4, 2 give 2
    // for a mesh round about y and 4 otherwise.
    const float across = std::max(halfExtents.x, halfExtents.z);
    return m_roundAboutY ? across : std::max(across, halfExtents.y);
}

const Mesh* Mesh::detailFor(float pixels, bool textured) const {
    const Mesh* chosen = this;
    for (const Coarser& c : m_coarser) {
        if (!(pixels <= c.maxPixels) || (textured && !c.mapsTexture)) continue;
        if (c.mesh->triangleCount() < chosen->triangleCount()) chosen = c.mesh.get();
    }
    return chosen;
}

void Mesh::setData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    markChanged();
}

// Gives out the live array. Until markChanged runs, the bounds and version still describe the old
// vertices, and indices past a shortened array are not yet dropped.
std::vector<Vertex>& Mesh::editVertices() {
    return m_vertices;
}
std::vector<uint32_t>& Mesh::editIndices() {
    return m_indices;
}

void Mesh::markChanged() {
    // Rounds down to full triangles: 8 indices give 6, and the odd two count as bad below even if
    // they are in range.
    size_t whole = m_indices.size() - m_indices.size() % 3;
    const uint32_t count = static_cast<uint32_t>(m_vertices.size());
    bool bad = m_indices.size() != whole ||
               std::any_of(m_indices.begin(), m_indices.end(), [count](uint32_t i) { return i >= count; });
    if (bad) {
        Log::warningf("Mesh '{}': dropped triangles with indices past its {} vertices", m_name, count);
        std::vector<uint32_t> kept;
        kept.reserve(whole);
        for (size_t t = 0; t < whole; t += 3) {
            if (m_indices[t] < count && m_indices[t + 1] < count && m_indices[t + 2] < count)
                kept.insert(kept.end(), {m_indices[t], m_indices[t + 1], m_indices[t + 2]});
        }
        m_indices.swap(kept);
    }
    updateBounds();
    ++m_version;
}

void Mesh::clear() {
    m_vertices.clear();
    m_indices.clear();
    markChanged();
}

void Mesh::updateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    m_bounds.min = m_bounds.max = m_vertices[0].position;
    for (const Vertex& v : m_vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
}

// Sums the face normals at each vertex, so triangles sharing a vertex are smoothed together, while
// doubled vertices, as on a box's edges or a sphere's seam, keep separate normals. Indices are
// used unchecked and must have passed markChanged.
void Mesh::recalculateNormals() {
    for (Vertex& v : m_vertices)
        v.normal = Vec3(0);
    for (size_t t = 0; t + 2 < m_indices.size(); t += 3) {
        Vertex& a = m_vertices[m_indices[t]];
        Vertex& b = m_vertices[m_indices[t + 1]];
        Vertex& c = m_vertices[m_indices[t + 2]];
        // Left at its full length, twice the triangle's area, so larger faces weigh more.
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : m_vertices) {
        float len = glm::length(v.normal);
        // A vertex in no triangle, or whose face normals cancel out, has no direction to scale and
        // points up.
        v.normal = len > 1e-12f ? v.normal / len : Vec3(0, 1, 0);
    }
    // Positions did not move, so the bounds stand, but the unit link and the GPU copy hold the old
    // normals.
    ++m_version;
}

std::shared_ptr<Mesh> Mesh::box(Vec3 size) {
    Vec3 h = size * 0.5f;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    // Each face: its normal and two in-plane axes (u to the right, w up, seen from outside).
    const Vec3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                // The sum is a corner of a cube from -1 to 1, which h then sizes: for size 2, 4, 6
                // the first face with i = 1, j = 0 gives 1, -1, -1 and so the position 1, -2, -3.
                Vec3 p = f[0] + f[1] * (i ? 1.0f : -1.0f) + f[2] * (j ? 1.0f : -1.0f);
                v.push_back({p * h, f[0], {static_cast<float>(i), static_cast<float>(j)}, Color::white()});
            }
        }
        idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    auto mesh = finish("Box", std::move(v), std::move(idx));
    mesh->drawAsScaled(unitMesh({0, 0, 0}, [](int, int) { return box(); }), size);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= rings; ++r) {
        float phi = PI * static_cast<float>(r) / static_cast<float>(rings);
        float y = std::cos(phi), ringRadius = std::sin(phi);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(a) * ringRadius, y, std::cos(a) * ringRadius};
            v.push_back({n * radius,
                         n,
                         {static_cast<float>(s) / static_cast<float>(segments),
                          1.0f - static_cast<float>(r) / static_cast<float>(rings)},
                         Color::white()});
        }
    }
    addGridQuads(idx, 0, segments, rings);
    // Each pole row loses one of its two triangles per segment: a 16 by 12 sphere of radius 0.5
    // goes from 384 to 352.
    dropCollapsed(v, idx);
    auto mesh = finish("Sphere", std::move(v), std::move(idx));
    mesh->drawAsScaled(unitMesh({1, segments, rings},
                                [](int s, int r) {
                                    auto unit = sphere(0.5f, s, r);
                                    if (s == 16 && r == 12) {
                                        addStandIn(*unit, sphere(0.5f, 12, 9), false);
                                        addStandIn(*unit, sphere(0.5f, 8, 6), false);
                                        // These share their vertices across the line where u jumps
                                        // from 1 to 0, so a texture would smear there; mapsTexture
                                        // false keeps them for untextured draws. Frequencies 1 to
                                        // 3 give 20, 80 and 180 triangles.
                                        for (int f = 1; f <= 3; ++f)
                                            addStandIn(*unit, geodesicSphere(0.5f, f), false, false);
                                    }
                                    return unit;
                                }),
                       Vec3(radius * 2.0f));
    return mesh;
}

// Splits each face of an icosahedron into frequency squared flat triangles and pushes their
// corners out to the sphere, which spreads the triangles more evenly than rings that crowd at the
// poles.
std::shared_ptr<Mesh> Mesh::geodesicSphere(float radius, int frequency) {
    frequency = std::max(frequency, 1);
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const Vec3 corners[12] = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                              {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    // Faces share their edge points: a point is found again by its direction.
    auto point = [&](Vec3 p) {
        const Vec3 n = glm::normalize(p);
        for (uint32_t i = 0; i < v.size(); ++i)
            if (glm::length(v[i].normal - n) < 1e-5f) return i;
        const float u = std::atan2(n.x, n.z) / (2.0f * PI) + 0.5f;
        // Rounding can carry n.y just past 1, where asin has no result.
        const float w = std::asin(std::clamp(n.y, -1.0f, 1.0f)) / PI + 0.5f;
        v.push_back({n * radius, n, {u, w}, Color::white()});
        return static_cast<uint32_t>(v.size() - 1);
    };
    const float step = 1.0f / static_cast<float>(frequency);
    for (const auto& f : faces) {
        const Vec3 a = corners[f[0]], b = corners[f[1]], c = corners[f[2]];
        // Row i from corner a towards b-c, j along the row.
        auto at = [&](int i, int j) {
            return a + (b - a) * (static_cast<float>(i - j) * step) +
                   (c - a) * (static_cast<float>(j) * step);
        };
        for (int i = 0; i < frequency; ++i) {
            // Row i has i + 1 triangles with the tip towards a and i between them, hence the j < i
            // test.
            for (int j = 0; j <= i; ++j) {
                idx.insert(idx.end(), {point(at(i, j)), point(at(i + 1, j)), point(at(i + 1, j + 1))});
                if (j < i)
                    idx.insert(idx.end(), {point(at(i, j)), point(at(i + 1, j + 1)), point(at(i, j + 1))});
            }
        }
    }
    return finish("Sphere", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    float h = height * 0.5f;
    addRing(v, segments, radius, h, {1, 0, 1}, 0, 1);
    addRing(v, segments, radius, -h, {1, 0, 1}, 0, 0);
    addGridQuads(idx, 0, segments, 1);
    addCap(v, idx, segments, radius, h, 1);
    addCap(v, idx, segments, radius, -h, -1);
    auto mesh = finish("Cylinder", std::move(v), std::move(idx));
    // The unit is 2 high, so y is scaled by half the height: radius 1 and height 3 give 2, 1.5, 2.
    mesh->drawAsScaled(unitMesh({2, segments, 0},
                                [](int s, int) {
                                    auto unit = cylinder(0.5f, 2.0f, s);
                                    if (s == 16) {
                                        unit->setRoundAboutY(true);
                                        for (int coarse : {12, 8, 6})
                                            addStandIn(*unit, cylinder(0.5f, 2.0f, coarse), true);
                                    }
                                    return unit;
                                }),
                       {radius * 2.0f, h, radius * 2.0f});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1); // per hemisphere
    // The height includes both round ends: radius 0.5 and height 2 leave 0.5 on each side of the
    // middle. A height under twice the radius leaves none, and the shape is a sphere.
    float straight = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        // Both halves include the equator, at +straight and -straight, and the quads between those
        // two rings form the straight side: 4 rings per half make 10 rows of vertices and 9 of
        // quads.
        for (int r = 0; r <= rings; ++r) {
            float phi =
                0.5f * PI * (static_cast<float>(r) / static_cast<float>(rings) + static_cast<float>(half));
            float ny = std::cos(phi), ringRadius = std::sin(phi);
            float y = ny * radius + (half == 0 ? straight : -straight);
            // For radius 0.5 and height 2, y from 1 to -1 gives v from 1 to 0. The lower limit
            // avoids dividing by zero.
            float uvV = 0.5f + y / std::max(height, 1e-6f);
            addRing(v, segments, radius * ringRadius, y, {ringRadius, 0, ringRadius}, ny, uvV);
            // The pole rings collapse to a point; their normals still point along y.
            if (ringRadius < 1e-4f) {
                for (int s = 0; s <= segments; ++s)
                    v[v.size() - 1 - static_cast<size_t>(s)].normal = {0, ny, 0};
            }
            ++rows;
        }
    }
    addGridQuads(idx, 0, segments, rows - 1);
    dropCollapsed(v, idx);
    // No unit is recorded: a capsule stretched along y would lose its round ends.
    return finish("Capsule", std::move(v), std::move(idx));
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    for (int r = 0; r <= subdivisions; ++r) {
        for (int c = 0; c <= subdivisions; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(subdivisions);
            float w = static_cast<float>(r) / static_cast<float>(subdivisions);
            v.push_back({{(u - 0.5f) * width, 0, (w - 0.5f) * depth}, {0, 1, 0}, {u, w}, Color::white()});
        }
    }
    addGridQuads(idx, 0, subdivisions, subdivisions);
    auto mesh = finish("Plane", std::move(v), std::move(idx));
    // The plane has no thickness, but a y scale of 0 would be refused by scalable; 1 leaves the
    // flat vertices at 0.
    mesh->drawAsScaled(unitMesh({3, subdivisions, 0}, [](int s, int) { return plane(1.0f, 1.0f, s); }),
                       {width, 1.0f, depth});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    float w = width * 0.5f, h = height * 0.5f;
    std::vector<Vertex> v = {
        {{-w, -h, 0}, {0, 0, -1}, {0, 0}, Color::white()},
        {{w, -h, 0}, {0, 0, -1}, {1, 0}, Color::white()},
        {{-w, h, 0}, {0, 0, -1}, {0, 1}, Color::white()},
        {{w, h, 0}, {0, 0, -1}, {1, 1}, Color::white()},
    };
    std::vector<uint32_t> idx = {0, 2, 1, 1, 2, 3};
    auto mesh = finish("Quad", std::move(v), std::move(idx));
    mesh->drawAsScaled(unitMesh({4, 0, 0}, [](int, int) { return quad(); }), {width, height, 1.0f});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::primitive(Primitive kind, Vec3 size) {
    using Key = std::tuple<int, float, float, float>;
    static std::map<Key, std::weak_ptr<Mesh>> cache;
    Key key{static_cast<int>(kind), size.x, size.y, size.z};
    // Callers asking for the same kind and exact size share one mesh while it lives, so an edit
    // through one pointer shows for all.
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    std::shared_ptr<Mesh> mesh;
    switch (kind) {
    case Primitive::Box:
        mesh = box(size);
        break;
    case Primitive::Sphere:
        mesh = sphere(size.x * 0.5f);
        break;
    case Primitive::Cylinder:
        mesh = cylinder(size.x * 0.5f, size.y);
        break;
    case Primitive::Capsule:
        mesh = capsule(size.x * 0.5f, size.y);
        break;
    case Primitive::Plane:
        mesh = plane(size.x, size.z);
        break;
    case Primitive::Quad:
        mesh = quad(size.x, size.y);
        break;
    }
    cache[key] = mesh;
    return mesh;
}

bool Mesh::primitiveFromName(std::string_view name, Primitive& kind) {
    static const std::pair<const char*, Primitive> names[] = {
        {"box", Primitive::Box},         {"sphere", Primitive::Sphere}, {"cylinder", Primitive::Cylinder},
        {"capsule", Primitive::Capsule}, {"plane", Primitive::Plane},   {"quad", Primitive::Quad}};
    for (const auto& [n, k] : names) {
        std::string_view candidate(n);
        // The lengths must match first, since std::equal reads as many characters of candidate as
        // name has. Only name is lowered, so the table has to stay in lower case.
        if (candidate.size() == name.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            kind = k;
            return true;
        }
    }
    return false;
}

} // namespace engine
