// Clouds: the scene's cloud spawner. Each new track cell asks for up to six clouds, in a grid of three
// columns and two rows high above it, each a pooled copy of one of the cloud templates.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/slot.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
class ZXManagedObject;

class Clouds : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "Clouds";
    static constexpr engine::SlotRef<Clouds> m_Instance{};

    std::vector<std::shared_ptr<engine::Template>> CloudObjects;

    // A cloud for slot posInGrid (0..5) of the cell at pos; none without templates or an object pool.
    ZXManagedObject* SpawnCloud(const engine::Vec3& pos, const engine::Quat& rot, int posInGrid);
    // The offset of a slot from the cell, with its random scatter.
    static engine::Vec3 SlotOffset(int posInGrid);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SlotInstall<Clouds> m_instanceSlot;
};
