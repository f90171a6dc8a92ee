#include "progression/progression_statics.h"

#include "progression/mission.h"
#include "progression/wallet.h"

#include "foundation/foundation_statics.h"
#include "foundation/run_reports.h"

#include "engine/core/static_state.h"

namespace {

// The run state's reports, turned into mission progress.
class MissionRunReports : public RunReports {
public:
    void CoinsCollected(float amount, bool withMagnet) override {
        Mission::AddProgressToMissions(MissionType::CollectCoins, amount);
        if (withMagnet) {
            Mission::AddProgressToMissions(MissionType::MagnetCoins, amount);
            Mission::AddProgressToMissions(MissionType::PickupWithMagnet, amount);
        }
    }
    void DistanceRun(float distance, bool withoutPowerups, bool withoutCoins) override {
        Mission::AddProgressToMissions(MissionType::RunDistance, distance);
        if (withoutPowerups) Mission::AddProgressToMissions(MissionType::DistanceWithoutPowerup, distance);
        if (withoutCoins) Mission::AddProgressToMissions(MissionType::DistanceWithoutCoins, distance);
    }
    void PointsGained(float points, bool multiplied) override {
        Mission::AddProgressToMissions(MissionType::GainPoints, points);
        if (multiplied) Mission::AddProgressToMissions(MissionType::GainPointsWithMultiplier, points);
    }
    int CurrentRank() const override { return Mission::CurrentRank; }
};

MissionRunReports s_runReports;

// The missions are the run state's one listener for the whole launch: a reset of every static puts them
// back rather than leaving the slot empty.
void installRunReports() {
    engine::Slot<RunReports>::reset();
    engine::Slot<RunReports>::install(&s_runReports);
}

} // namespace

void registerProgressionStatics() {
    registerFoundationStatics();
    engine::StaticState::add("Mission", &Mission::ResetStatics);
    engine::StaticState::add("Wallet", &Wallet::ResetStatics);
    // Installing first registers the slot's own reset ahead of this one, so a reset of every static ends
    // with the missions installed.
    installRunReports();
    engine::StaticState::add("MissionRunReports", &installRunReports);
}
