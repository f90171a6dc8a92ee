// The editor's obstacle and power-up records inside a tile record: what the tile file carries for them,
// setters that tell their subscribers of every change, and their reader and writer of the level format.
#pragma once

#include "editor/re_coin_records.h"
#include "editor/re_subscribers.h"

#include "engine/core/math.h"
#include "engine/data/json.h"

#include <memory>
#include <string>
#include <vector>

class REObstacleData {
public:
    REObstacleData() = default;
    // Takes type, speed, activation distances, nodes, animation and sounds; scale and rotation speed stay
    // 1 and the copy has no coin sets.
    REObstacleData(const REObstacleData& source);
    REObstacleData& operator=(const REObstacleData&) = delete;
    // The reading constructor: none (with why) when the type names no obstacle, a node is not a vector or
    // a coin set's position is not one.
    static std::shared_ptr<REObstacleData> FromJSON(engine::JsonNode node, std::string* error = nullptr);

    std::vector<IREObstacleSubscriber*> SubscribedObstacles;
    std::vector<std::shared_ptr<RECoinSetData>> CoinSetData;

    YBObstacleType ObsType() const { return m_Type; }
    float Scale() const { return m_Scale; }
    float Speed() const { return m_Speed; }
    float RotationSpeed() const { return m_RotationSpeed; }
    float ActivationDistance() const { return m_ActivationDistance; }
    float RotationActivationDistance() const { return m_RotationActivationDistance; }
    engine::Vec3 StartPosition() const { return m_StartPosition; }
    engine::Vec3 EndPosition() const { return m_EndPosition; }
    engine::Vec3 StartRotation() const { return m_StartRotation; }
    engine::Vec3 EndRotation() const { return m_EndRotation; }
    ObstacleAnimationType AnimationOverride() const { return m_AnimationOverride; }
    ObstacleHitSound HitSound() const { return m_HitSound; }
    ObstacleIdleSound IdleSound() const { return m_IdleSound; }

    void SetObsType(YBObstacleType v);
    void SetScale(float v);
    void SetSpeed(float v);
    void SetRotationSpeed(float v);
    void SetActivationDistance(float v);
    void SetRotationActivationDistance(float v);
    void SetStartPosition(engine::Vec3 v);
    void SetEndPosition(engine::Vec3 v);
    void SetStartRotation(engine::Vec3 v);
    void SetEndRotation(engine::Vec3 v);
    void SetAnimationOverride(ObstacleAnimationType v);
    void SetHitSound(ObstacleHitSound v);
    void SetIdleSound(ObstacleIdleSound v);

    void OnTypeChanged();
    void OnScaleChanged();
    void OnSpeedChanged();
    void OnRotationSpeedChanged();
    void OnActivationDistanceChanged();
    void OnRotationActivationDistanceChanged();
    void OnPositionsChanged();
    void OnRotationsChanged();
    void OnAnimationOverrideChanged();
    void OnHitSoundChanged();
    void OnIdleSoundChanged();

    void CreateNewCoinSet();
    void DuplicateCoinSet(const RECoinSetData& source);
    void RemoveCoinSet(const std::shared_ptr<RECoinSetData>& coinSet);

    std::string ConstructJSONString() const;

    // Fields are public for the editor's inspectors, which may set one and then call its notification.
    YBObstacleType m_Type = YBObstacleType::BARRICADE;
    ObstacleHitSound m_HitSound = ObstacleHitSound::DEFAULT;
    ObstacleIdleSound m_IdleSound = ObstacleIdleSound::DEFAULT;
    float m_Scale = 1;
    float m_Speed = 1;
    float m_RotationSpeed = 1;
    float m_ActivationDistance = 0;
    float m_RotationActivationDistance = 0;
    engine::Vec3 m_StartPosition{0, 0, 0};
    engine::Vec3 m_EndPosition{0, 0, 0};
    engine::Vec3 m_StartRotation{0, 0, 0};
    engine::Vec3 m_EndRotation{0, 0, 0};
    ObstacleAnimationType m_AnimationOverride = ObstacleAnimationType::HIT_LARGE;
};

class REPowerupData {
public:
    REPowerupData() = default;
    // Takes type, spawn chance and position; the copy does not use the global chance.
    REPowerupData(const REPowerupData& source);
    REPowerupData& operator=(const REPowerupData&) = delete;
    // Never fails: each member is read on its own, an absent or bad one takes the game's reading.
    static std::shared_ptr<REPowerupData> FromJSON(engine::JsonNode node);

    std::vector<IREPowerupSubscriber*> SubscribedPowerups;

    bool UseGlobalChance() const { return m_UseGlobalChance; }
    PowerUpType PowType() const { return m_Type; }
    float SpawnChance() const { return m_SpawnChance; }
    engine::Vec3 Position() const { return m_Position; }
    void SetUseGlobalChance(bool v);
    void SetPowType(PowerUpType v);
    void SetSpawnChance(float v);
    void SetPosition(engine::Vec3 v);

    void OnUseGlobalSpawnChanged();
    void OnTypeChanged();
    void OnSpawnChanceChanged();
    void OnPositionChanged();

    std::string ConstructJSONString() const;

    bool m_UseGlobalChance = false;
    PowerUpType m_Type = PowerUpType::Invincibility;
    float m_SpawnChance = 0;
    engine::Vec3 m_Position{0, 0, 0};
};
