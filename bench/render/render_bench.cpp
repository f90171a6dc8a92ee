// Frame time and draw calls of a track-like scene: 300 meshed objects in a handful of materials, drawn at
// 640x1136 through the offscreen driver on whatever GL the machine has (llvmpipe in CI). Targets: 8 ms a
// frame, 60 draw calls.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scene_render.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

using namespace engine;

namespace {

// Both benchmarks build their scene here once their Engine exists, so their figures describe the
// same content. Positions, meshes and materials follow from the index alone, with nothing random,
// which keeps runs comparable.
void buildTrack(std::vector<std::shared_ptr<Mesh>>& meshes) {
    // The order matters: the loop below picks meshes by index and takes index 1 for the road slab.
    meshes = {Mesh::box(), Mesh::box({3, 0.2f, 40}), Mesh::cylinder(0.3f, 2, 12), Mesh::sphere(0.5f, 12, 8),
              Mesh::capsule(0.4f, 1.6f, 12, 4)};
    std::vector<std::shared_ptr<Material>> mats;
    const Color palette[] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.3f, 0.4f, 0.9f, 1},
                             {0.9f, 0.8f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.9f, 0.5f, 0.1f, 1},
                             {0.5f, 0.3f, 0.2f, 1}, {0.8f, 0.8f, 0.9f, 1}};
    for (const Color& c : palette) {
        auto m = std::make_shared<Material>();
        m->setColor(c);
        mats.push_back(m);
    }
    auto water = std::make_shared<Material>("Water");
    water->setColor({0.3f, 0.6f, 0.9f, 0.6f});
    water->setBlend(BlendMode::Alpha);
    // Eight cells of road, 40 units each, as the chain keeps them, and props along three lanes.
    for (int i = 0; i < 300; ++i) {
        auto* go = GameObject::create("Prop");
        size_t mesh;
        if (i < 8) {
            mesh = 1;
            go->transform()->setPosition({0, -0.1f, static_cast<float>(i) * 40.0f + 14.0f});
        } else {
            // Remainders 0, 1, 2 and 3 pick meshes 0, 0, 2 and 3, so no prop turns into a 40-unit
            // road slab.
            mesh = static_cast<size_t>(i % 4 == 1 ? 0 : i % 4);
            float lane = static_cast<float>(i % 3 - 1) * 1.5f;
            float z = static_cast<float>(i - 8) * 1.1f;
            // Three props in seven stand in a lane; the rest move 5 units aside, left or right by
            // parity. For i = 10 the lane is 0, 10 % 7 is 3 and i is even, so x is -5 and z is
            // 2.2.
            float side = (i % 7 < 3) ? lane : (i % 2 ? 5.0f : -5.0f) + lane;
            go->transform()->setPosition({side, 0.5f, z});
            go->transform()->setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        }
        go->addComponent<MeshFilter>()->setMesh(meshes[mesh]);
        auto* r = go->addComponent<MeshRenderer>();
        // Sharing material instances is what gives the renderer objects to batch; one material per
        // object would push the draw calls up. Water goes to i = 0, 50, up to 250, six objects,
        // the first of them a road cell.
        r->setSharedMaterial(i % 50 == 0 ? water : mats[static_cast<size_t>(i % 8)]);
    }
    auto* cam = GameObject::create("Main Camera");
    cam->transform()->setPosition({0, 3, -6});
    cam->transform()->setEulerAngles({15, 0, 0});
    // The last prop stands at z = 291 * 1.1 = 320.1, beyond this distance, so culling has
    // something to reject.
    cam->addComponent<Camera>()->farClipPlane = 300;
    GameObject::create("Sun")->addComponent<Light>();
    auto* spray = GameObject::create("Spray")->addComponent<ParticleSystem>();
    // At 60 particles a second, each living one second, the spray settles at about 60 alive.
    spray->settings.rateOverTime = 60;
    spray->settings.startLifetime = 1;
    spray->settings.startSize = 0.2f;
    RenderSettings::environment().fog.enabled = true;
}

void BM_TrackScene(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine;
    Graphics graphics;
    WindowSettings ws;
    ws.offscreen = true;
    // With vsync on, present() could wait for the display and the figure would show the refresh
    // rate instead of the work.
    ws.vsync = false;
    if (!graphics.init(ws, false)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<std::shared_ptr<Mesh>> meshes;
    buildTrack(meshes);
    for (int warm = 0; warm < 5; ++warm)
        engine.step();
    auto frame = [&] {
        engine.step();
        graphics.beginFrame();
        renderScene(graphics.renderer());
        graphics.endFrame();
        graphics.present();
        glFinish(); // count the rasterising, not just the queueing
    };
    // One untimed frame, so that work done only on the first draw stays out of the measurement.
    frame();
    for (auto _ : state)
        frame();
    // Read once after the loop, so the counters are not averages over the iterations.
    const FrameStats& s = graphics.renderer().stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["width"] = graphics.renderer().frameWidth();
    state.counters["height"] = graphics.renderer().frameHeight();
}
BENCHMARK(BM_TrackScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same scene through the null backend: what collecting, culling, sorting and batching cost on the CPU.
void BM_TrackScenePassOnly(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine;
    Renderer renderer(std::make_unique<NullBackend>());
    std::vector<std::shared_ptr<Mesh>> meshes;
    buildTrack(meshes);
    // The scene advances once here and not in the loop: the timed passes draw an unchanging scene,
    // and simulation cost stays out of the figure.
    engine.step();
    for (auto _ : state) {
        renderer.beginFrame(640, 1136);
        renderScene(renderer);
        renderer.endFrame();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
}
BENCHMARK(BM_TrackScenePassOnly)->Unit(benchmark::kMicrosecond);

} // namespace
