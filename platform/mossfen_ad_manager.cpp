/*
 * Reads the ad unit ids at construction, then brings the ads up in two steps: Create stores the
 * age rating and starts the network, and the network's answer hands each wrapper its id. Every
 * request is put together at the moment of the call, but its age rating is the one the last Create
 * stored, so a changed age needs another Create.
 */
#include "platform/mossfen_ad_manager.h"

#include "platform/ad_wrappers.h"
#include "platform/consent_region.h"
#include "platform/privacy_settings.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"

namespace {

// Splits the comma-separated setting, trimming spaces and dropping empty pieces: " a1, ,b2" gives
// "a1" and "b2".
std::vector<std::string> TestDevices() {
    std::vector<std::string> devices;
    const std::string list = engine::Settings::getString(engine::settings::AdTestDevices);
    size_t start = 0;
    // The last piece has no comma after it, so comma becomes the list's size and start ends one
    // past it, which stops the loop.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string id = list.substr(start, comma - start);
        while (!id.empty() && id.front() == ' ')
            id.erase(id.begin());
        while (!id.empty() && id.back() == ' ')
            id.pop_back();
        if (!id.empty()) devices.push_back(std::move(id));
        start = comma + 1;
    }
    return devices;
}

} // namespace

const char* RewardTypeName(RewardType type) {
    switch (type) {
    case RewardType::Resurrection:
        return "Resurrection";
    case RewardType::Coins:
        return "Coins";
    case RewardType::Gems:
        return "Gems";
    case RewardType::DoubleCoins:
        return "DoubleCoins";
    case RewardType::SpinWheel:
        return "SpinWheel";
    }
    return "Coins";
}

PluginInterface::MossfenAdManager::MossfenAdManager()
    : m_banner(std::make_unique<MFBanner>(*this)), m_interstitial(std::make_unique<MFInterstitial>(*this)),
      m_rewarded(std::make_unique<MFRewarded>(*this)) {
    BannerKey = engine::Settings::getString(engine::settings::AdBannerUnit);
    VideoInterstitialKey = engine::Settings::getString(engine::settings::AdInterstitialUnit);
    RewardedKey = engine::Settings::getString(engine::settings::AdRewardedUnit);
}

// Defined here because the header only forward-declares the wrapper classes, and unique_ptr needs
// their full types to delete them.
PluginInterface::MossfenAdManager::~MossfenAdManager() = default;

void PluginInterface::MossfenAdManager::OnDestroy() {
    // Ads of a manager that is gone must not stay on screen or keep answering.
    if (m_banner->bannerView) m_banner->bannerView->destroy();
    // The wrappers exist from construction, but an ad may not have been made yet, hence the null
    // tests.
    if (m_interstitial->interstitial) m_interstitial->interstitial->destroy();
    if (m_rewarded->rewardedAd) m_rewarded->rewardedAd->destroy();
}

void PluginInterface::MossfenAdManager::Create() {
    engine::Log::info("GoogleAds: Creating");
    // Set before the network starts, so that requests built after its answer carry the new rating.
    ageCategory = privacy::AgeCategoryFromStoredAge();
    // The answer can come after this object is gone; the Ref then gives null and the answer is
    // dropped.
    engine::Ref<MossfenAdManager> self(this);
    engine::AdNetwork::instance().initialize([self] {
        if (MossfenAdManager* m = self.get()) m->OnNetworkAnswered();
    });
}

void PluginInterface::MossfenAdManager::OnNetworkAnswered() {
    engine::Log::info("GoogleAds: Created");
    m_banner->Create(BannerKey);
    m_interstitial->Create(VideoInterstitialKey);
    m_rewarded->Create(RewardedKey);
    ++adSetsMade;
    // Set last, so whoever sees it true knows that all three wrappers have been given their Create
    // call.
    AdsCreated = true;
}

engine::AdRequest PluginInterface::MossfenAdManager::BuildRequest() {
    const privacy::AdRequestExtras extras = privacy::CurrentRequestExtras(
        PluginInterface::AdsInstance()->ageCategory, ZXConsentRegion::downloadedEEALocation);
    engine::AdRequest request;
    request.extra(engine::AdRequest::NonPersonalised, extras.npa);
    request.extra(engine::AdRequest::MaxAdContentRating, extras.maxAdContentRating);
    request.extra(engine::AdRequest::ChildDirectedTag, extras.childDirectedTreatmentTag);
    request.testDevices = TestDevices();
    return request;
}

// Takes the values back out of the request, so the line shows what that request carries even if
// the settings have changed since.
std::string PluginInterface::MossfenAdManager::Diagnostic(const char* head,
                                                          const engine::AdRequest& request) {
    privacy::AdRequestExtras extras;
    extras.npa = request.get(engine::AdRequest::NonPersonalised);
    extras.maxAdContentRating = request.get(engine::AdRequest::MaxAdContentRating);
    extras.childDirectedTreatmentTag = request.get(engine::AdRequest::ChildDirectedTag);
    return privacy::DiagnosticLine(head, extras);
}

void PluginInterface::MossfenAdManager::ResetStatics() {
    AdsCreated = false;
}

// The answer is ignored: no ads are made and AdsCreated stays as it was.
void AdNetworkInit::Start() {
    engine::AdNetwork::instance().initialize([] {});
}
