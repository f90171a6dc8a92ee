/*
 * Lays coins along arcs and runs the coin rings. An arc is placed once: GenerateCurve picks a
 * shape and a count, then spawns coins at even steps of a Bezier curve into the cell's list. A
 * ring lives over many frames: OnStart spawns its coins under a holder, OnUpdate opens and turns
 * it, one CollectAllCoins closes it and the other pays it out, and Release lets the holder go.
 * Ring coins are listed both in the ring and in the cell, so paying one out must also take it off
 * the cell's list.
 */
#include "track/run/coin_formations.h"

#include "track/run/cell.h"
#include "track/run/coin_pool.h"

#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

using engine::Vec3;

float CoinCurveGenerator::curveStartOffset = 0;
float CoinCurveGenerator::curveEndOffset = 0;

namespace {
// ZXUtility::Bezier's de Casteljau steps on four points, kept on the stack: arcs are laid out in the frame.
Vec3 bezier4(std::array<Vec3, 4> col, float t) {
    const float ct = std::clamp(t, 0.0f, 1.0f);
    // Each pass blends neighbours and leaves one point fewer, 3, 2, then 1. Overwriting in place
    // works because col[k + 1] still has its old value when col[k] is written.
    for (size_t j = 1; j < col.size(); ++j)
        for (size_t k = 0; k + j < col.size(); ++k)
            col[k] = col[k] + (col[k + 1] - col[k]) * ct;
    return col[0];
}
} // namespace

// The offsets are shares of the curve parameter cut from each end, not distances: SPRING places
// coins from t 0.2 to 0.8. The height lifts the two middle control points, so the arc peaks at
// three quarters of it, 3.975 for SPRING's 5.3.
CoinArcShape CoinArcShapeFor(CoinCurveGenerator::JumpType type) {
    switch (type) {
    case CoinCurveGenerator::JumpType::SPRING:
        return {0.2f, 0.2f, 5.3f, 2.5f};
    case CoinCurveGenerator::JumpType::RAMP:
        return {0.1f, 0.1f, 1.95f, 1.6f};
    default:
        return {0, 0, 1.25f, 1};
    }
}

int CoinCurveGenerator::CoinCount(float runSpeed, float boostMult, int minCoins, int maxCoins) {
    // 2.5000002 is the float just above 2.5: near run speed 0.66 the arc reaches its maximum.
    const float share = (runSpeed / boostMult - 0.3f) * 2.5000002f + 0.1f;
    // The cast drops the fraction. With 5 to 15 coins, speed 0.48 and boost 1, the share is 0.55
    // and the count 5 + 5 = 10. Below a ratio of 0.26 the share turns negative, so the count can
    // fall under minCoins.
    return minCoins + static_cast<int>(share * static_cast<float>(maxCoins - minCoins));
}

void CoinCurveGenerator::GenerateCurve(const Vec3& anchor, float length, stCell& cell,
                                       GameCoinManager& coinPool, int minCoins, int maxCoins,
                                       JumpType jumpType, bool fromCenter, float boostMult) {
    if (TempData::CoinSprintEnabled) return;
    const CoinArcShape shape = CoinArcShapeFor(jumpType);
    curveStartOffset = shape.startOffset;
    curveEndOffset = shape.endOffset;
    length *= shape.lengthFactor;
    // Uses the length already scaled by the shape: a RAMP of length 10 becomes 16 and starts 8
    // before its centre.
    Vec3 start = fromCenter ? anchor - Vec3(0, 0, length * 0.5f) : anchor;
    const int n = CoinCount(TempData::PlayerRunSpeed, boostMult, minCoins, maxCoins);
    const Vec3 end = start + Vec3(0, 0, length);
    const std::array<Vec3, 4> points{start, start + (end - start) * 0.33f + Vec3(0, shape.height, 0),
                                     start + (end - start) * 0.66f + Vec3(0, shape.height, 0), end};
    if (n <= 0) return;
    const float span = 1.0f - curveStartOffset - curveEndOffset;
    for (int i = 0; i < n; ++i) {
        // A single coin would divide by zero, so it takes the start offset. Four SPRING coins get
        // t 0.2, 0.4, 0.6 and 0.8.
        const float t = n == 1 ? curveStartOffset
                               : curveStartOffset + static_cast<float>(i) * span / static_cast<float>(n - 1);
        Coin* c = coinPool.SpawnCoin(bezier4(points, t));
        // When the pool gives no coin the arc ends short; the coins already placed stay in the
        // cell.
        if (!c) return;
        cell.m_Coins.emplace_back(c);
        c->FromCurve = true;
    }
}

void CoinCircleGenerator::OnStart(stCell& cell, GameCoinManager& coinPool, int amount,
                                  const Vec3& startPosition) {
    coinsInCircle = amount;
    engine::GameObject* holder = m_keptHolder.get();
    if (holder) {
        // A kept holder stands as a new one would: unturned, at the start position.
        holder->transform()->setRotation(engine::quatIdentity());
    } else {
        holder = engine::GameObject::create("CoinRing");
        if (m_pooled) m_keptHolder = holder;
    }
    holder->transform()->setPosition(startPosition);
    coinHolder = holder;
    coinHolderTran = holder->transform();
    // One empty slot per coin up front: a failed spawn leaves a gap instead of shifting the other
    // coins' angles.
    coins.assign(static_cast<size_t>(amount > 0 ? amount : 0), nullptr);
    const int tagNumber = engine::Random::range(0, 1000000000);
    // "coin " and the number, written in place: the ring is made in a frame of play.
    char name[24] = "coin ";
    // The number goes in after the five characters of "coin "; it has at most nine digits, so it
    // fits. All coins of one ring share the name.
    const auto written = std::to_chars(name + 5, name + sizeof(name), tagNumber);
    const std::string_view coinName(name, static_cast<size_t>(written.ptr - name));
    // The centre coin joins only the cell's list, so the ring's turning, magnet and payout pass it
    // by.
    if (Coin* centre = coinPool.SpawnSpecialCoin(startPosition)) cell.m_Coins.emplace_back(centre);
    for (size_t i = 0; i < coins.size(); ++i) {
        Coin* c = coinPool.SpawnSpecialCoin(startPosition);
        if (!c) continue;
        coins[i] = c;
        cell.m_Coins.emplace_back(c);
        c->transform()->setParent(holder->transform());
        c->gameObject()->setName(coinName);
    }
    collectTime = 0;
    collected = false;
    active = true;
    moveTarget = radius;
    ringSpeed = 3;
}

void CoinCircleGenerator::OnUpdate() {
    // The magnet moves coins by world position, which the ring layout below would overwrite.
    if (OnMagnet) return;
    currentMoveAmount = engine::lerp(currentMoveAmount, moveTarget, engine::Time::deltaTime() * ringSpeed);
    engine::Transform* holder = coinHolderTran.get();
    if (!holder) return;
    holder->rotateAround(holder->position(), engine::VEC3_FORWARD, 1.0f);
    const size_t n = coins.size();
    // Angles follow the slot, not the number of coins left: with 12 slots, slot 3 stays at 90
    // degrees after others are taken.
    for (size_t i = 0; i < n; ++i)
        if (Coin* c = coins[i].get()) MoveAtAngle(*c, 360.0f / static_cast<float>(n) * static_cast<float>(i));
}

Vec3 CoinCircleGenerator::GetRingPos() const {
    if (engine::Transform* t = coinHolderTran.get()) return t->position();
    return Vec3(0, 1000, 0);
}

void CoinCircleGenerator::MoveAtAngle(Coin& c, float angleDegrees) {
    if (!c.IsActive) return;
    const float a = angleDegrees * 0.017453292f;
    c.transform()->setLocalPosition(
        Vec3(currentMoveAmount * std::cos(a), currentMoveAmount * std::sin(a), 0));
    // Read back after the local move, since Position is in world space and includes the holder's
    // place and turn.
    c.Position = c.transform()->position();
}

void CoinCircleGenerator::CollectAllCoins(GameCoinManager& coinPool) {
    if (collected) return;
    // Only starts the closing: the radius eases to 0 in OnUpdate, and no coin is paid here.
    moveTarget = 0;
    m_CoinManager = &coinPool;
    collected = true;
    ringSpeed = 5;
}

void CoinCircleGenerator::CollectAllCoins() {
    GameCoinManager* pool = GameCoinManager::GetInstance();
    stCell* current = TempData::PlayerCurrentCell.get();
    for (auto& ref : coins) {
        Coin* c = ref.get();
        // Coins already taken are skipped, so none of them pays twice.
        if (!c || !c->IsActive) continue;
        TempData::AddCoinsToRun(c->MonetaryValue, c->isShiny);
        TempData::CoinHUDString = std::to_string(TempData::CoinsCollectedOnRun);
        TempData::AddScoreToRun(static_cast<float>(TempData::ScoreMultiplier() * 10));
        if (current)
            for (size_t i = 0; i < current->m_Coins.size(); ++i)
                if (current->m_Coins[i].get() == c) {
                    // Off the cell's list before the coin goes back to the pool. The erase shifts
                    // the later entries, and the break ends the search there.
                    current->m_Coins.erase(current->m_Coins.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        if (pool) pool->DestroyCoin(c, CoinDestroyReason::PLAYER_PICKUP);
    }
    active = false;
}

void CoinCircleGenerator::ApplyMagnet(const Vec3& playerPosition) {
    OnMagnet = true;
    const float dt = engine::Time::deltaTime();
    for (auto& ref : coins) {
        Coin* c = ref.get();
        if (!c) continue;
        Vec3 d = playerPosition - c->Position;
        float len = glm::length(d);
        // A coin exactly at the player has no direction, and dividing by its length would spoil
        // its position.
        if (len <= 0) continue;
        c->Position += d / len * 10.0f * dt;
        c->transform()->setPosition(c->Position);
    }
}

void CoinCircleGenerator::Release() {
    GameCoinManager* pool = GameCoinManager::GetInstance();
    // The coins move under the pool first, so that they are no longer the holder's children when
    // it is destroyed.
    for (auto& ref : coins)
        if (Coin* c = ref.get(); c && pool) c->transform()->setParent(pool->transform());
    // A pooled ring leaves its holder standing for the next OnStart, which finds it through
    // m_keptHolder.
    if (engine::GameObject* holder = coinHolder.get(); holder && !m_pooled) engine::destroy(holder);
    coinHolder.reset();
    coinHolderTran.reset();
    active = false;
}

// Repeats the starting values from the class, so the two must change together. m_pooled and
// m_keptHolder are left alone, as they outlast a single ring.
void CoinCircleGenerator::resetForReuse() {
    coin.reset();
    coins.clear();
    coinsInCircle = 30;
    ringSpeed = 5;
    radius = 0.5f;
    moveTarget = 0;
    currentMoveAmount = 0;
    coinHolder.reset();
    coinHolderTran.reset();
    collected = false;
    active = false;
    m_CoinManager.reset();
    collectTime = 0;
    timeTillCollect = 0.5f;
    OnMagnet = false;
}
