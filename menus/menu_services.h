// What the menus ask of the platform: the ad banner, web pages and mail, the "has rated" answer, the
// consent form's region, the app's quit. Every such call of the menus goes through here, so moving to the
// engine's services is this one file.
#pragma once

#include <string_view>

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

// What the interim backend was asked (tests read it).
struct Record {
    int bannerShows = 0;
    int bannerHides = 0;
    int quits = 0;
    std::string_view lastURL;
};
const Record& Recorded();
void Reset();

} // namespace MenuServices
