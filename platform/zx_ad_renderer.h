// On-screen house adverts. ZXAdRenderer shows one advert of a slot in its image and opens the advertised
// game's store page when pressed; HouseAdCarousel slides a strip of renderers back and forth while its
// object is active; ZXHouseAdInterface opens store pages (only for valid package ids); FullScreenHouseAd
// is the older full-screen advert of three fixed pictures.
//
// Placing them (the scene's part):
//   ZXAdRenderer* r = BuildAdRenderer("fullScreenHouseAdRenderer", panel, {560, 840}, "",
//                                     AdvertType::FullScreen);   // house_ad_screens.h
//   r->Enable();                       // before the panel is shown: picks the next advert of the slot
//   HouseAdCarousel* c = BuildCarousel("exitHouseAdTop", parent, {600, 160}, {"main_small", ...});
//   // the carousel enables its renderers each time its object becomes active
#pragma once

#include "platform/zx_house_ad.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Material;
class SpriteImage;
class Texture;
class Transform;
} // namespace engine

class ZXAdRenderer : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXAdRenderer";

    std::string slotName;
    HouseAdPtr advert;
    AdvertType advertType = AdvertType::Inactive;
    engine::Ref<engine::SpriteImage> adImage;
    engine::Ref<engine::Button> adClick;

    void Enable();
    void SetAdvert(HouseAdPtr ad);
    void Click();
    void Close();

    void Start() override;

private:
    engine::ScopedConnection m_click;
};

class HouseAdCarousel : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "HouseAdCarousel";

    engine::Ref<engine::Transform> adHolder;
    bool verticalScrolling = true;
    float slideStepLength = 16.0f;
    float slideDuration = 3.0f;
    float slideFrequency = 5.0f;
    int adCount = 0;
    int adIndex = 0;
    bool isGoingRight = true;
    float targetPosition = 0.0f;
    float currentPosition = 0.0f;
    bool isFirstAd = true;
    std::vector<engine::Ref<ZXAdRenderer>> Ads;

    void ResetVariables();
    void CalculateNewPosition();

    void OnEnable() override;

private:
    engine::Routine Slide();
    float Axis() const;
    void SetAxis(float value);
};

class ZXHouseAdInterface {
public:
    // The publisher's page of games in the store.
    static constexpr const char* MORE_GAMES_PAGE =
        "https://play.google.com/store/apps/developer?id=Tibbet+Run";

    // Opens "market://details?id=" + urlLink when urlLink is a valid package id; anything else opens
    // nothing. False when nothing was opened.
    static bool OpenHouseAdUrl(const std::string& urlLink, const std::string& fromSlotId);
    static bool OpenMoreGamesPage();
};

class FullScreenHouseAd : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "FullScreenHouseAd";

    engine::Ref<engine::GameObject> houseAdObject;
    engine::Ref<engine::Transform> quadTransform;
    engine::Ref<engine::GameObject> uiCamera;
    std::shared_ptr<engine::Material> quadMaterial;
    engine::Ref<engine::Button> adButton, closeButton;
    std::vector<std::shared_ptr<engine::Texture>> adTextures;
    std::vector<std::string> iOSAdLinks, androidAdLinks;
    int textureIndex = -1;

    void SetNewTexture();
    void GoToLink();
    void CloseAd();

    void Start() override;

private:
    std::vector<engine::ScopedConnection> m_clicks;
};
