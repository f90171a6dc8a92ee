// The scene's render pass, and the engine systems that run it in the frame loop.
//
// renderScene draws every enabled camera by depth: the sky or clear colour, then the mesh renderers,
// particle systems and ribbon trails on layers in its culling mask, then post-render hooks and lines.
//
// In the loop: add RenderSystem before the UI and GUI systems and PresentSystem after them. RenderSystem
// begins the frame and draws the 3D scene; whatever draws next (UI, GUI) lands in the same frame;
// PresentSystem ends it and shows it. Headless, the null renderer records the same draws.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;

void renderScene(Renderer& renderer);

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Graphics& graphics) : m_graphics(graphics) {}
    const char* systemName() const override { return "render"; }
    void render() override;
    void sceneUnloaded() override;

private:
    Graphics& m_graphics;
};

class PresentSystem : public EngineSystem {
public:
    explicit PresentSystem(Graphics& graphics) : m_graphics(graphics) {}
    const char* systemName() const override { return "present"; }
    void render() override;

private:
    Graphics& m_graphics;
};

} // namespace engine
