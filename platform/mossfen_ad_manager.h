// MossfenAdManager: owns the game's three ad wrappers (banner, interstitial, rewarded video), starts the
// ad network, and builds every ad request with the player's privacy settings of that moment.
//
// It lives on "GoogleAdManager", which PluginInterface::AdsInstance() makes in the boot scene and keeps
// across scene loads; the wrappers' timed work (the banner's show, the interstitial's reload, the rewarded
// video's finish and reward waits and its reload) runs as routines on that object.
//
// Create() starts the network again and, when it answers, makes all three ads anew; the ads it replaces
// are released. Callers: the boot loader, the age gate's Continue, the consent form's Yes and No.
#pragma once

#include "platform/plugin_interface.h"

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/services/ad_network.h"

#include <memory>
#include <string>
#include <vector>

class PluginInterface::MossfenAdManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MossfenAdManager";
    class MFBanner;
    class MFInterstitial;
    class MFRewarded;

    MossfenAdManager();
    ~MossfenAdManager() override;

    // Set once the network has answered a Create and the three ads were made; never cleared.
    static inline bool AdsCreated = false;

    // The ad unit ids (settings "ad_banner_unit", "ad_interstitial_unit", "ad_rewarded_unit").
    std::string BannerKey;
    std::string VideoInterstitialKey;
    std::string RewardedKey;
    // The maximum content rating, computed by Create from the stored age.
    std::string ageCategory = "G";
    // How many times the network has answered a Create (each answer makes a new set of ads).
    int adSetsMade = 0;

    MFBanner& Banner() { return *m_banner; }
    MFInterstitial& Interstitial() { return *m_interstitial; }
    MFRewarded& Rewarded() { return *m_rewarded; }

    void Create();

    // A request with the extras of this moment: "npa", "max_ad_content_rating" (the rating of the ad
    // manager PluginInterface::AdsInstance() gives), "ChildDirectedTreatmentTag", and the test devices.
    static engine::AdRequest BuildRequest();
    // The diagnostic line of a request ("GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = G ...").
    static std::string Diagnostic(const char* head, const engine::AdRequest& request);

    static void ResetStatics();

    void OnDestroy() override;

private:
    void OnNetworkAnswered();

    std::unique_ptr<MFBanner> m_banner;
    std::unique_ptr<MFInterstitial> m_interstitial;
    std::unique_ptr<MFRewarded> m_rewarded;
};

// The small component that only starts the network, for a scene that carries it.
class AdNetworkInit : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AdNetworkInit";
    void Start() override;
};

// Two scene references and no behaviour.
class AdAdjuster : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AdAdjuster";
    engine::Ref<engine::GameObject> holder;
    engine::Ref<engine::Camera> cam;
};
