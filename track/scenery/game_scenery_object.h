// GameSceneryObject: a prop of a cell model that moves along (or across) its cell as the runner crosses
// that cell, and may turn steadily about its own x axis. A moving prop finds its cell itself: the player's
// current cell, when that cell's model is the one the prop stands on.
#pragma once

#include "track/scenery/scenery_cell.h"

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>
#include <string>

class GameSceneryObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GameSceneryObject";

    std::weak_ptr<SceneryCell> CurrentCell;
    bool IsMoving = false;
    bool IsOnCrossroad = false;
    float OffsetMultiplier = 1;
    engine::Vec3 PositionOffset{0, 0, 0};
    float Rotation = 0; // degrees a second about the own x axis
    std::string AnimationToPlayOnActivate;
    std::string AnimationToPlayOnStart;

    void UpdatePositionForTime(float time);

    void Start() override;
    void Update() override;

private:
    bool standsOn(const SceneryCell& cell) const;
    engine::Vec3 m_Position{0, 0, 0};
    engine::Ref<engine::Transform> m_Transform;
};
