/*
 * Keeps the player's age and advert consent in the preferences and derives from them what an
 * advert request may carry. DecideAgeGate picks a row without storing anything, and
 * StoreAgeGateAnswer then writes it. Later, ApplyRegionAnswer or StoreConsentAnswer may change the
 * personalisation flag. RequestsPersonalised reads the result when a request is built.
 */
#include "platform/privacy_settings.h"

#include "engine/data/json.h"
#include "engine/prefs/prefs.h"

#include <cmath>

namespace privacy {

using engine::Prefs;

// An age never stored reads as 0, which falls on the child side of the age tests.
int PlayerAge() {
    return Prefs::getInt(PLAYER_AGE, 0);
}
bool AgeSet() {
    return Prefs::getInt(AGE_SET, 0) == 1;
}
int HasPickedConsent(int whenAbsent) {
    return Prefs::getInt(HAS_PICKED_CONSENT, whenAbsent);
}
bool HasPickedConsentStored() {
    return Prefs::hasKey(HAS_PICKED_CONSENT);
}
bool PersonalisedAdsAllowed() {
    return Prefs::getInt(PERSONALISED_ADS_ALLOWED, 0) != 0;
}

// The bounds fall so that 6 gives G, 7 to 11 PG, 12 to 15 T, and 16 upwards MA.
std::string AgeCategoryFor(int age) {
    if (age < 7) return "G";
    if (age < 12) return "PG";
    if (age <= 15) return "T";
    return "MA";
}

std::string AgeCategoryFromStoredAge() {
    return AgeCategoryFor(Prefs::getInt(PLAYER_AGE, 1));
}

// The stored permission alone is not enough. An adult let through as outside the EEA has the flag
// at 1 but no picked consent, so requests stay non-personalised until the region is answered in
// this session's argument.
bool RequestsPersonalised(bool regionAnswered) {
    if (!PersonalisedAdsAllowed()) return false;
    return regionAnswered || HasPickedConsent(0) == 1;
}

AdRequestExtras CurrentRequestExtras(const std::string& ageCategory, bool regionAnswered) {
    AdRequestExtras e;
    // The tag is inverted: "1" asks for non-personalised adverts.
    e.npa = RequestsPersonalised(regionAnswered) ? "0" : "1";
    e.maxAdContentRating = ageCategory;
    e.childDirectedTreatmentTag = std::to_string(PlayerAge());
    return e;
}

static const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Rating and NPA come from the extras, the rest from the preferences now. CONSENT = True beside
// NPA = 1 is therefore possible, when the flag is set but neither the region nor the player has
// answered.
std::string DiagnosticLine(std::string_view head, const AdRequestExtras& extras) {
    std::string line(head);
    line += extras.maxAdContentRating;
    line += " | CHILD DIRECTED TREATMENT = ";
    line += TrueFalse(PlayerAge() < 13);
    line += " | CONSENT = ";
    line += TrueFalse(PersonalisedAdsAllowed());
    line += " | NPA = ";
    line += extras.npa;
    line += " | AGE = ";
    line += std::to_string(PlayerAge());
    return line;
}

std::string ConsentLine() {
    const bool allowed = PersonalisedAdsAllowed();
    return std::string("GoogleAds | CONSENT = ") + TrueFalse(allowed) + " | NPA = " + (allowed ? "0" : "1");
}

// The order matters: a child stays a child whatever the connection or region, and an online adult
// with no region answer is treated as inside the EEA.
AgeGateRow DecideAgeGate(int age, bool online, bool regionAnswered, bool inEEAOrUnknown) {
    if (age <= CHILD_MAX_AGE) return AgeGateRow::Child;
    if (!online) return AgeGateRow::OfflineAdult;
    if (regionAnswered && !inEEAOrUnknown) return AgeGateRow::OutsideEEAAdult;
    return AgeGateRow::EEAOrUnknownAdult;
}

void StoreAgeGateAnswer(int age, AgeGateRow row) {
    Prefs::setInt(PLAYER_AGE, age);
    Prefs::setInt(AGE_SET, 1);
    // A child is stored as having picked, with personalisation off. Adults stay unpicked, so a
    // later region answer can still set their flag.
    const bool child = row == AgeGateRow::Child;
    Prefs::setInt(HAS_PICKED_CONSENT, child ? 1 : 0);
    Prefs::setInt(PERSONALISED_ADS_ALLOWED, 0);
    if (row == AgeGateRow::OutsideEEAAdult) {
        Prefs::setInt(HAS_PICKED_CONSENT, 0);
        Prefs::setInt(PERSONALISED_ADS_ALLOWED, 1);
    }
}

const char* AgeGateLogText(AgeGateRow row) {
    switch (row) {
    case AgeGateRow::OfflineAdult:
        return "GDPR | NO CONNECTION | OVER 12";
    case AgeGateRow::OutsideEEAAdult:
        return "GDPR | VPN OR OUTSIDE EU | OVER 12";
    case AgeGateRow::EEAOrUnknownAdult:
        return "GDPR | CONNECTION AND IN EU | OVER 12";
    case AgeGateRow::Child:
        break;
    }
    return "GDPR | UNDER 13";
}

int AgeFromSlider(float value) {
    // NaN and infinities must be caught before the cast, which is undefined for them.
    if (!std::isfinite(value)) return 0;
    // So 12.5 becomes 12 and 13.5 becomes 14.
    const int age = static_cast<int>(std::nearbyint(value)); // the default mode rounds a half to even
    return age < 0 ? 0 : (age > MAX_AGE ? MAX_AGE : age);
}

std::string AgeText(int age) {
    return age == MAX_AGE ? "65+" : std::to_string(age);
}

bool ConsentFormAllowedForStoredAge() {
    return AgeSet() && PlayerAge() > CHILD_MAX_AGE;
}

// A Yes without a stored age above the child limit is saved as a refusal, yet still counts as
// picked. The return value is what was stored, not what was pressed.
bool StoreConsentAnswer(bool yes) {
    const bool allowed = yes && ConsentFormAllowedForStoredAge();
    Prefs::setInt(PERSONALISED_ADS_ALLOWED, allowed ? 1 : 0);
    Prefs::setInt(HAS_PICKED_CONSENT, 1);
    return allowed;
}

// Empty means the reply was unusable; an object whose member is absent or not a boolean reads as
// true, the stricter answer.
std::optional<bool> ParseRegionReply(std::string_view reply) {
    engine::JsonDocument doc = engine::JsonDocument::parse(reply, 16);
    if (!doc.ok() || !doc.root().isObject()) return std::nullopt;
    const engine::JsonNode member = doc.root()["is_request_in_eea_or_unknown"];
    if (member.isBool()) return member.text() == "true";
    return true;
}

// With no consent picked, age 30 outside the EEA sets the flag to 1 and inside it to 0. Once that
// player has picked, neither answer changes the flag.
void ApplyRegionAnswer(bool inEEAOrUnknown) {
    const int age = PlayerAge();
    const bool answered = HasPickedConsent(0) != 0;
    if (!inEEAOrUnknown && age >= 13 && !answered) {
        Prefs::setInt(PERSONALISED_ADS_ALLOWED, 1);
    } else if (inEEAOrUnknown && !answered) {
        // Personalisation in the EEA needs the player's own Yes.
        Prefs::setInt(PERSONALISED_ADS_ALLOWED, 0);
    } else if (age < 12) {
        Prefs::setInt(PERSONALISED_ADS_ALLOWED, 0);
    }
}

} // namespace privacy
