// Interim services until the platform's: no banner shows (requests are counted), URLs are logged and not
// opened, "has rated" is false, the region is unknown only when the settings say so (no consent button).
#include "menus/menu_services.h"

#include "foundation/save_data.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/net/reachability.h"

#include <string>

namespace {
bool s_bannerShowing = false;
MenuServices::Record s_record;
std::string s_lastURL;
} // namespace

namespace MenuServices {

bool BannerShowing() {
    return s_bannerShowing;
}
// There is no ad network yet: a request for the banner is counted and nothing shows.
void ShowBanner() {
    ++s_record.bannerShows;
}
void HideBanner() {
    s_bannerShowing = false;
    ++s_record.bannerHides;
}
float BannerHeight() {
    return 0.0f;
}

bool IsInternetReachable() {
    return engine::Reachability::isReachable();
}

void OpenURL(std::string_view url) {
    const bool allowed =
        url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
    s_lastURL = std::string(url);
    s_record.lastURL = s_lastURL;
    if (!allowed) {
        engine::Log::warningf("Not opening '{}': only web pages and mail are opened", url);
        return;
    }
    engine::Log::infof("Open URL: {}", url);
}

bool HasRated() {
    return false;
}

bool IsInEEAOrUnknown() {
    return false;
}

void QuitGame() {
    ++s_record.quits;
    SaveData::SaveAll();
    engine::App::quit();
}

std::string_view TermsURL() {
    return "https://www.tibbetrun.example/terms";
}
std::string_view PrivacyURL() {
    return "https://www.tibbetrun.example/privacy";
}
std::string_view SupportMail() {
    return "support@tibbetrun.example";
}

const Record& Recorded() {
    return s_record;
}

void Reset() {
    s_bannerShowing = false;
    s_record = {};
    s_lastURL.clear();
}

} // namespace MenuServices
