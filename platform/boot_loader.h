// The boot scene's loaders.
//
// LoadGame: the first thing the game shows. It starts the ad network and the house-ad download, waits
// 4 s, then loads "main" asynchronously while the bar fills (530 units wide at 100 %). The ad manager and
// the house-ad manager survive the switch. A load of "main" that fails is logged with its reason and the
// game exits with code 1 (FatalMessage), rather than staying on the boot screen for ever.
//
// LoadWebGame: an older loader with an animated bar that loads "Demo"; no scene opens it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>

namespace engine {
class Slider;
class Widget;
class Label;
class SpriteImage;
class Button;
} // namespace engine

class LoadGame : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "LoadGame";
    static constexpr double WAIT_BEFORE_LOAD = 4.0;
    static constexpr float FULL_BAR_WIDTH = 530.0f;
    static constexpr const char* GAME_SCENE = "main";

    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Widget> loadingGO;
    std::shared_ptr<engine::AsyncOperation> op;

    void Start() override;
    void Update() override;

    // Why the game could not start, empty while nothing failed; the host exits with code 1 when set.
    static const std::string& FatalMessage();
    static void ResetStatics();

private:
    engine::Routine Loading();
    static void Fail(const std::string& reason);
};

class LoadWebGame : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "LoadWebGame";

    engine::Ref<engine::Widget> backgroundTexture;
    engine::Ref<engine::GameObject> LoaderParent;
    engine::Ref<engine::Label> loadingLabel;
    engine::Ref<engine::Widget> loadingRotationSpriteOne;
    engine::Ref<engine::Widget> loadingRotationSpriteTwo;
    engine::Ref<engine::SpriteImage> loadingBar;
    engine::Ref<engine::Button> Box10Button;

    void Start() override;
    void Update() override;

private:
    engine::Routine Loading();
    engine::ScopedConnection m_box10;
};
