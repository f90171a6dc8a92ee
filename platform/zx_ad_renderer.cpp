/*
 * Shows house adverts and reacts to presses on them. A renderer takes the next advert of its slot
 * from the manager, puts its picture into the image component, and on a press hands the advert's
 * package id to the store opener, which refuses an invalid id. The carousel enables its renderers
 * when its object becomes active and moves their holder step by step from one endless routine,
 * keeping index, direction and position in its fields. The full-screen advert uses a single index
 * for both the picture shown and the link followed.
 */
#include "platform/zx_ad_renderer.h"

#include "platform/zx_house_ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/net/reachability.h"
#include "engine/render/material.h"
#include "engine/services/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_image.h"

void ZXAdRenderer::Start() {
    if (engine::Button* b = adClick.get()) m_click = b->onClick.connect([this] { Click(); });
}

// An advert for this very package is passed over. When the slot gives nothing or gives that one, a
// single further advert is taken from a general slot, and if it is also for this package the
// renderer ends up with no advert. Each advert handed out moves the shared cursor of advertType,
// so passing one over costs a turn of the rotation.
void ZXAdRenderer::Enable() {
    const std::string own = PluginInterface::GetPackageName();
    PluginInterface::ZXHouseAdManager* manager = PluginInterface::HouseAdInstance();
    HouseAdPtr ad = manager->GetAdFromSlot(slotName, advertType);
    if (!ad || ad->adURL == own) {
        ad = manager->GetAdFromSlot(advertType == AdvertType::FullScreen ? "INTERSTITIAL" : "ENDOFLEVEL",
                                    advertType);
        if (!ad) {
            advert = nullptr;
            return;
        }
    }
    if (ad->adURL == own) {
        advert = nullptr;
        return;
    }
    SetAdvert(std::move(ad));
}

void ZXAdRenderer::SetAdvert(HouseAdPtr ad) {
    const engine::Transform* parent = transform()->parent();
    engine::Log::infof("Setting image {} {} {}", ad && ad->image ? "(picture)" : "(none)",
                       ad ? ad->slotId : std::string(), parent ? parent->gameObject()->name() : "");
    // The log call above still reads ad, so the move has to come after it. An advert whose picture
    // is not loaded yet is stored all the same, and a press on it opens its page.
    advert = std::move(ad);
    if (!advert || !advert->image) return;
    if (engine::SpriteImage* image = adImage.get()) {
        image->setAtlas(advert->image);
        image->setSpriteName(house_ads::IMAGE_FRAME);
    }
}

void ZXAdRenderer::Click() {
    if (!engine::Reachability::isReachable()) return;
    engine::Log::info("Advert clicked");
    if (advert) ZXHouseAdInterface::OpenHouseAdUrl(advert->adURL, advert->slotId);
}

void ZXAdRenderer::Close() {
    gameObject()->setActive(false);
}

bool ZXHouseAdInterface::OpenHouseAdUrl(const std::string& urlLink, const std::string& /*fromSlotId*/) {
    // The id comes from a downloaded list: anything but a package id would make some other address.
    if (!engine::UrlOpener::isValidPackageId(urlLink)) {
        engine::Log::warningf("ZXHouseAdInterface: not a package id, nothing opened: {}",
                              urlLink.substr(0, 80));
        return false;
    }
    return engine::UrlOpener::openStoreLink("market://details?id=" + urlLink);
}

bool ZXHouseAdInterface::OpenMoreGamesPage() {
    return engine::UrlOpener::open(MORE_GAMES_PAGE);
}

void HouseAdCarousel::ResetVariables() {
    isFirstAd = true;
    adIndex = 0;
    if (engine::Transform* h = adHolder.get()) {
        engine::Vec3 p = h->localPosition();
        p.x = 0.0f;
        h->setLocalPosition(p);
    }
    targetPosition = 0.0f;
    currentPosition = 0.0f;
}

// The index runs to and fro: the ends set the direction and the middle keeps it. With adCount 3
// and a step length of 16 the index goes 0, 1, 2, 1, 0 and the target 0, 16, 32, 16, 0.
void HouseAdCarousel::CalculateNewPosition() {
    int step = 1;
    if (adIndex <= 0) {
        isGoingRight = true;
    } else if (adIndex < adCount - 1) {
        step = isGoingRight ? 1 : -1;
    } else {
        isGoingRight = false;
        step = -1;
    }
    adIndex += step;
    targetPosition = slideStepLength * static_cast<float>(adIndex);
}

void HouseAdCarousel::OnEnable() {
    engine::Transform* h = adHolder.get();
    // Counted afresh at each activation, because CalculateNewPosition turns back at adCount - 1.
    // Children added later have no effect until the next one.
    adCount = h ? static_cast<int>(h->childCount()) : 0;
    ResetVariables();
    startRoutine(Slide());
    for (const auto& ad : Ads)
        if (ZXAdRenderer* r = ad.get()) r->Enable();
}

float HouseAdCarousel::Axis() const {
    const engine::Transform* h = adHolder.get();
    if (!h) return 0.0f;
    return verticalScrolling ? h->localPosition().y : h->localPosition().x;
}

void HouseAdCarousel::SetAxis(float value) {
    engine::Transform* h = adHolder.get();
    if (!h) return;
    engine::Vec3 p = h->localPosition();
    (verticalScrolling ? p.y : p.x) = value;
    h->setLocalPosition(p);
}

engine::Routine HouseAdCarousel::Slide() {
    // One routine slides for ever; each pass is the rest and the move of one step.
    for (;;) {
        // Only the first pass rests before it moves; later passes have their rest at the end of
        // the loop.
        if (isFirstAd) {
            co_await engine::waitSeconds(slideFrequency);
            isFirstAd = false;
        }
        CalculateNewPosition();
        const float start = Axis();
        float t = 0.0f;
        while (t < slideDuration) {
            // Linear move: from 16 to 32 with a slideDuration of 3, the position after 1.5 seconds
            // is 16 + 16 * 0.5 = 24.
            currentPosition = start + (targetPosition - start) * (t / slideDuration);
            SetAxis(currentPosition);
            co_await engine::nextFrame();
            t += engine::Time::unscaledDeltaTime();
        }
        // The last write in the loop lies short of the target, since t is still below
        // slideDuration there. This sets the exact end, and it is the whole move when
        // slideDuration is 0.
        SetAxis(targetPosition);
        currentPosition = targetPosition;
        co_await engine::waitSeconds(slideFrequency);
    }
}

void FullScreenHouseAd::Start() {
    if (engine::Button* b = closeButton.get()) m_clicks.push_back(b->onClick.connect([this] { CloseAd(); }));
    if (engine::Button* b = adButton.get()) m_clicks.push_back(b->onClick.connect([this] { GoToLink(); }));
}

void FullScreenHouseAd::SetNewTexture() {
    // The start value of -1 makes the first call give 0; after that the index cycles 1, 2, 0.
    textureIndex = (textureIndex + 1) % 3;
    engine::Log::infof("Texture Index: {}", textureIndex);
    if (quadMaterial && static_cast<size_t>(textureIndex) < adTextures.size())
        quadMaterial->setMainTexture(adTextures[static_cast<size_t>(textureIndex)]);
}

void FullScreenHouseAd::GoToLink() {
    // Before the first picture the index is -1: there is no advert to follow.
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= androidAdLinks.size()) return;
    engine::UrlOpener::openStoreLink(androidAdLinks[static_cast<size_t>(textureIndex)]);
}

void FullScreenHouseAd::CloseAd() {
    if (engine::GameObject* go = houseAdObject.get()) go->setActive(false);
}
