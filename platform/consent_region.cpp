/*
 * Asks a region service whether the device is in the EEA or of unknown region, and refreshes the
 * ads once it knows. The polling routine starts lookups on the host component; a lookup keeps
 * lookupInFlight on while it waits, lengthens s_wait when it fails, and sets downloadedEEALocation
 * when it gets a readable reply, which ends the polling. Until then isInEEAOrUnknown stays false.
 */
#include "platform/consent_region.h"

#include "platform/ad_wrappers.h"
#include "platform/plugin_interface.h"
#include "platform/privacy_settings.h"
#include "platform/zx_house_ad_manager.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/reachability.h"
#include "engine/services/settings.h"

#include <algorithm>

std::string ZXConsentRegion::LookupUrl() {
    std::string host = engine::Settings::getString(engine::settings::RegionHost);
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/getconfig/pubvendors";
}

void ZXConsentRegion::LookupFailed() {
    // From 2 s the waits run 4, 8, 16, 32 and then 60, since 64 is over the cap.
    s_wait = std::min(LONGEST_WAIT, s_wait * 2.0);
}

engine::Routine ZXConsentRegion::PeriodicallyTryGettingEEALocation(engine::Component* host) {
    while (!downloadedEEALocation) {
        if (engine::Reachability::isReachable() && !lookupInFlight) {
            engine::Log::info("GDPR | CONNECTION ESTABLISHED | INIT LOOP");
            host->startRoutine(CheckIsInEEAOrUnknown());
        }
        // Being offline is not a failed lookup: s_wait stays as it is and reachability is tested
        // again after it.
        co_await engine::waitSeconds(s_wait);
    }
}

engine::Routine ZXConsentRegion::CheckIsInEEAOrUnknown() {
    if (lookupInFlight || downloadedEEALocation) co_return;
    const std::string url = LookupUrl();
    if (url.empty()) {
        if (!s_reportedNoHost) engine::Log::warning("GDPR | no region_host is set; the region stays unknown");
        s_reportedNoHost = true;
        LookupFailed();
        co_return;
    }
    lookupInFlight = true;
    ++lookupsStarted;
    engine::HttpRequestPtr request = engine::Http::get(url);
    co_await engine::waitFor(request);
    // Cleared before the reply is judged, so that no exit below leaves it on and blocks later
    // lookups.
    lookupInFlight = false;
    if (!request || !request->succeeded()) {
        LookupFailed();
        co_return;
    }
    const std::string reply = request->text();
    // An empty optional means an unreadable reply, which is retried; false is a real answer and
    // ends the polling.
    const std::optional<bool> answer = privacy::ParseRegionReply(reply);
    if (!answer) {
        engine::Log::warningf("GDPR | the region lookup's reply does not parse: {}", reply.substr(0, 200));
        LookupFailed();
        co_return;
    }
    downloadedEEALocation = true;
    engine::Log::infof("isInEEAOrUnknown downloadedString: {}", reply);
    engine::Log::infof("isInEEAOrUnknown jsonValue: {}", *answer ? "True" : "False");
    isInEEAOrUnknown = *answer;
    privacy::ApplyRegionAnswer(*answer);

    // The ads are made again with the new settings; the SDK is not started again.
    PluginInterface::MossfenAdManager* ads = PluginInterface::AdsInstance();
    ads->Banner().Reload();
    ads->Rewarded().Load();
    ads->Interstitial().Create(ads->VideoInterstitialKey);
    PluginInterface::HouseAdInstance()->GetXMLFromServer(true);
    engine::Log::info("GDPR | CONNECTION ESTABLISHED | ADS CREATING...");
}

void ZXConsentRegion::ResetToLaunch() {
    isInEEAOrUnknown = false;
    downloadedEEALocation = false;
    lookupInFlight = false;
    lookupsStarted = 0;
    s_wait = FIRST_WAIT;
    s_reportedNoHost = false;
}
