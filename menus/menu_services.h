// What the menus ask of the platform: the ad banner, web pages and mail, the "has rated" answer, the
// consent form's region, the app's quit. Every such call of the menus goes through here: web pages and
// mail through the engine's URL opener, the publisher's addresses from the settings, reachability from
// the engine's network; the banner, "has rated" and the region from the platform's ad and native managers
// through the MenuPlatform seam below.
#pragma once

#include "engine/core/slot.h"

#include <string_view>

// The platform's answers the menus need. The platform installs its implementation when the game scene
// builds its screens; until then (and in scenes without the platform) no banner shows, the player has not
// rated and the device is placed outside the EEA.
class MenuPlatform {
public:
    virtual ~MenuPlatform() = default;
    static MenuPlatform& seam() { return engine::Slot<MenuPlatform>::orDefault(); }

    virtual bool BannerShowing() { return false; }
    // At the bottom of the screen; ignored while showing or before it has loaded.
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual bool HasRated() { return false; }
    virtual bool IsInEEAOrUnknown() { return false; }
};

namespace MenuServices {

// The bottom ad banner.
bool BannerShowing();
void ShowBanner();
void HideBanner();
// The banner's height in design units of the menus' canvas (0 while there is none).
float BannerHeight();

bool IsInternetReachable();
// Opens a web page or a mail through the URL opener (only http, https and mailto).
void OpenURL(std::string_view url);
bool HasRated();
// Whether the ad network places the device in the EEA, or cannot place it.
bool IsInEEAOrUnknown();
// Saves everything and quits.
void QuitGame();

// Publisher settings of the build.
std::string_view TermsURL();
std::string_view PrivacyURL();
std::string_view SupportMail();

// What the menus asked (tests read it).
struct Record {
    int bannerShows = 0;
    int bannerHides = 0;
    int quits = 0;
    std::string_view lastURL;
};
const Record& Recorded();
void Reset();

} // namespace MenuServices
