// The player's privacy answers: four plain integer preferences that only the age gate and the consent
// form write and that every ad request reads, and the rules that turn answers into those values.
//
//   "PlayerAge"               the age chosen on the gate (0 to 65)
//   "AgeSet"                  1 once the gate was answered
//   "hasPickedConsent"        1 once the player has answered (a child counts as answered at the gate)
//   "personalisedAdsAllowed"  1 allowed, 0 not
//
// A preference that does not exist reads as 0 unless an operation names another default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace privacy {

inline constexpr const char* PLAYER_AGE = "PlayerAge";
inline constexpr const char* AGE_SET = "AgeSet";
inline constexpr const char* HAS_PICKED_CONSENT = "hasPickedConsent";
inline constexpr const char* PERSONALISED_ADS_ALLOWED = "personalisedAdsAllowed";

// The oldest age the gate offers; the slider's top reads "65+".
inline constexpr int MAX_AGE = 65;
// Players of this age or younger are children: never personalised, never asked for consent.
inline constexpr int CHILD_MAX_AGE = 12;

int PlayerAge(); // 0 when absent
bool AgeSet();
int HasPickedConsent(int whenAbsent = 0);
bool HasPickedConsentStored();
bool PersonalisedAdsAllowed();

// The maximum ad content rating for a stored age: below 7 "G", 7-11 "PG", 12-15 "T", above 15 "MA".
std::string AgeCategoryFor(int age);
// From the stored age, read with the default 1 (so a player who never answered gets "G").
std::string AgeCategoryFromStoredAge();

// The extras every ad request carries, read from the preferences at the moment the request is built.
struct AdRequestExtras {
    std::string npa;                       // "0" personalised, "1" not (also when nothing is stored)
    std::string maxAdContentRating;        // the ad manager's rating of that moment
    std::string childDirectedTreatmentTag; // the stored age in decimal, "0" when absent
};
// A personalisation that rests only on an earlier launch's region answer ("hasPickedConsent" 0) waits
// for this launch's lookup (`regionAnswered`): the device may have moved into the EEA since. The
// player's own Yes holds from the start.
AdRequestExtras CurrentRequestExtras(const std::string& ageCategory, bool regionAnswered);
// Whether requests built now are personalised.
bool RequestsPersonalised(bool regionAnswered);

// The diagnostic line written after a request is built or an ad has loaded ("GoogleAds: MF_ADVERT ...").
std::string DiagnosticLine(std::string_view head, const AdRequestExtras& extras);
// "GoogleAds | CONSENT = True | NPA = 0", from the stored preference.
std::string ConsentLine();

// The age gate's Continue, by its decision table.
enum class AgeGateRow {
    OfflineAdult,      // 13 or more, offline: asked for consent later, once online
    OutsideEEAAdult,   // 13 or more, online, the region lookup placed the device outside the EEA
    EEAOrUnknownAdult, // 13 or more, online, in the EEA, of unknown region, or the lookup has not answered
    Child,             // 12 or less
};
// Until a lookup has answered, an adult is never placed outside the EEA: personalisation waits for an
// answer, it is not granted on a guess.
AgeGateRow DecideAgeGate(int age, bool online, bool regionAnswered, bool inEEAOrUnknown);
// Writes the preferences of the row, in the table's order.
void StoreAgeGateAnswer(int age, AgeGateRow row);
const char* AgeGateLogText(AgeGateRow row);
// The gate's slider value to an age: rounded to nearest, a half to the even neighbour, within 0..65.
int AgeFromSlider(float value);
// "65+" at the top, else the age in decimal.
std::string AgeText(int age);

// The consent form's Yes (true) and No (false). Consent can only be given by a player over 12 whose age is
// stored; for anyone else Yes counts as No. Returns whether personalised ads are now allowed.
bool StoreConsentAnswer(bool yes);
// Whether the form may be offered to the stored player at all.
bool ConsentFormAllowedForStoredAge();

// The region lookup's reply: true in the EEA or of unknown region, false outside. A reply that does not
// parse as a JSON object is a failed lookup (none); one without the member, or with a member that is not
// a boolean, leaves the region open (true): only a clear false places the device outside the EEA.
std::optional<bool> ParseRegionReply(std::string_view reply);
// What an answer does to the stored settings.
void ApplyRegionAnswer(bool inEEAOrUnknown);

} // namespace privacy
