// CellCollisionManager: areas of a cell model drawn for the level designers (which stretches of which
// lanes can be jumped or ducked). The game never reads them; the editor keeps them inside the cell.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <vector>

struct CellCollisionArea {
    float LengthStart = 0, LengthEnd = 1; // fractions of the cell's length
    float LeanStart = -1.5f, LeanEnd = 1.5f;
    engine::Color color = engine::Color::white();
    bool Jumpable = false;
    bool Duckable = false;
};

class CellCollisionManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CellCollisionManager";
    std::vector<CellCollisionArea> CollisionAreas;

    void ForceConstraints();
    static engine::Vec3 RotateAroundPoint(const engine::Vec3& point, const engine::Vec3& pivot,
                                          const engine::Quat& angle);
    // The along-track z of a fraction of the cell, +19.995 at 0 and -19.995 at 1.
    static float LengthToZ(float fraction);
};
