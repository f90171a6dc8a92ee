// GamePlayer stand-in: a runner that moves straight down the middle lane at the run speed, carrying
// TempData::PlayerTimer (its progress through the current cell) and TempData::PlayerCurrentCell along the
// cell chain, so the track tops up, advances and releases as in a run. It keeps the operations the run
// controller calls on the player; the real runner replaces it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class GamePlayer : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GamePlayer";
    // Units a second at run speed 1.
    static constexpr float UNITS_PER_SPEED = 50.0f;

    float PlayerUpdateTimeMultiplier = 1.0f;
    float boostMult = 1.0f;
    bool DeathRocket = false; // the death-rocket ride: only empty straights are queued
    bool RocketMuted = false;
    int CreatePlayerCount = 0;
    engine::Ref<engine::GameObject> Body;        // what stands for the runner on screen, if anything
    engine::Ref<engine::Transform> CameraTarget; // what the follow camera looks at; Body when unset
    engine::Ref<engine::Component> CameraFollow; // switched on, aimed at Body, when a run starts

    bool IsDeathRocket() const { return DeathRocket; }
    void OnUpdate();
    void CreatePlayer();
    void ResetRainbow() {}
    void StopParticalSystems(bool /*stop*/) {}
    void MuteRocket(bool mute) { RocketMuted = mute; }
    void CreateCharacterModel(bool /*fromMenu*/) {}

private:
    void place();
};
