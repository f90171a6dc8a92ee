// CarSceneryObjectManager: cars that cross one cell in a loop, spread evenly over the crossing. No cell is
// ever given one; a released cell's hook finds none and skips it.
#pragma once

#include "track/scenery/scenery_cell.h"

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
class ZXManagedObject;

struct CarSceneryObject {
    engine::Ref<ZXManagedObject> Mesh;
    float Speed = 1;
    float Rotation = 0;
    float Timer = 0;
};

class CarSceneryObjectManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "CarSceneryObjectManager";

    std::shared_ptr<engine::Template> CarMeshTemplate;
    std::vector<CarSceneryObject> m_CarMeshes;
    std::shared_ptr<SceneryCell> CurrentCell;

    void OnConstruct(int numCars, const std::shared_ptr<SceneryCell>& cell);
    void OnUpdate();
    void SetCarPosition(CarSceneryObject& car);
    void Release();
};
