/*
 * Holds the fixed data of the missions and turns it into what the game shows. buildTable walks
 * ROWS and makes one Mission per row, with a name and a cost worked out from the row's number;
 * buildRanks makes the 99 ranks, which differ in their names alone. GenerateDescriptionFromMission
 * works from a finished Mission, putting its kind, goal and one-run flag into a sentence through
 * TEXTS or, where that has no text, through MissionTypeName. NAMES and TEXTS are both indexed by
 * the numeric value of MissionType, so their order must follow the enum.
 */
#include "progression/mission.h"

#include "foundation/composite_format.h"

#include <string>
#include <vector>

namespace {

struct Row {
    // Gives both the name and the cost in buildTable, so it need not match the row's position:
    // number 10 stands ninth in the list.
    int number;
    MissionType type;
    int goal;
    // Decides whether the description closes with "in one run." or with the full stop alone.
    bool oneRun;
};

using T = MissionType;
// "Mission N" with its kind, goal and one-run flag; names skip 9 and 49. The last three never complete.
constexpr Row ROWS[] = {
    {1, T::CollectCoins, 500, false},
    {2, T::RunDistance, 1000, false},
    {3, T::DailyTask, 1, false},
    {4, T::Jumps, 20, true},
    {5, T::PickUpPowerup, 5, false},
    {6, T::SpendCoins, 1000, false},
    {7, T::GainPoints, 10000, true},
    {8, T::CollectCoins, 1000, false},
    {10, T::PurchaseAndUseSuperBoost, 1, false},
    {11, T::Crash, 5, false},
    {12, T::Slide, 40, true},
    {13, T::CollectLetters, 3, false},
    {14, T::Jumps, 250, false},
    {15, T::UseHelmet, 10, false},
    {16, T::RunDistance, 10000, false},
    {17, T::Revive, 1, false},
    {18, T::DoubleJump, 10, true},
    {19, T::UseSlides, 10, false},
    {20, T::RunAsSweetie, 1, false},
    {21, T::PickUpMagnet, 10, false},
    {22, T::PurchaseAndUseSuperBoost, 2, false},
    {23, T::CollectMysteryBoxes, 5, false},
    {24, T::Slide, 100, true},
    {25, T::CollectCoins, 5000, false},
    {26, T::PickUpMagnet, 3, true},
    {27, T::RunDistance, 2000, true},
    {28, T::GainPoints, 250000, false},
    {29, T::MagnetCoins, 500, false},
    {30, T::UseHelmet, 20, false},
    {31, T::PickupDoubleScore, 20, false},
    {32, T::RunDistance, 25000, false},
    {33, T::Jumps, 250, true},
    {34, T::GainPoints, 100000, true},
    {35, T::CollectMysteryBoxes, 10, false},
    {36, T::Slide, 1500, false},
    {37, T::PurchaseAndUseSuperBoost, 5, false},
    {38, T::PickupDoubleJump, 5, true},
    {39, T::DailyTask, 1, false},
    {40, T::Revive, 2, true},
    {41, T::CollectCoins, 1500, true},
    {42, T::BuyGiftBox, 10, false},
    {43, T::CollectMysteryBoxes, 2, true},
    {44, T::PickUpMagnet, 30, false},
    {45, T::RunDistance, 3000, true},
    {46, T::DieBefore100, 1, true},
    {47, T::GiftBoxCoins, 5000, false},
    {48, T::Slide, 300, true},
    {50, T::PickUpMagnet, 5, true},
    {51, T::MultPowerUps, 1, false},
    {52, T::GainPoints, 500000, false},
    {53, T::MagnetCoins, 1000, false},
    {54, T::UseSlides, 50, false},
    {55, T::CollectCoins, 2500, true},
    {56, T::PurchaseAndUseSuperBoost, 10, false},
    {57, T::CollectMysteryBoxes, 20, false},
    {58, T::RunDistance, 5000, true},
    {59, T::CollectLetters, 6, false},
    {60, T::CollectCoins, 10000, false},
    {61, T::NoMoreMissions, 1, false},
    {62, T::NoMoreMissions, 1, false},
    {63, T::NoMoreMissions, 1, false},
};

// Entry i names the MissionType of value i, from 0 to 38. An entry put in the middle shifts every
// one after it, so the enum and TEXTS have to change at the same position.
const char* const NAMES[] = {"CollectCoins",
                             "RunDistance",
                             "GainPoints",
                             "GainPointsWithMultiplier",
                             "Jumps",
                             "PlayGame",
                             "PickupWithMagnet",
                             "PickupWithCoinMultiplier",
                             "DistanceWithoutPowerup",
                             "DistanceWithoutCoins",
                             "UseHelmet",
                             "PurchaseAndUseSuperBoost",
                             "PurchaseAnItem",
                             "GainRank",
                             "Revive",
                             "DoubleJump",
                             "PickUpPowerup",
                             "ChangeLanes",
                             "Slide",
                             "DailyTask",
                             "JumpSlide",
                             "SpendCoins",
                             "Crash",
                             "CollectLetters",
                             "UseSlides",
                             "RunAsSweetie",
                             "PickUpMagnet",
                             "CollectMysteryBoxes",
                             "PickupDoubleScore",
                             "PickupDoubleJump",
                             "BuyGiftBox",
                             "DieBefore100",
                             "GiftBoxCoins",
                             "JumpsRabbit",
                             "MultPowerUps",
                             "MagnetCoins",
                             "BeatFriendsScore",
                             "ShareOnFacebook",
                             "NoMoreMissions"};

// The description's text before and after the goal; a null `after` means the kind carries no number.
struct Text {
    // Null sends the kind to the generic rule of the description.
    const char* before;
    const char* after;
};
// The goal is set between the two halves with nothing added, so the blanks in the strings are part
// of the sentence: the first entry with a goal of 500 gives "Collect 500  coins", both blanks
// kept.
const Text TEXTS[] = {
    {"Collect ", "  coins"},
    {"Swim ", "  meters"},
    {"Score ", "  points"},
    {"Score ", "  points with 2X multiplier"},
    {"Jump ", "  times"},
    {"Play the game", " times"},
    {"Collect ", " coins with Magnet Powerup"},
    {"Collect ", " coins with Coin Multiplier Powerup"},
    {"Swim ", " meters without collecting a Powerup"},
    {"Swim ", " meters without collecting any Coins"},
    {"Use ", " Rainbow Shields"},
    {"Use ", " headstart"},
    {"Purchase ", " Item(s) from the Shop"},
    {"Gain ", " Rank(s)"},
    {"Resurrect ", " Times"},
    {"Double Jump ", " Times"},
    {"Pick Up ", " Powerups"},
    {"Change Lanes ", " Times"},
    {"Dive ", " Times"},
    {"Complete a daily word", nullptr},
    {"", nullptr},
    {"Spend ", " coins"},
    {"Crash ", " times"},
    {"Collect ", " letters"},
    {"Slide down ", " slides"},
    {"Run as Rainbow", nullptr},
    {"Pickup ", " magnets"},
    {"Collect ", " gift boxes"},
    {"Collect ", " double scores"},
    {"Collect ", " double jumps"},
    {"Buy ", " Gift boxes"},
    {"Crash in the first 100m", nullptr},
    {"Earn ", " coins from gift boxes"},
    {nullptr, nullptr}, // JumpsRabbit: the generic rule
    {"Have 2 powers active at once", nullptr},
    {"Collect ", " coins with the magnet"},
    {"Beat ", " Friends Score"},
    {"Share Score On Facebook", nullptr},
    {"More Missions Coming Soon", nullptr},
};

} // namespace

// For a listed kind the pointer is to a literal and stays good. For a value outside NAMES it is to
// a buffer of the calling thread, which the next such call on that thread overwrites, so copy the
// text before asking again.
const char* MissionTypeName(MissionType type) {
    int v = static_cast<int>(type);
    // Both ends are checked on the signed value, since a negative one would index before the
    // array. 39 is the first value too high and comes back as the text "39".
    if (v >= 0 && v < static_cast<int>(std::size(NAMES))) return NAMES[v];
    thread_local std::string number;
    number = std::to_string(v);
    return number.c_str();
}

// Picks one of three forms, then adds the ending. Mission 4 (Jumps, 20, one run) has both halves
// and becomes "Jump 20  times in one run."; mission 3 (DailyTask) has no second half, so its goal
// is left out: "Complete a daily word."
std::string Mission::GenerateDescriptionFromMission(const Mission& mission) {
    int kind = static_cast<int>(mission.Type());
    std::string text;
    const Text* t = kind >= 0 && kind < static_cast<int>(std::size(TEXTS)) ? &TEXTS[kind] : nullptr;
    // The test of t comes first because it is null for a kind outside TEXTS. A JumpsRabbit mission
    // with a goal of 5 would read "JumpsRabbit: 5 units."
    if (!t || !t->before) {
        text =
            std::string(MissionTypeName(mission.Type())) + ": " + std::to_string(mission.Goal()) + " units";
    } else if (!t->after) {
        text = t->before;
    } else {
        text = std::string(t->before) + FormatGrouped(mission.Goal(), 0) + t->after;
    }
    text += mission.OneRun() ? " in one run." : ".";
    return text;
}

namespace mission_detail {
std::vector<Mission> buildTable() {
    std::vector<Mission> list;
    list.reserve(std::size(ROWS));
    for (const Row& r : ROWS) {
        // The integer division raises the cost by 250 every three numbers: 1 to 3 cost 1000, 4 to
        // 6 cost 1250, and 60 costs 1000 + 250 * 19 = 5750. It goes by number, not position, so
        // with 9 skipped only 7 and 8 share 1500.
        int cost = r.type == MissionType::NoMoreMissions ? 999999999 : 1000 + 250 * ((r.number - 1) / 3);
        list.emplace_back("Mission " + std::to_string(r.number), r.type, r.goal, r.oneRun, cost);
    }
    return list;
}

std::vector<Mission::Rank> buildRanks() {
    // Sized at once and filled in place. Index i holds rank i + 1, from "RANK 1" at 0 to "RANK 99"
    // at 98.
    std::vector<Mission::Rank> ranks(99);
    for (size_t i = 0; i < ranks.size(); ++i) {
        ranks[i].Name = "RANK " + std::to_string(i + 1);
        ranks[i].StarsInLevel = 3;
        ranks[i].CoinReward = 200;
        ranks[i].Reward = Mission::RankRewards::Multiplier;
    }
    return ranks;
}
} // namespace mission_detail
