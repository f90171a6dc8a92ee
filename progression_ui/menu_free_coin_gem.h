// MenuFreeCoinGem: the free coins and gems page, two rewarded-video offers (1000 coins or one gem, which
// the reward flow pays for a watched video only) and buttons to the character page, the coin shop and the
// main menu.
#pragma once

#include "menus/imenu.h"

#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class MenuFreeCoinGem final : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MenuFreeCoinGem";

    engine::Ref<engine::GameObject> ZXMessageGO, videoWatchedObject;
    // The main menu's back spray, the character page's own (given by the prize screens' builder).
    engine::Ref<engine::ParticleSystem> particleBackSpray;
    engine::Ref<engine::GameObject> dolphinHolder, pool, charMenuBG;
    engine::Ref<engine::Button> Home, Pets, Shop, WatchVideoCoin, WatchVideoGem;
    engine::Ref<engine::GameObject> mainPanel, bottomPanel;
    engine::Vec3 origBottomPanelPos{0.0f};
    engine::Ref<engine::GameObject> intBlocker;

    void Show() override;
    void OnBackButtonPressed() override { BackButtonOnClick(); }
    void HomeClick();
    void PetsClick();
    void ShopClick();
    void CoinsOnClick();
    void GemsOnClick();
    void BackButtonOnClick();
    // Video answers for a caller that shows the video itself: the blocker comes down (the flow pays).
    void WatchVideoComplete();
    void WatchVideoFailed();

    void Start() override;
    void Update() override { UpdateBannerPlaceholder(); }
    static MenuFreeCoinGem* Build(engine::Transform* parent);

private:
    void watch(bool gems);
};
