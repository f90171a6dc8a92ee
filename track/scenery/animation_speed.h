// AnimationSpeed and AnimationSpeedController: scenery animations that freeze while the game is paused
// and slow down with the runner in the tutorial. Every started AnimationSpeed is in AnimationPauseList
// until it is destroyed; the scene's one controller applies the game state to all of them each frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <vector>

namespace engine {
class Animation;
class AnimationState;
} // namespace engine

class AnimationSpeed : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AnimationSpeed";

    struct StateRecord {
        bool animationPaused = false;
        engine::AnimationState* state = nullptr; // owned by m_Animation
        float prevSpeed = 0;
    };

    std::vector<StateRecord> animationStates;

    engine::Transform* GetBone() const { return transform(); }
    engine::Animation* Animation();

    void PauseAnimations();
    void ResumeAnimations();
    void SlowMoAnimations();
    void UpdateTutorialSpeed();
    void UpdateNormalSpeed();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Animation> m_Animation;
    bool m_lookedUp = false;
};

// The runner's particle systems pause with the game: the player installs this while it lives.
struct RunnerEffects {
    virtual ~RunnerEffects() = default;
    virtual void PauseParticleSystems(bool /*pause*/) {}
};

class AnimationSpeedController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AnimationSpeedController";
    static inline std::vector<AnimationSpeed*> AnimationPauseList;
    static constexpr size_t PAUSE_LIST_ROOM = 64;

    bool paused = false;
    float currentSpeed = 1;

    void Awake() override;
    void Update() override;
};
