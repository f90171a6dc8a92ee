// Coin formations laid out at run time: the coin arcs of a tile's coin curves (CoinCurveGenerator, whose
// jump kinds the level files name as CoinJumpType) and the opening, turning coin rings of a coin sprint
// (CoinCircleGenerator). Their coins come from the coin pool and stand in the cell's coin list.
#pragma once

#include "track/level/level_enums.h"

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class Coin;
class GameCoinManager;
class stCell;

struct CoinArcShape {
    float startOffset = 0;
    float endOffset = 0;
    float height = 1.25f;
    float lengthFactor = 1;
};
class CoinCurveGenerator {
public:
    using JumpType = CoinJumpType;

    static float curveStartOffset;
    static float curveEndOffset;
    static void GenerateCurve(const engine::Vec3& anchor, float length, stCell& cell,
                              GameCoinManager& coinPool, int minCoins, int maxCoins, JumpType jumpType,
                              bool fromCenter, float boostMult);
    // How many coins an arc of that run speed gets.
    static int CoinCount(float runSpeed, float boostMult, int minCoins, int maxCoins);
};

CoinArcShape CoinArcShapeFor(CoinCurveGenerator::JumpType type);

class CoinCircleGenerator {
public:
    engine::Ref<engine::GameObject> coin; // never used
    std::vector<engine::Ref<Coin>> coins;
    int coinsInCircle = 30;
    float ringSpeed = 5;
    float radius = 0.5f;
    float moveTarget = 0;
    float currentMoveAmount = 0;
    engine::Ref<engine::GameObject> coinHolder;
    engine::Ref<engine::Transform> coinHolderTran;
    bool collected = false;
    bool active = false;
    engine::Ref<GameCoinManager> m_CoinManager;
    float collectTime = 0;
    float timeTillCollect = 0.5f;
    bool OnMagnet = false;

    void OnStart(stCell& cell, GameCoinManager& coinPool, int amount, const engine::Vec3& startPosition);
    void OnUpdate();
    engine::Vec3 GetRingPos() const;
    void CollectAllCoins(GameCoinManager& coinPool);
    void CollectAllCoins();
    void MoveAtAngle(Coin& c, float angleDegrees);
    void ApplyMagnet(const engine::Vec3& playerPosition);
    void Release();

private:
    friend class GameCoinManager;
    // A ring lent by the coin pool keeps its holder between rings instead of making and destroying one.
    bool m_pooled = false;
    engine::Ref<engine::GameObject> m_keptHolder;
    // Back to the state of a ring never started, keeping the coin array's room.
    void resetForReuse();
};
