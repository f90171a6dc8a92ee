#include "menus/menu_services.h"

#include "foundation/save_data.h"
#include "track/run/run_controller.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/net/reachability.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"

#include <string>

namespace {
MenuServices::Record s_record;
std::string s_lastURL;
// The publisher's addresses, read from the settings once and kept: the menus hand out views of them.
std::string s_terms, s_privacy, s_mail;
bool s_addressesRead = false;

void readAddresses() {
    if (s_addressesRead) return;
    s_addressesRead = true;
    s_terms = engine::Settings::getString(engine::settings::TermsUrl, "https://www.tibbetrun.example/terms");
    s_privacy =
        engine::Settings::getString(engine::settings::PrivacyUrl, "https://www.tibbetrun.example/privacy");
    s_mail = engine::Settings::getString(engine::settings::SupportMail, "support@tibbetrun.example");
}
} // namespace

namespace MenuServices {

bool BannerShowing() {
    return MenuPlatform::seam().BannerShowing();
}
void ShowBanner() {
    ++s_record.bannerShows;
    MenuPlatform::seam().ShowBanner();
}
void HideBanner() {
    ++s_record.bannerHides;
    MenuPlatform::seam().HideBanner();
}
float BannerHeight() {
    // The run controller converts the banner's pixels to the menus' canvas.
    return BannerShowing() ? csTibbetRun::BannerHeight() : 0.0f;
}

bool IsInternetReachable() {
    return engine::Reachability::isReachable();
}

void OpenURL(std::string_view url) {
    s_lastURL = std::string(url);
    s_record.lastURL = s_lastURL;
    // The opener refuses anything but web pages and mail, with a log line.
    engine::UrlOpener::open(url);
}

bool HasRated() {
    return MenuPlatform::seam().HasRated();
}

bool IsInEEAOrUnknown() {
    return MenuPlatform::seam().IsInEEAOrUnknown();
}

void QuitGame() {
    ++s_record.quits;
    SaveData::SaveCoins();
    SaveData::SaveAll();
    engine::App::quit();
}

std::string_view TermsURL() {
    readAddresses();
    return s_terms;
}
std::string_view PrivacyURL() {
    readAddresses();
    return s_privacy;
}
std::string_view SupportMail() {
    readAddresses();
    return s_mail;
}

const Record& Recorded() {
    return s_record;
}

void Reset() {
    s_record = {};
    s_lastURL.clear();
    s_terms.clear();
    s_privacy.clear();
    s_mail.clear();
    s_addressesRead = false;
    engine::Slot<MenuPlatform>::reset();
}

} // namespace MenuServices
