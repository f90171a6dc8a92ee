// PowerBar: one gauge of the HUD, showing a power-up's icon and how much of its time is left as a row of
// segments.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <vector>

namespace engine {
class GameObject;
}

class PowerBar : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "PowerBar";
    enum class PowerType : int { Magnet = 0, Shield = 1, DoubleJump = 2, X2 = 3, Coin = 4 };

    std::vector<engine::Ref<engine::GameObject>> bars; // the segments, in order
    engine::Ref<engine::GameObject> Magnet, Shield, DoubleJump, X2, coinGO;
    int activePowerups = 0;

    // value: the fraction of the power-up's time left, 0..1.
    void SetValues(PowerType type, float value);
    void SetActivePowerups(int _activePowerups) { activePowerups = _activePowerups; }
};
