/*
 * Builds the start-up screen in code and hands its loading bar to LoadGame, which drives it from
 * then on. Panel and Text create the visible pieces under one canvas, with depths ordering the
 * backdrop and the bar's fill. The fill's anchor, pivot and inset have to agree with the width
 * LoadGame gives it.
 */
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

// Used for both the camera's background and the sky panel, so an area the panel does not reach has
// the same colour.
constexpr engine::Color SKY{0.36f, 0.72f, 0.95f, 1};
constexpr engine::Color GRASS{0.38f, 0.78f, 0.32f, 1};
constexpr engine::Color FRAME{0.12f, 0.22f, 0.4f, 1};
constexpr engine::Color FILL{1.0f, 0.8f, 0.16f, 1};

engine::Widget* Panel(const char* name, engine::Transform* parent, engine::Vec2 size, engine::Color color,
                      const char* sprite = "white") {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    engine::Widget* w = go->addComponent<engine::Widget>();
    w->setSize(size);
    w->setColor(color);
    engine::SpriteImage* image = go->addComponent<engine::SpriteImage>();
    image->setAtlas(engine::SpriteAtlas::defaultAtlas());
    image->setSpriteName(sprite);
    // Slicing stretches the middle of the sprite and keeps its corners in shape, which a wide, low
    // bar needs. The string_view makes this compare the text; == on two char pointers would
    // compare addresses.
    if (std::string_view(sprite) == "rounded_rect") image->type = engine::SpriteImageType::Sliced;
    return w;
}

engine::Label* Text(const char* name, engine::Transform* parent, const char* text, float size,
                    engine::Vec2 box) {
    engine::GameObject* go = engine::GameObject::create(name, parent);
    engine::Label* label = go->addComponent<engine::Label>();
    // No Widget is added here, so this relies on the label being one or bringing one with it.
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
    camera->backgroundColor = SKY;

    engine::GameObject* canvasObject = engine::GameObject::create("BootCanvas");
    canvasObject->addComponent<engine::Canvas>();
    engine::Transform* root = canvasObject->transform();

    engine::Widget* sky = Panel("Background", root, {3000, 3000}, SKY);
    sky->setDepth(-10);
    engine::Widget* grass = Panel("Ground", root, {3000, 420}, GRASS);
    grass->setAnchor(engine::Anchor::Bottom);
    // With the pivot on its lower edge the grass stands on the screen's bottom with all 420 units
    // above it; a centred pivot would put 210 of them below.
    grass->setPivot({0.5f, 0.0f});
    grass->setDepth(-9);

    engine::Label* title = Text("Title", root, "TIBBET RUN", 88, {620, 120});
    title->transform()->setLocalPosition({0, 200, 0});
    title->setColor(engine::Color{1, 1, 1, 1});
    engine::Label* loading = Text("LoadingText", root, "Loading...", 36, {560, 60});
    loading->transform()->setLocalPosition({0, -250, 0});
    loading->setColor(FRAME);

    // The bar: a frame 530 wide; the fill grows from the left edge as the load goes on.
    engine::Widget* frame = Panel("LoadingBar", root, {550, 44}, FRAME, "rounded_rect");
    frame->transform()->setLocalPosition({0, -320, 0});
    // Starts with no width, as LoadGame::Update sets it from the progress. The height of 28 in a
    // frame of 44 leaves 8 above and below.
    engine::Widget* fill = Panel("LoadingFill", frame->transform(), {0, 28}, FILL, "rounded_rect");
    fill->setAnchor(engine::Anchor::Left);
    // The left pivot keeps that edge still, so a wider fill extends only to the right. From the
    // inset of 10, the full 530 ends at 540 in the 550 frame, leaving 10 on the right too.
    fill->setPivot({0.0f, 0.5f});
    fill->transform()->setLocalPosition({10, 0, 0});
    fill->setDepth(1);
    engine::Slider* slider = frame->gameObject()->addComponent<engine::Slider>();
    // The range matches the progress, which LoadGame clamps to 0 to 1; players cannot drag the
    // slider.
    slider->setRange(0, 1);
    slider->setInteractable(false);
    slider->setValueWithoutNotify(0);

    engine::GameObject* loader = engine::GameObject::create("LoadGame");
    LoadGame* load = loader->addComponent<LoadGame>();
    // LoadGame skips a bar reference that is not set, so without these two lines the load would
    // still run but the bar would stay empty.
    load->loadingSlider = slider;
    load->loadingGO = fill;
}
