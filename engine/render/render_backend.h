// The small interface between the renderer's front end (sorting, batching, cameras) and what draws: the
// OpenGL 3.3 backend, or the null backend of headless runs that records what would have been drawn.
#pragma once

#include "engine/core/math.h"
#include "engine/render/camera_view.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class ClearFlags {
    Skybox,     // the scene's sky, then depth
    SolidColor, // the camera's colour, then depth
    DepthOnly,  // keeps what earlier cameras drew (a menu stage camera over the scene)
    Nothing,
};

struct Sky {
    enum class Mode { Gradient, Texture };
    Mode mode = Mode::Gradient;
    Color top{0.32f, 0.58f, 0.92f, 1};
    Color horizon{0.75f, 0.87f, 0.98f, 1};
    Color bottom{0.55f, 0.6f, 0.65f, 1};
    std::shared_ptr<Texture> texture; // wrapped around the view: u by heading, v by elevation
};

struct Fog {
    bool enabled = false;
    Color color{0.75f, 0.87f, 0.98f, 1};
    float start = 30;
    float end = 150;
};

// The scene-wide lighting a frame is drawn with.
struct RenderEnvironment {
    Vec3 lightDirection = glm::normalize(Vec3(0.35f, -1.0f, 0.5f)); // where the light travels
    Color lightColor = Color::white();
    float lightIntensity = 0.75f;
    Color ambient{0.4f, 0.4f, 0.45f, 1};
    Fog fog;
    Sky sky;
};

struct LineVertex {
    Vec3 position{0};
    Color color;
};

// One copy of a mesh in an instanced draw. Materials that differ only in their main colour draw in one
// call: the colour travels with each copy and stands in for the material's.
struct DrawInstance {
    Mat4 model{1.0f};
    Color color;
};

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    size_t triangles = 0;
    int cameras = 0;
    int lineSegments = 0;
    int culled = 0; // draws left out because they were wholly outside the camera's view
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool isNull() const = 0;
    virtual void beginFrame(int width, int height) = 0;
    virtual void beginCamera(const CameraView& view, ClearFlags clear, const Color& clearColor,
                             const RenderEnvironment& env) = 0;
    // One draw call of `count` copies of a mesh, in the material's look but each copy's own colour.
    virtual void drawInstances(const Mesh& mesh, const Material& material, const DrawInstance* instances,
                               size_t count) = 0;
    // Pairs of vertices, one segment each, alpha blended over the scene.
    virtual void drawLines(const LineVertex* vertices, size_t count) = 0;
    virtual void endFrame() = 0;
    // The last finished frame, RGBA8 rows bottom to top. False when there is nothing to read.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

// Headless: remembers the calls of the current frame.
class NullBackend : public RenderBackend {
public:
    struct DrawRecord {
        const Mesh* mesh;
        const Material* material;
        size_t instances;
        Vec3 firstPosition; // translation of the first instance
        Color firstColor;
    };
    struct CameraRecord {
        CameraView view;
        ClearFlags clear;
    };

    bool isNull() const override { return true; }
    void beginFrame(int width, int height) override;
    void beginCamera(const CameraView& view, ClearFlags clear, const Color& clearColor,
                     const RenderEnvironment& env) override;
    void drawInstances(const Mesh& mesh, const Material& material, const DrawInstance* instances,
                       size_t count) override;
    void drawLines(const LineVertex* vertices, size_t count) override;
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    const std::vector<DrawRecord>& draws() const { return m_draws; }
    const std::vector<CameraRecord>& cameras() const { return m_cameras; }
    const std::vector<LineVertex>& lines() const { return m_lines; }

private:
    std::vector<DrawRecord> m_draws;
    std::vector<CameraRecord> m_cameras;
    std::vector<LineVertex> m_lines;
};

} // namespace engine
