/*
 * Draws one frame of the 3D scene. RenderSystem begins the frame and calls renderScene, which
 * copies the active light into the renderer's environment, sorts the enabled cameras and, for
 * each, has collect fill a draw list for the renderer. PresentSystem ends and shows the frame, so
 * it must run after everything that draws. The camera list and draw list sit in one static
 * PassState, so passes must not overlap or nest.
 */
#include "engine/render/scene_render.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/ribbon_trail.h"

#include <algorithm>

namespace engine {

namespace {

// Reused every frame: the pass allocates nothing once warm.
struct PassState {
    DrawList draws;
    std::vector<Camera*> cameras;
};

PassState& pass() {
    static PassState s;
    return s;
}

bool visible(const Component* c, const Camera& cam) {
    return c->isActiveAndEnabled() && cam.drawsLayer(c->gameObject()->layer());
}

void collect(const Camera& cam, const CameraView& view, DrawList& draws) {
    const Mat4 identity(1.0f);
    for (MeshRenderer* r : LiveList<MeshRenderer>::items()) {
        if (!visible(r, cam)) continue;
        Mesh* mesh = r->mesh();
        if (!mesh) continue;
        const Mat4& model = r->transform()->localToWorldMatrix();
        // Each material that is set adds one draw of the same mesh: three slots with one null give
        // two draws.
        for (const auto& m : r->sharedMaterials())
            if (m) draws.add(mesh, m.get(), model);
    }
    // Particle and ribbon meshes depend on the view, so they are built once per camera. They go in
    // with an identity matrix, so their vertices must already be in world space.
    for (ParticleSystem* ps : LiveList<ParticleSystem>::items()) {
        if (!visible(ps, cam)) continue;
        if (const Mesh* mesh = ps->buildGeometry(view)) draws.add(mesh, ps->material().get(), identity);
    }
    for (RibbonTrail* t : LiveList<RibbonTrail>::items()) {
        if (!visible(t, cam)) continue;
        if (const Mesh* mesh = t->buildGeometry(view)) draws.add(mesh, t->material().get(), identity);
    }
}

} // namespace

void renderScene(Renderer& renderer) {
    PassState& s = pass();
    RenderEnvironment& env = renderer.environment();
    if (Light* light = Light::active()) {
        env.lightDirection = light->transform()->forward();
        env.lightColor = light->color;
        env.lightIntensity = light->intensity;
    }
    s.cameras.clear();
    for (Camera* c : LiveList<Camera>::items())
        if (c->isActiveAndEnabled()) s.cameras.push_back(c);
    // Equal depths keep their live-list order: depths 1, 0, 1 draw second, first, third.
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : s.cameras) {
        CameraView view = cam->view();
        view.screenWidth = renderer.frameWidth();
        view.screenHeight = renderer.frameHeight();
        s.draws.clear();
        collect(*cam, view, s.draws);
        renderer.renderCamera(view, cam->clearFlags, cam->backgroundColor, s.draws, cam);
    }
}

void RenderSystem::render() {
    m_graphics.beginFrame();
    renderScene(m_graphics.renderer());
}

void RenderSystem::sceneUnloaded() {
    RenderSettings::reset();
}

void PresentSystem::render() {
    m_graphics.endFrame();
    m_graphics.present();
}

} // namespace engine
