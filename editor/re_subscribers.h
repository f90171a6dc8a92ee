// The interfaces through which the editor's level records tell the scene objects that show them of every
// change. A scene object adds itself to its record's subscriber list when it is made and takes itself off
// before it goes; the records only walk the lists, in subscription order.
#pragma once

#include "track/level/level_enums.h"
#include "track/run/coin_formations.h"

#include "engine/core/math.h"

#include <memory>

class RECoinData;
class RECoinSetData;
class RECoinCurveData;
class REPowerupData;
class REObstacleData;

class IRETileSubscriber {
public:
    virtual ~IRETileSubscriber() = default;
    virtual void OnCoinCreated(const std::shared_ptr<RECoinData>& coin) = 0;
    virtual void OnCoinRemoved(const std::shared_ptr<RECoinData>& coin) = 0;
    virtual void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) = 0;
    virtual void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) = 0;
    virtual void OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>& coin) = 0;
    virtual void OnCoinCurveRemoved(const std::shared_ptr<RECoinCurveData>& coin) = 0;
    virtual void OnPowerupCreated(const std::shared_ptr<REPowerupData>& pow) = 0;
    virtual void OnPowerupRemoved(const std::shared_ptr<REPowerupData>& pow) = 0;
    virtual void OnObstacleCreated(const std::shared_ptr<REObstacleData>& obs) = 0;
    virtual void OnObstacleRemoved(const std::shared_ptr<REObstacleData>& obs) = 0;
    virtual void OnTileTypeChanged(enCellType type) = 0;
};

class IREObstacleSubscriber {
public:
    virtual ~IREObstacleSubscriber() = default;
    virtual void OnTypeChanged(YBObstacleType type) = 0;
    virtual void OnAnimationOverrideChanged(ObstacleAnimationType animationType) = 0;
    virtual void OnHitSoundChanged(ObstacleHitSound hitSound) = 0;
    virtual void OnIdleSoundChanged(ObstacleIdleSound idleSound) = 0;
    virtual void OnScaleChanged(float scale) = 0;
    virtual void OnSpeedChanged(float speed) = 0;
    virtual void OnRotationSpeedChanged(float speed) = 0;
    virtual void OnActivationDistanceChanged(float distance) = 0;
    virtual void OnRotationActivationDistanceChanged(float distance) = 0;
    virtual void OnPositionsChanged(engine::Vec3 startPos, engine::Vec3 endPos) = 0;
    virtual void OnRotationsChanged(engine::Vec3 startRot, engine::Vec3 endRot) = 0;
    virtual void OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) = 0;
    virtual void OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) = 0;
};

class IREPowerupSubscriber {
public:
    virtual ~IREPowerupSubscriber() = default;
    virtual void OnUseGlobalSpawnChanged(bool useGlobal) = 0;
    virtual void OnTypeChanged(PowerUpType type) = 0;
    virtual void OnPositionChanged(engine::Vec3 location) = 0;
    virtual void OnSpawnChanceChanged(float chance) = 0;
};

// Coin sets and curves also rebuild the coin models of subscribers that show them.
class IRECoinSceneSubscriber {
public:
    virtual ~IRECoinSceneSubscriber() = default;
    virtual bool HasCoinMeshes() const = 0;
    virtual void _RemoveFromScene() = 0;
    virtual void _AddToScene(void* parent, engine::Vec3 position) = 0;
};

class IRECoinSetSubscriber : public IRECoinSceneSubscriber {
public:
    virtual void OnCoinSetDataPositionChanged(engine::Vec3 position) = 0;
    virtual void OnCoinSetDataCurveChanged(bool curved) = 0;
    virtual void OnCoinSetDataLaneOffsetChanged(float offset) = 0;
    virtual void OnCoinSetDataYOffsetChanged(float offset) = 0;
    virtual void OnCoinSetDataZOffsetChanged(float offset) = 0;
    virtual void OnCoinSetDataCoinNumOffsetChanged(int offset) = 0;
};

class IRECoinCurveSubscriber : public IRECoinSceneSubscriber {
public:
    virtual void OnCoinSetDataPositionChanged(engine::Vec3 position) = 0;
    virtual void OnJumpTypeChanged(CoinCurveGenerator::JumpType jumpType) = 0;
    virtual void OnFromCenterChanged(bool fromCenter) = 0;
};

class IRECoinSubscriber {
public:
    virtual ~IRECoinSubscriber() = default;
    virtual void OnCoinDataPositionChanged(engine::Vec3 position) = 0;
};

// 3D vectors of the records count as equal below a hundred-thousandth of a unit apart.
inline bool RESameVector(const engine::Vec3& a, const engine::Vec3& b) {
    engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}
