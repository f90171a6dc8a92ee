// A screen of 500 widgets with labels: placing every widget and its text, and one hit test, a frame; and
// building and batching the same screen for drawing, with the draw calls it takes.
#include "engine/testing/headless_harness.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/widget.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Screen {
    HeadlessHarness harness;
    std::vector<Widget*> widgets;
    std::vector<Label*> labels;
    UiEvents events;
    explicit Screen(bool images = false) {
        SceneManager::registerScene("bench", [](Scene&) {});
        harness.boot("bench");
        Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
        const auto image = [&](Widget* w, const char* frame) {
            if (!images) return;
            SpriteImage* s = w->gameObject()->addComponent<SpriteImage>();
            s->setAtlas(SpriteAtlas::defaultAtlas());
            s->setSpriteName(frame);
            s->type = SpriteImageType::Sliced;
        };
        for (int i = 0; i < 50; ++i) {
            Widget* row = createWidget("Row", canvas->transform(), {600, 20}, Anchor::Top);
            row->transform()->setLocalPosition({0, -20.0f * static_cast<float>(i), 0});
            image(row, "white");
            for (int j = 0; j < 9; ++j) {
                Widget* cell = createWidget("Cell", row->transform(), {60, 20}, Anchor::Left);
                cell->transform()->setLocalPosition({65.0f * static_cast<float>(j), 0, 0});
                image(cell, "rounded_rect");
                Label* l = cell->gameObject()->addComponent<Label>();
                l->setText("Cell " + std::to_string(i * 9 + j));
                l->setFontSize(14);
                widgets.push_back(cell);
                labels.push_back(l);
            }
            widgets.push_back(row);
        }
    }
};

void BM_LayoutAndHitTest500(benchmark::State& state) {
    Screen s;
    int frame = 0;
    for (auto _ : state) {
        float sum = 0;
        for (Widget* w : s.widgets)
            sum += w->screenRect().min.x;
        // One label in nine changes text a frame, the rest reuse their layout.
        ++frame;
        s.labels[static_cast<size_t>(frame) % s.labels.size()]->setText(std::to_string(frame));
        for (Label* l : s.labels)
            sum += l->lineOrigin(0).x;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(s.events.raycast({320, 560}));
    }
}
BENCHMARK(BM_LayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

// Every row and cell an atlas image, every cell a label over it: one atlas and one font. The draws go to
// the null backend, so this is the work of the CPU side; drawCalls is what the GPU would be asked for.
void BM_DrawBatches500(benchmark::State& state) {
    Screen s(true);
    Renderer renderer(std::make_unique<NullBackend>());
    UiRenderer ui;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        s.labels[static_cast<size_t>(frame) % s.labels.size()]->setText(std::to_string(frame % 100));
        renderer.beginFrame(640, 1136);
        ui.render(renderer);
        renderer.endFrame();
    }
    state.counters["drawCalls"] = static_cast<double>(renderer.stats().drawCalls);
    state.counters["elements"] = static_cast<double>(ui.stats().elements);
    state.counters["vertices"] = static_cast<double>(ui.stats().vertices);
}
BENCHMARK(BM_DrawBatches500)->Unit(benchmark::kMicrosecond);

} // namespace
