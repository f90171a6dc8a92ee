// The privacy rules on their own: the age gate's table, consent answers, the region reply and what it
// does to the stored settings, the content rating and the extras of a request.
#include "platform/privacy_settings.h"

#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using namespace privacy;
using engine::Prefs;

namespace {

class PrivacyRules : public ::testing::Test {
protected:
    void SetUp() override { Prefs::useMemory(); }
    void TearDown() override { Prefs::useMemory(); }
    static void Store(int age, int ageSet, int picked, int allowed) {
        Prefs::setInt(PLAYER_AGE, age);
        Prefs::setInt(AGE_SET, ageSet);
        Prefs::setInt(HAS_PICKED_CONSENT, picked);
        Prefs::setInt(PERSONALISED_ADS_ALLOWED, allowed);
    }
};

TEST_F(PrivacyRules, AgeGateRowsAndWhatTheyStore) {
    struct Case {
        int age;
        bool online, answered, eea;
        AgeGateRow row;
        int picked, allowed;
    };
    const Case cases[] = {
        {20, false, true, false, AgeGateRow::OfflineAdult, 0, 0},
        {20, true, true, false, AgeGateRow::OutsideEEAAdult, 0, 1},
        {13, true, true, true, AgeGateRow::EEAOrUnknownAdult, 0, 0},
        // No answer yet: never placed outside the EEA on a guess.
        {20, true, false, false, AgeGateRow::EEAOrUnknownAdult, 0, 0},
        {12, true, true, false, AgeGateRow::Child, 1, 0},
        {8, false, false, false, AgeGateRow::Child, 1, 0},
        {0, true, true, true, AgeGateRow::Child, 1, 0},
    };
    for (const Case& c : cases) {
        Prefs::useMemory();
        const AgeGateRow row = DecideAgeGate(c.age, c.online, c.answered, c.eea);
        EXPECT_EQ(row, c.row) << "age " << c.age;
        StoreAgeGateAnswer(c.age, row);
        EXPECT_EQ(Prefs::getInt(PLAYER_AGE, -1), c.age);
        EXPECT_EQ(Prefs::getInt(AGE_SET, -1), 1);
        EXPECT_EQ(Prefs::getInt(HAS_PICKED_CONSENT, -1), c.picked) << "age " << c.age;
        EXPECT_EQ(Prefs::getInt(PERSONALISED_ADS_ALLOWED, -1), c.allowed) << "age " << c.age;
    }
}

TEST_F(PrivacyRules, YesCountsOnlyForAStoredAgeOverTwelve) {
    struct Case {
        int age;
        bool ageSet, yes;
        int allowed;
    };
    const Case cases[] = {
        {20, true, true, 1}, {13, true, true, 1}, {20, true, false, 0},
        {12, true, true, 0}, {8, true, true, 0},  {0, false, true, 0}, // nothing stored: no consent
    };
    for (const Case& c : cases) {
        Prefs::useMemory();
        if (c.ageSet) Store(c.age, 1, 0, 0);
        EXPECT_EQ(StoreConsentAnswer(c.yes), c.allowed == 1) << "age " << c.age;
        EXPECT_EQ(Prefs::getInt(PERSONALISED_ADS_ALLOWED, -1), c.allowed) << "age " << c.age;
        EXPECT_EQ(Prefs::getInt(HAS_PICKED_CONSENT, -1), 1);
    }
    Store(8, 1, 1, 0);
    EXPECT_FALSE(ConsentFormAllowedForStoredAge());
    Store(13, 1, 0, 0);
    EXPECT_TRUE(ConsentFormAllowedForStoredAge());
}

TEST_F(PrivacyRules, RegionReplies) {
    struct Case {
        const char* reply;
        std::optional<bool> answer;
    };
    const Case cases[] = {
        {R"({"is_request_in_eea_or_unknown":true})", true},
        {R"({"is_request_in_eea_or_unknown":false})", false},
        {"{}", true},                                          // no member: the region is open
        {R"({"is_request_in_eea_or_unknown":"false"})", true}, // not a boolean: open, not "outside"
        {R"({"is_request_in_eea_or_unknown":tr)", std::nullopt},
        {"<html>gateway</html>", std::nullopt},
        {"", std::nullopt},
        {"[false]", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRegionReply(c.reply), c.answer) << c.reply;
}

TEST_F(PrivacyRules, RegionAnswerOnTheStoredSettings) {
    struct Case {
        int age, picked, allowedBefore;
        bool eea;
        int allowedAfter;
    };
    const Case cases[] = {
        {30, 0, 0, false, 1},                       // outside, adult, not asked: personalised
        {8, 0, 1, false, 0},  {12, 0, 1, false, 1}, // exactly 12 is left as it was
        {30, 0, 1, true, 0},  // in the EEA without a Yes: off, whatever a guess said before
        {30, 1, 1, true, 1},  // the player's own Yes stands
        {30, 1, 0, false, 0}, // and so does a No
    };
    for (const Case& c : cases) {
        Prefs::useMemory();
        Store(c.age, 1, c.picked, c.allowedBefore);
        ApplyRegionAnswer(c.eea);
        EXPECT_EQ(Prefs::getInt(PERSONALISED_ADS_ALLOWED, -1), c.allowedAfter)
            << "age " << c.age << " eea " << c.eea << " picked " << c.picked;
    }
}

TEST_F(PrivacyRules, RatingAndRequestExtras) {
    const std::pair<int, const char*> ratings[] = {{0, "G"},  {6, "G"},  {7, "PG"},  {11, "PG"},
                                                   {12, "T"}, {15, "T"}, {16, "MA"}, {65, "MA"}};
    for (auto [age, rating] : ratings)
        EXPECT_EQ(AgeCategoryFor(age), rating) << age;

    // Nothing stored: the rating of the default age 1, not personalised, the child tag "0".
    EXPECT_EQ(AgeCategoryFromStoredAge(), "G");
    AdRequestExtras none = CurrentRequestExtras(AgeCategoryFromStoredAge(), true);
    EXPECT_EQ(none.npa, "1");
    EXPECT_EQ(none.maxAdContentRating, "G");
    EXPECT_EQ(none.childDirectedTreatmentTag, "0");

    Store(9, 1, 1, 0);
    EXPECT_EQ(CurrentRequestExtras("PG", true).childDirectedTreatmentTag, "9");
    Store(30, 1, 1, 1);
    const AdRequestExtras adult = CurrentRequestExtras("MA", false);
    EXPECT_EQ(adult.npa, "0");
    EXPECT_EQ(
        DiagnosticLine("GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = ", adult),
        "GoogleAds: MF_ADVERT BANNER CREATED  | MAX CONTENT RATING = MA | CHILD DIRECTED TREATMENT = False"
        " | CONSENT = True | NPA = 0 | AGE = 30");
    EXPECT_EQ(ConsentLine(), "GoogleAds | CONSENT = True | NPA = 0");
}

TEST_F(PrivacyRules, APersonalisationFromAnEarlierRegionAnswerWaitsForThisLaunchsLookup) {
    struct Case {
        int picked, allowed;
        bool regionAnswered;
        const char* npa;
    };
    const Case cases[] = {
        {0, 1, false, "1"}, // placed outside the EEA by an earlier launch: not yet
        {0, 1, true, "0"},  // this launch's lookup placed it outside again
        {1, 1, false, "0"}, // the player's own Yes holds from the start
        {1, 0, true, "1"},  {0, 0, true, "1"}, {0, 0, false, "1"},
    };
    for (const Case& c : cases) {
        Store(30, 1, c.picked, c.allowed);
        EXPECT_EQ(CurrentRequestExtras("MA", c.regionAnswered).npa, c.npa)
            << "picked " << c.picked << " allowed " << c.allowed << " answered " << c.regionAnswered;
    }
}

TEST_F(PrivacyRules, SliderAges) {
    EXPECT_EQ(AgeFromSlider(12.5f), 12); // a half goes to the even neighbour
    EXPECT_EQ(AgeFromSlider(13.5f), 14);
    EXPECT_EQ(AgeFromSlider(64.6f), 65);
    EXPECT_EQ(AgeFromSlider(-3.0f), 0);
    EXPECT_EQ(AgeText(65), "65+");
    EXPECT_EQ(AgeText(20), "20");
    EXPECT_EQ(AgeGateLogText(AgeGateRow::Child), std::string("GDPR | UNDER 13"));
}

} // namespace
