/*
 * Slides pooled cars across one cell, at right angles to its direction, with Timer running from 0
 * to 1 as the share of the crossing done. OnConstruct takes the cell and creates the cars,
 * OnUpdate moves them, and Release returns their models to the pool. Release belongs before
 * another OnConstruct, which only empties the list.
 */
#include "track/scenery/car_scenery_manager.h"

#include "foundation/pooling_manager.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void CarSceneryObjectManager::OnConstruct(int numCars, const std::shared_ptr<SceneryCell>& cell) {
    CurrentCell = cell;
    m_CarMeshes.clear();
    if (!cell || numCars <= 0) return;
    bool acrossX = cell->CellDirection == enCellDir::North || cell->CellDirection == enCellDir::South;
    for (int i = 0; i < numCars; ++i) {
        CarSceneryObject car;
        car.Mesh = CarMeshTemplate ? PoolingManager::Create(CarMeshTemplate) : nullptr;
        car.Speed = 0.3f;
        car.Rotation = acrossX ? 270.0f : 180.0f;
        // Four cars start at 0, 0.25, 0.5 and 0.75 of the crossing.
        car.Timer = static_cast<float>(i) / static_cast<float>(numCars);
        if (ZXManagedObject* m = car.Mesh.get())
            if (m->transform()) m->transform()->setEulerAngles({0, car.Rotation, 0});
        m_CarMeshes.push_back(car);
    }
    OnUpdate();
}

void CarSceneryObjectManager::OnUpdate() {
    float dt = engine::Time::deltaTime();
    for (CarSceneryObject& car : m_CarMeshes) {
        // At speed 0.3 a full crossing takes about 3.3 seconds.
        car.Timer += car.Speed * dt;
        SetCarPosition(car);
        if (car.Timer >= 1) car.Timer = 0;
    }
}

void CarSceneryObjectManager::SetCarPosition(CarSceneryObject& car) {
    if (!CurrentCell) return;
    ZXManagedObject* m = car.Mesh.get();
    if (!m || !m->transform()) return;
    engine::Vec3 p = CurrentCell->CellPosition;
    // Timer 0 gives -19.995, 0.5 gives 0 and 1 gives 19.995, measured from the cell's position.
    float across = car.Timer * 39.99f - 19.995f;
    if (CurrentCell->CellDirection == enCellDir::North || CurrentCell->CellDirection == enCellDir::South)
        p.x += across;
    else
        p.z += across;
    m->transform()->setPosition(p);
}

void CarSceneryObjectManager::Release() {
    for (CarSceneryObject& car : m_CarMeshes)
        if (ZXManagedObject* m = car.Mesh.get()) PoolingManager::Recycle(m);
    m_CarMeshes.clear();
}
