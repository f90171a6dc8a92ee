// UiRenderer: draws every active root canvas over the frame, after the 3D scene.
//
// Each frame it walks the widgets in the hit test's order (the canvases of Canvas::rootCanvasesInOrder,
// then depth, then hierarchy),
// turns sprite images (simple, sliced, filled) and labels into textured triangles in screen pixels, clipped
// by the scroll views above them, and groups them into one mesh per run of a texture: elements that do not
// overlap may be drawn out of order, so a screen of one atlas and one font takes a couple of draw calls
// however its widgets interleave. Drawn through an orthographic camera in pixels that keeps the scene's
// colour and clears depth. Meshes, materials and buffers are reused: nothing is allocated once warm.
//
// UiRenderSystem runs it in the frame loop: add it after RenderSystem and before the GUI and PresentSystem.
#pragma once

#include "engine/core/engine.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

#include <memory>
#include <vector>

namespace engine {

class Font;
class GlyphAtlas;
class Label;
class SpriteAtlas;
class SpriteImage;
class Transform;

struct UiRenderStats {
    int elements = 0; // images and labels with something to draw
    int batches = 0;  // meshes submitted, one draw call each
    int layers = 0;
    size_t vertices = 0;
};

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the UI of the active and persistent scenes for a screen of this size (pixels).
    void build(int screenWidth, int screenHeight);
    // Builds for the renderer's frame and draws it into the current frame.
    void render(Renderer& renderer);

    const UiRenderStats& stats() const { return m_stats; }
    const CameraView& view() const { return m_view; }
    DrawList& drawList() { return m_draws; }
    // The glyph texture of a font, made when first asked for.
    GlyphAtlas& glyphs(const std::shared_ptr<Font>& font);

private:
    struct Vert {
        Vec2 pos;
        Vec2 uv;
    };
    // Screen point to screen point: x * p.x + y * p.y + o. Rotations about z turn what is drawn about
    // each object's pivot (hit tests keep the unturned rectangles).
    struct Affine {
        Vec2 x{1.0f, 0.0f}, y{0.0f, 1.0f}, o{0.0f, 0.0f};
        bool identity = true;
        Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + o; }
    };
    // A widget to draw, with what the walk down the tree learnt of it.
    struct Entry {
        Widget* widget;
        SpriteImage* image;
        Label* label;
        const Canvas* canvas;
        UiRect rect;       // pixels
        UiRect canvasRect; // design units
        Vec2 scale;        // design units per unit of the widget's size
        Vec2 frameScale;   // design units per atlas pixel: the transform scales, not a sprite space's
        Color color;       // with the alphas above it
        Affine turn;
        int sortOrder, depth, sequence;
        bool clipped;
        UiRect clip;
    };
    struct Element {
        uint32_t firstVertex, vertexCount, firstIndex, indexCount;
        int slot;
        int layer;
        Vec2 min, max; // bounds in pixels
        Color color;
    };
    struct Slot; // a texture and its material

    void collectUnder(Transform* t, const Canvas* canvas, const UiPlacement* parent, const Affine& turnAbove,
                      Vec2 frameScaleAbove, float alphaAbove, bool clipped, const UiRect& clip);
    void emitImage(const Entry& e);
    void emitLabel(const Entry& e);
    void beginElement(int slot, const Color& color);
    void endElement();
    void polygon(const Vert* v, int n);
    void quad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax);
    int atlasSlot(const std::shared_ptr<SpriteAtlas>& atlas);
    int fontSlot(const std::shared_ptr<Font>& font);
    void assignLayers();
    void makeBatches();

    std::vector<Canvas*> m_canvases;
    std::vector<Entry> m_entries;
    std::vector<Element> m_elements;
    std::vector<Vert> m_vertices; // the meshes' vertices take the element's colour when batched
    std::vector<uint32_t> m_indices;
    std::vector<uint32_t> m_order;
    // Overlap search: a grid of cells over the screen, each listing the elements that reach into it.
    std::vector<std::vector<uint32_t>> m_cells;
    std::vector<uint32_t> m_seen;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<std::unique_ptr<Mesh>> m_meshes;
    DrawList m_draws;
    CameraView m_view;
    UiRenderStats m_stats;
    UiRect m_screen;
    UiRect m_clip;
    const Affine* m_turn = nullptr;
    Element* m_current = nullptr;
};

class UiRenderSystem final : public EngineSystem {
public:
    explicit UiRenderSystem(Graphics& graphics) : m_graphics(graphics) {}
    const char* systemName() const override { return "ui-render"; }
    // Nothing while headless (the null renderer).
    void render() override;

    UiRenderer& uiRenderer() { return m_renderer; }

private:
    Graphics& m_graphics;
    UiRenderer m_renderer;
};

} // namespace engine
