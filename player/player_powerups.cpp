/*
 * Runs the timed effects of a run and the pickup tests that feed them. UpdatePowerUpCollisions
 * sets a timer in TempData, UpdatePowerups counts it down and undoes its effect, and the coin
 * checks read the magnet timer to decide whether to pull coins. Coins also lead to the coin
 * sprint, which starts at a threshold and has the track rebuilt when it ends. The shield has its
 * own path: RequestShield applies the rules and StartShield starts the timer without checking
 * them. Because the timers are shared through TempData, the order of the steps in UpdatePowerups
 * matters.
 */
#include "player/player_powerups.h"

#include "player/player_sounds.h"
#include "player/runner_menus.h"

#include "foundation/game_constants.h"
#include "player/tutorial_gate.h"

#include "track/level/level_enums.h"
#include "track/level/segment_manager.h"
#include "track/run/cell.h"
#include "track/run/coin_formations.h"
#include "track/run/coin_pool.h"
#include "track/run/daily_word_seam.h"
#include "track/run/run_controller.h"

#include "progression/mission.h"

#include "foundation/pooling_manager.h"
#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/services/analytics.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace {

// Clamps the level into the table: with five entries, level 9 reads entry 4 and level -1 reads
// entry 0. The table must not be empty.
template <size_t N> float atLevel(const std::array<float, N>& table, int level) {
    return table[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(N) - 1))];
}

constexpr float MAGNET_DISTANCE = GameConstants::MagnetDistance;
constexpr float COIN_PICKUP_DISTANCE = GameConstants::CoinPickupDistance;
constexpr float COIN_PICKUP_DISTANCE_Y = GameConstants::CoinPickupDistanceY;
constexpr float RING_CHECK_DISTANCE = GameConstants::RingCheckDistance;
constexpr float RING_CHECK_DISTANCE_Z = GameConstants::RingCheckDistanceZ;
constexpr float RING_CHECK_DISTANCE_Y = GameConstants::RingCheckDistanceY;
constexpr float POWERUP_PICKUP_DISTANCE = GameConstants::PowerupPickupDistance;
// Seconds after a shield ends during which RequestShield refuses a new one.
constexpr float SHIELD_COOLDOWN = 5;
constexpr float SHIELD_ALPHA = 0.9f;

// A box test, axis by axis, so a corner of the box lies farther away than d.
bool within(const engine::Vec3& a, const engine::Vec3& b, float d) {
    return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d && std::fabs(a.z - b.z) <= d;
}

void playBurst(engine::ParticleSystem* burst) {
    if (burst) burst->play();
}

} // namespace

float PlayerPowerups::LengthOf(int type) {
    switch (static_cast<PowerUpType>(type)) {
    case PowerUpType::Sprint:
        return atLevel(SaveData::SprintLengths, SaveData::DoubleJump());
    case PowerUpType::CoinMultiplier:
        return atLevel(SaveData::CoinMultiplierLengths, SaveData::CoinMultiplier());
    case PowerUpType::Magnet:
        return atLevel(SaveData::MagnetLengths, SaveData::Magnet());
    case PowerUpType::ScoreMultiplier:
        return atLevel(SaveData::ScoreMultiplierLengths, SaveData::DoubleScore());
    case PowerUpType::DoubleJump:
        return atLevel(SaveData::DoubleJumpLengths, SaveData::DoubleJump());
    // Types without a timer, such as letters, gift boxes and scratch cards, get 0.
    default:
        return 0;
    }
}

float PlayerPowerups::CoinSprintLength() {
    return atLevel(SaveData::CoinBoostTimes, SaveData::CoinBoost());
}

// Steps the threshold up and then holds it: 500 gives 800, 800 gives 1200, and 1200 gives 1200
// again.
int PlayerPowerups::NextCoinSprintValue(int current) {
    if (current < 500) return 500;
    if (current < 800) return 800;
    return 1200;
}

void PlayerPowerups::Start(MagnetController* magnet, std::shared_ptr<engine::Material> rainbow) {
    magnetController = magnet;
    rainbowMaterial = std::move(rainbow);
    CanDoubleJump = false;
}

void PlayerPowerups::setAlpha(float alpha) {
    if (rainbowMaterial) rainbowMaterial->setFloat("_Alpha", alpha);
}

void PlayerPowerups::UpdatePowerUpCollisions(const engine::Vec3& p) {
    stCell* cell = TempData::PlayerCurrentCell.get();
    if (!cell) return;
    // Goes backwards so that erasing entry i does not shift the entries still to be visited; two
    // power-ups can be taken in one call.
    for (size_t i = cell->PowerUps.size(); i-- > 0;) {
        PowerUpObject& power = cell->PowerUps[i];
        ZXManagedObject* model = power.Model.get();
        // An entry whose model is gone stays in the list and is passed over.
        if (!model || !model->transform()) continue;
        const engine::Vec3 at = model->transform()->position();
        if (!(std::fabs(at.x - p.x) < POWERUP_PICKUP_DISTANCE &&
              std::fabs(at.z - p.z) < POWERUP_PICKUP_DISTANCE && std::fabs(at.y - p.y) < 1))
            continue;

        Mission::AddProgressToMissions(MissionType::PickUpPowerup, 1);
        switch (power.Type) {
        case PowerUpType::Sprint:
            PlayerSounds::PowerUp();
            // Sets the timer rather than adding to it, as the other timed types do, so a second
            // pickup during the effect restarts its time instead of stacking.
            TempData::BoostTimeRemaining = LengthOf(static_cast<int>(PowerUpType::Sprint));
            break;
        case PowerUpType::CoinMultiplier:
            PlayerSounds::PowerUp();
            TempData::CoinMultiplierTimeRemaining = LengthOf(static_cast<int>(PowerUpType::CoinMultiplier));
            TempData::CoinMultiplier = 2;
            break;
        case PowerUpType::Magnet:
            PlayerSounds::PowerUp();
            TempData::MagnetTimeRemaining = LengthOf(static_cast<int>(PowerUpType::Magnet));
            if (MagnetController* m = magnetController.get()) m->ShowMagnetHelmet();
            PlayerSounds::Magnet();
            Mission::AddProgressToMissions(MissionType::PickUpMagnet, 1);
            break;
        case PowerUpType::ScoreMultiplier:
            PlayerSounds::PowerUp();
            TempData::ScoreMultiplierTimeRemaining = LengthOf(static_cast<int>(PowerUpType::ScoreMultiplier));
            TempData::InnerScoreMultiplier = 2;
            RunnerMenus::seam().UpdateMultiplyerDisplay();
            Mission::AddProgressToMissions(MissionType::PickupDoubleScore, 1);
            break;
        case PowerUpType::DailyTaskLetter:
            DailyWordSeam::seam().AwardLetter();
            PlayerSounds::PickupLetter();
            break;
        case PowerUpType::MysteryBox:
            SaveData::SetUnopenedBoxes(SaveData::UnopenedBoxes() + 1);
            RunnerMenus::seam().SendNotification("you got a gift box!", "");
            Mission::AddProgressToMissions(MissionType::CollectMysteryBoxes, 1);
            break;
        case PowerUpType::DoubleJump:
            PlayerSounds::PowerUp();
            TempData::DoubleJumpTimeRemaining = LengthOf(static_cast<int>(PowerUpType::DoubleJump));
            // Holds until UpdatePowerups finds the timer run out.
            CanDoubleJump = true;
            Mission::AddProgressToMissions(MissionType::PickupDoubleJump, 1);
            break;
        case PowerUpType::ScratchCard:
            TempData::ScratchCardThisRun = true;
            // The runner also runs alone (its own test scenes): the track is then not there to change.
            if (csTibbetRun* run = csTibbetRun::Instance) run->DestroyScratchCard();
            PlayerSounds::PickupLetter();
            break;
        default:
            break;
        }
        TempData::PowerupsCollected += 1;
        // power refers into the vector and is invalid after the erase, so the model is handed back
        // and the reference cleared first.
        PoolingManager::Recycle(model);
        power.Model.reset();
        cell->PowerUps.erase(cell->PowerUps.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void PlayerPowerups::UpdatePowerups(float dT) {
    updateCoinSprint(dT);

    if (TempData::MagnetTimeRemaining > 0) {
        TempData::MagnetTimeRemaining -= dT;
        // Inside the "> 0" test, this is true just on the step that crosses zero, so the helmet
        // and the sound are switched off once.
        if (TempData::MagnetTimeRemaining <= 0) {
            if (MagnetController* m = magnetController.get()) m->HideMagnetHelmet();
            PlayerSounds::StopMagnet();
        }
    }

    if (TempData::BoostTimeRemaining > 0) TempData::BoostTimeRemaining -= dT;

    if (TempData::InvincibilityTimeRemaining > 0) {
        TempData::InvincibilityTimeRemaining -= dT;
        const float left = TempData::InvincibilityTimeRemaining;
        // Blinks through the last second, changing every eighth: 0.9 left gives 7, odd, so hidden;
        // 0.8 gives 6, even, so shown.
        if (left < 1) setAlpha(static_cast<int>(std::floor(left * 8)) % 2 == 0 ? 1.0f : 0.0f);
        if (left <= 0) {
            // Needed after the blink, which can leave the shield visible: exactly 0 left counts as
            // even and sets the alpha to 1.
            setAlpha(0);
            PlayerSounds::StopShield();
            // The countdown sits in the else branch below, so the cooldown begins to fall on the
            // next step.
            TempData::InvincibilityCooldown = SHIELD_COOLDOWN;
        }
    } else if (TempData::InvincibilityCooldown > 0) {
        TempData::InvincibilityCooldown -= dT;
    }

    if (TempData::CoinMultiplierTimeRemaining > 0)
        TempData::CoinMultiplierTimeRemaining -= dT;
    else
        TempData::CoinMultiplier = 1;

    if (TempData::ScoreMultiplierTimeRemaining > 0) {
        TempData::ScoreMultiplierTimeRemaining -= dT;
    } else if (TempData::ScoreMultiplier() >= 2) {
        TempData::InnerScoreMultiplier = 1;
        RunnerMenus::seam().UpdateMultiplyerDisplay();
    }

    if (TempData::DoubleJumpTimeRemaining > 0)
        TempData::DoubleJumpTimeRemaining -= dT;
    else
        CanDoubleJump = false;
}

void PlayerPowerups::updateCoinSprint(float dT) {
    if (!TempData::CoinSprintEnabled) {
        // While no sprint is on, each step only compares the count with the threshold; nothing is
        // timed.
        if (TempData::CoinSprint < TempData::CoinSprintValue) return;
        TempData::CoinSprintEnabled = true;
        if (TempData::CurrentSubTheme == enCellSubTheme::Tutorial)
            TempData::CurrentSubTheme = enCellSubTheme::Default;
        if (csTibbetRun* run = csTibbetRun::Instance) run->ShowRainbow();
        // Raised at the start, so the next sprint needs more coins than this one.
        TempData::CoinSprintValue = NextCoinSprintValue(TempData::CoinSprintValue);
        TempData::CoinSprintTime = CoinSprintLength();
        return;
    }
    TempData::CoinSprintTime -= dT;
    // The sprint stays enabled for two seconds beyond CoinSprintLength: a length of 10 ends 12
    // seconds after the start.
    if (TempData::CoinSprintTime > -2) return;

    // Cleared at the end rather than at the start, so coins counted during the sprint do not help
    // towards the next one.
    TempData::CoinSprint = 0;
    TempData::CoinSprintEnabled = false;
    // Read before the save is changed, because the rebuild at the end still needs to know whether
    // this sprint finished the tutorial.
    const bool completesTutorial = !SaveData::CompletedTutorial();
    if (completesTutorial) {
        TempData::CurrentSubTheme = enCellSubTheme::Default;
        SaveData::SetCompletedTutorial(true);
        engine::Analytics::instance().logEvent("tutorial_complete", {{"step", "complete"}});
        TempData::ShowEndTutorial = true;
    }
    YBSegmentManager::timeSinceTransition = 0;
    if (csTibbetRun* run = csTibbetRun::Instance) run->DestroyAndCreate(completesTutorial, true);
}

// Checks neither stock nor cooldown and takes no helmet; RequestShield does both before calling. A
// call during a running shield would reset its time.
void PlayerPowerups::StartShield() {
    Mission::AddProgressToMissions(MissionType::UseHelmet, 1);
    TempData::InvincibilityTimeRemaining = SaveData::InvincibilityTime;
    PlayerSounds::Shield();
    setAlpha(SHIELD_ALPHA);
}

void PlayerPickups::CheckCoins(const engine::Vec3& p, bool inAir, stCell* cell, GameCoinManager* coins,
                               engine::ParticleSystem* burst, float frameTime) {
    if (!cell) return;
    // Backwards for the same reason as the power-up loop: a coin is erased while the list is being
    // walked.
    for (size_t i = cell->m_Coins.size(); i-- > 0;) {
        Coin* coin = cell->m_Coins[i].get();
        if (!coin || !coin->IsActive) continue;
        const engine::Vec3 c = coin->Position;
        if (std::fabs(p.x - c.x) <= COIN_PICKUP_DISTANCE && std::fabs(p.z - c.z) <= COIN_PICKUP_DISTANCE &&
            std::fabs(p.y - c.y) <= COIN_PICKUP_DISTANCE_Y && (inAir || p.y <= c.y)) {
            TempData::AddCoinsToRun(coin->MonetaryValue, coin->isShiny);
            RunnerMenus::seam().UpdateCoinDisplay();
            RunnerMenus::seam().PlayCoinsBar();
            TempData::CoinHUDString = std::to_string(TempData::CoinsCollectedOnRun);
            // Ten points per coin before the multiplier, so a multiplier of 2 gives 20, whatever
            // the coin's MonetaryValue.
            TempData::AddScoreToRun(static_cast<float>(TempData::ScoreMultiplier() * 10));
            cell->m_Coins.erase(cell->m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
            PlayerSounds::Coin(coin->FromCurve);
            if (coins)
                coins->DestroyCoin(coin, CoinDestroyReason::PLAYER_PICKUP);
            else
                coin->Deactivate();
            playBurst(burst);
            continue;
        }
        if (TempData::MagnetTimeRemaining > 0 && within(c, p, MAGNET_DISTANCE)) {
            engine::Transform* t = coin->transform();
            const engine::Vec3 from = t ? t->position() : c;
            const engine::Vec3 to = p - from;
            // A pulled coin would cross the full magnet distance in one second; a frame of 0.02
            // moves it a fiftieth of that.
            const float step = MAGNET_DISTANCE * frameTime;
            const float len = glm::length(to);
            // Snaps to the character when the rest of the way is within one step, which prevents
            // overshooting, and the length test avoids dividing by zero. The coin is not collected
            // here but by the pickup test of a later call.
            const engine::Vec3 moved = len <= step || len <= 0 ? p : from + to / len * step;
            if (t) t->setPosition(moved);
            // The pickup test reads coin->Position and not the transform, so the coin has to be
            // told of the move as well.
            coin->UpdatePosition(moved);
        }
    }
}

void PlayerPickups::UpdateCoinRingsForCell(const engine::Vec3& p, stCell* cell, GameCoinManager* coins,
                                           engine::ParticleSystem* burst) {
    if (!cell) return;
    for (const auto& ring : cell->m_CoinCircles) {
        if (!ring || !ring->active) continue;
        const engine::Vec3 c = ring->GetRingPos();
        // The magnet goes first: while it is on and the ring is in reach, the ring is pulled and
        // not collected whole, even if the character stands in it.
        if (TempData::MagnetTimeRemaining > 0 && within(c, p, MAGNET_DISTANCE)) {
            ring->ApplyMagnet(p);
        } else if (std::fabs(p.x - c.x) <= RING_CHECK_DISTANCE &&
                   std::fabs(p.z - c.z) <= RING_CHECK_DISTANCE_Z &&
                   std::fabs(p.y - c.y) <= RING_CHECK_DISTANCE_Y) {
            if (coins)
                ring->CollectAllCoins(*coins);
            else
                ring->CollectAllCoins();
            playBurst(burst);
        }
    }
}

PlayerPickups::ShieldResult PlayerPickups::RequestShield(PlayerPowerups& powerups, bool playerAlive) {
    if (TempData::GameState != GameState::Playing || !playerAlive || TempData::IsPaused)
        return ShieldResult::Refused;
    if (TempData::InvincibilityCooldown > 0) return ShieldResult::Refused;
    if (TempData::InvincibilityTimeRemaining > 0 || TempData::SuperBoostTime > 0)
        return ShieldResult::Refused;

    // Stays NoStock in three cases: no helmet left, the tutorial not completed, or a tutorial step
    // that is not the shield step.
    ShieldResult result = ShieldResult::NoStock;
    const std::string_view name = TutorialGate::CurrentStepName();
    if (name.starts_with("Tutorial")) {
        // The tutorial's shield is free: the helmet count is neither tested nor lowered, and the
        // step is marked done before the shield starts.
        if (TutorialGate::IsShieldStep(name)) {
            TutorialGate::MarkDone(TempData::PlayerCurrentCell.get());
            powerups.StartShield();
            engine::Analytics::instance().logEvent("tutorial_steps", {{"step", "Invincibility"}});
            result = ShieldResult::StartedByTutorial;
        }
    } else if (SaveData::Helmet() >= 1 && SaveData::CompletedTutorial()) {
        SaveData::SetHelmet(SaveData::Helmet() - 1);
        powerups.StartShield();
        result = ShieldResult::Started;
    }
    // Only a shield that starts is reported as the rainbow shield's use.
    if (result == ShieldResult::Started || result == ShieldResult::StartedByTutorial)
        engine::Analytics::instance().logEvent("Boost", {{"Used", "RainbowShield"}});
    return result;
}

float PlayerPickups::NextRingLane(float draw, float prevLane) {
    // Splits the draw range -1.5 .. 1.5 into three equal parts: one lane left, stay, one lane
    // right.
    const float step = draw < -0.5f ? -1.0f : (draw > 0.5f ? 1.0f : 0.0f);
    const float sum = step + prevLane;
    // Lanes lie at -1.5, 0 and 1.5 but the step is 1, so the sum is snapped to a lane. From 1.5 a
    // left step gives 0.5 and so 0; from 0 a right step gives 1 and so 1.5. A ring thus cannot
    // jump from one outer lane to the other.
    if (sum >= 1) return 1.5f;
    if (sum <= -1) return -1.5f;
    return 0;
}

float PlayerPickups::RingZ(float playerZ, float runSpeed) {
    // Puts the ring 55 ahead, or 75 at run speeds above 0.5: for a player at 100 that is 155 or
    // 175.
    return playerZ + 25 + 30 + (runSpeed > 0.5f ? 20.0f : 0.0f);
}
