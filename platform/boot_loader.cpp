/*
 * Holds two loaders of the same shape: Start prepares the screen and starts a Loading routine,
 * which waits and then loads a scene while Update animates. In LoadGame the two meet in op, which
 * is null until the routine starts the load and is then read by Update for its progress. A failure
 * there goes through Fail into one static message that outlives the component. LoadWebGame's bar
 * instead follows a fixed time, and its load begins only when the bar is full.
 */
#include "platform/boot_loader.h"

#include "platform/mossfen_ad_manager.h"
#include "platform/plugin_interface.h"
#include "platform/zx_house_ad_manager.h"

#include "foundation/zx_utility.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other statics.
std::string& fatalMessage() {
    static std::string message;
    return message;
}
} // namespace

const std::string& LoadGame::FatalMessage() {
    return fatalMessage();
}

void LoadGame::ResetStatics() {
    fatalMessage().clear();
}

void LoadGame::Start() {
    engine::Time::setTargetFrameRate(60);
    // Both requests go out before the routine starts, which gives them the whole of
    // WAIT_BEFORE_LOAD before the scene load begins.
    PluginInterface::AdsInstance()->Create();
    PluginInterface::HouseAdInstance()->GetXMLFromServer(true);
    startRoutine(Loading());
}

engine::Routine LoadGame::Loading() {
    co_await engine::waitSeconds(WAIT_BEFORE_LOAD);
    // The engine has no background-loading priority to raise: the load runs over the next frames.
    if (!engine::SceneManager::hasScene(GAME_SCENE)) {
        Fail("it is not part of this build");
        co_return;
    }
    // Kept in the member rather than a local, since Update needs it to move the bar while this
    // routine is suspended.
    op = engine::SceneManager::loadSceneAsync(GAME_SCENE);
    co_await engine::waitScene(op);
    // A load that went through replaced this scene, and this routine with it.
    engine::Scene* active = engine::SceneManager::activeScene();
    if (!active || active->name() != GAME_SCENE) Fail("the scene switch did not happen");
}

// The message is stored before quitting so that it can still be read through FatalMessage
// afterwards.
void LoadGame::Fail(const std::string& reason) {
    fatalMessage() = std::string("The game scene \"") + GAME_SCENE + "\" could not be loaded: " + reason;
    engine::Log::error(fatalMessage());
    engine::App::quit();
}

void LoadGame::Update() {
    // There is no operation during the first wait or when the scene is missing, so the bar keeps
    // its starting width.
    if (!op) return;
    const float p = std::clamp(op->progress, 0.0f, 1.0f);
    if (engine::Slider* s = loadingSlider.get()) s->setValueWithoutNotify(p);
    if (engine::Widget* bar = loadingGO.get()) {
        engine::Vec2 size = bar->size();
        // Only the width changes; the height is read back and kept. At progress 0.5 the fill is
        // 0.5 * 530 = 265 wide.
        size.x = p * FULL_BAR_WIDTH;
        bar->setSize(size);
    }
}

// ---- LoadWebGame -----------------------------------------------------------------------------------------

void LoadWebGame::Start() {
    if (engine::Label* l = loadingLabel.get()) l->gameObject()->setActive(false);
    if (engine::Widget* w = loadingRotationSpriteOne.get()) w->gameObject()->setActive(false);
    if (engine::Widget* w = loadingRotationSpriteTwo.get()) w->gameObject()->setActive(false);
    if (engine::Button* b = Box10Button.get()) m_box10 = b->onClick.connect([] {});
    if (engine::SpriteImage* bar = loadingBar.get()) bar->setFillAmount(0);

    const float widthFactor = static_cast<float>(engine::App::screenWidth()) / 640.0f;
    const float heightFactor = static_cast<float>(engine::App::screenHeight()) / 960.0f;
    if (engine::Widget* bg = backgroundTexture.get()) {
        engine::Transform* t = bg->transform();
        t->setLocalScale({widthFactor * 650.0f, widthFactor * 570.0f, 1.0f});
        // The width decides the scale unless its height term is below the screen height. At 1920 x
        // 1080 the factor is 3 and 1710 is enough, so 1950 x 1710 stays. At 640 x 1280 the factor
        // 1 gives only 570, so the height factor 1.333 takes over with about 867 x 760.
        if (widthFactor * 570.0f < static_cast<float>(engine::App::screenHeight()))
            t->setLocalScale({heightFactor * 650.0f, heightFactor * 570.0f, 1.0f});
    }
    engine::Time::setTargetFrameRate(60);
    // The loader starts almost invisibly small, and Loading scales it up to full size.
    if (engine::GameObject* parent = LoaderParent.get())
        parent->transform()->setLocalScale({1.0f / 10000.0f, 1.0f / 10000.0f, 1.0f / 10000.0f});
    startRoutine(Loading());
}

void LoadWebGame::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::Widget* w = loadingRotationSpriteOne.get()) w->transform()->rotate({0, 0, 6.0f * dt});
    if (engine::Widget* w = loadingRotationSpriteTwo.get()) w->transform()->rotate({0, 0, -6.0f * dt});
}

engine::Routine LoadWebGame::Loading() {
    co_await engine::waitSeconds(0.25);
    if (engine::GameObject* parent = LoaderParent.get())
        ZXUtility::TweenScaleEaseInOut(parent, 0.75f, {1.0f, 1.0f, 1.0f});
    // Matches the 0.75 s tween above, so the bar starts filling once the loader has grown; change
    // the two together.
    co_await engine::waitSeconds(0.75);
    float elapsed = 0;
    while (elapsed < 6.0f) {
        elapsed += engine::Time::deltaTime();
        if (engine::SpriteImage* bar = loadingBar.get()) bar->setFillAmount(elapsed / 6.0f);
        co_await engine::endOfFrame();
    }
    // The last step can carry elapsed past 6 s and the fill slightly over 1, so it is set to
    // exactly 1 here.
    if (engine::SpriteImage* bar = loadingBar.get()) bar->setFillAmount(1);
    if (engine::Label* l = loadingLabel.get()) l->gameObject()->setActive(true);
    if (engine::Widget* w = loadingRotationSpriteOne.get()) w->gameObject()->setActive(true);
    if (engine::Widget* w = loadingRotationSpriteTwo.get()) w->gameObject()->setActive(true);
    std::shared_ptr<engine::AsyncOperation> demo = engine::SceneManager::loadSceneAsync("Demo");
    // Its progress reaches 1 when the load is done.
    co_await engine::waitScene(demo);
}
