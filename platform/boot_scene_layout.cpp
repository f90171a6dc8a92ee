// The boot scene's layout: the sky and the grass behind the game's name, and the loading bar under it.
#include "platform/boot_scene.h"

#include "platform/boot_loader.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

namespace {

using engine::Vec2;

// Where the boot screen's parts stand: positions from the screen's centre (y up), sizes, in the 640-wide
// frame; the grass rises from the bottom edge and the bar's fill grows from the frame's left edge, fillInset
// in. Depths put the sky behind the grass and the fill over its frame.
constexpr struct {
    engine::Color sky{0.36f, 0.72f, 0.95f, 1}, grass{0.38f, 0.78f, 0.32f, 1};
    engine::Color frame{0.12f, 0.22f, 0.4f, 1}, fill{1.0f, 0.8f, 0.16f, 1};
    engine::Color title{1, 1, 1, 1};
    Vec2 skySize{3000, 3000}, grassSize{3000, 420};
    int skyDepth = -10, grassDepth = -9, fillDepth = 1;
    float titleY = 200, titleFont = 88;
    Vec2 titleSize{620, 120};
    float loadingY = -250, loadingFont = 36;
    Vec2 loadingSize{560, 60};
    float barY = -320;
    Vec2 barSize{550, 44};
    float fillInset = 10, fillHeight = 28;
} kBoot{};

engine::Widget* Panel(const char* name, engine::Transform* parent, engine::Vec2 size, engine::Color color,
                      const char* sprite = "white") {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    engine::Widget* w = go->addComponent<engine::Widget>();
    w->setSize(size);
    w->setColor(color);
    engine::SpriteImage* image = go->addComponent<engine::SpriteImage>();
    image->setAtlas(engine::SpriteAtlas::defaultAtlas());
    image->setSpriteName(sprite);
    if (std::string_view(sprite) == "rounded_rect") image->type = engine::SpriteImageType::Sliced;
    return w;
}

engine::Label* Text(const char* name, engine::Transform* parent, const char* text, float size,
                    engine::Vec2 box) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    engine::Label* label = go->addComponent<engine::Label>();
    go->getComponent<engine::Widget>()->setSize(box);
    label->setText(text);
    label->setFontSize(size);
    label->setAlignment(engine::TextAlign::MiddleCenter);
    return label;
}

} // namespace

void buildBootScene(engine::Scene&) {
    engine::GameObject* cameraObject = engine::GameObject::create("Main Camera");
    cameraObject->setTag("MainCamera");
    engine::Camera* camera = cameraObject->addComponent<engine::Camera>();
    camera->backgroundColor = kBoot.sky;

    engine::GameObject* canvasObject = engine::GameObject::create("BootCanvas");
    canvasObject->addComponent<engine::Canvas>();
    engine::Transform* root = canvasObject->transform();

    engine::Widget* sky = Panel("Background", root, kBoot.skySize, kBoot.sky);
    sky->setDepth(kBoot.skyDepth);
    engine::Widget* grass = Panel("Ground", root, kBoot.grassSize, kBoot.grass);
    grass->setAnchor(engine::Anchor::Bottom);
    grass->setPivot({0.5f, 0.0f});
    grass->setDepth(kBoot.grassDepth);

    engine::Label* title = Text("Title", root, "TIBBET RUN", kBoot.titleFont, kBoot.titleSize);
    title->transform()->setLocalPosition({0, kBoot.titleY, 0});
    title->setColor(kBoot.title);
    engine::Label* loading = Text("LoadingText", root, "Loading...", kBoot.loadingFont, kBoot.loadingSize);
    loading->transform()->setLocalPosition({0, kBoot.loadingY, 0});
    loading->setColor(kBoot.frame);

    // The bar: a frame 530 wide; the fill grows from the left edge as the load goes on.
    engine::Widget* frame = Panel("LoadingBar", root, kBoot.barSize, kBoot.frame, "rounded_rect");
    frame->transform()->setLocalPosition({0, kBoot.barY, 0});
    engine::Widget* fill =
        Panel("LoadingFill", frame->transform(), {0, kBoot.fillHeight}, kBoot.fill, "rounded_rect");
    fill->setAnchor(engine::Anchor::Left);
    fill->setPivot({0.0f, 0.5f});
    fill->transform()->setLocalPosition({kBoot.fillInset, 0, 0});
    fill->setDepth(kBoot.fillDepth);
    engine::Slider* slider = frame->gameObject()->addComponent<engine::Slider>();
    slider->setRange(0, 1);
    slider->setInteractable(false);
    slider->setValueWithoutNotify(0);

    engine::GameObject* loader = engine::GameObject::create("LoadGame");
    LoadGame* load = loader->addComponent<LoadGame>();
    load->loadingSlider = slider;
    load->loadingGO = fill;
}
