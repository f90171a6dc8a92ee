// Obstacles: movement along node paths by wrap mode and run speed, the ping-pong order, the collision
// probe's layer rule, and a wrap mode the step cannot handle.
#include "track_run_support.h"

#include "engine/physics/collider.h"

using namespace track_test;

namespace {

// The obstacle is given the addresses of def and cell, so fill in def before make and do not move
// the rig afterwards. It is declared last so that it is destroyed before the two members it was
// given.
struct ObstacleRig {
    stCell cell{engine::Vec3(0, 0, 40), enCellDir::North, enCellType::Run, nullptr};
    YBObstacleDefinition def;
    std::unique_ptr<YBObstacle> obstacle;

    void make(const std::shared_ptr<engine::Template>& tmpl) {
        obstacle = std::make_unique<YBObstacle>(PoolingManager::Create(tmpl), &def, &cell);
    }
};

YBObstacleDefinition path(PathWrapMode mode, std::vector<engine::Vec3> nodes, float speed) {
    YBObstacleDefinition d;
    d.NodeWrapMode = mode;
    d.PositionNodes = std::move(nodes);
    d.MovementSpeed = speed;
    // Far more than the distance to the rig's cell at z = 40, so that activation by distance does
    // not hold the movement back.
    d.MovementActivationDistance = 1000;
    return d;
}

} // namespace

TEST_F(TrackTest, PathSpeedByWrapModeAndRunSpeed) {
    ASSERT_TRUE(bootTrack());
    auto box = boxObstacleTemplate();
    struct Case {
        PathWrapMode mode;
        float runSpeed;
        float expectedStep;
    };
    // Read after the boot's frame. The test calls OnUpdate directly without stepping the harness,
    // so the obstacle sees this same value.
    const float dt = engine::Time::deltaTime();
    // Only Once scales with the run speed. At speed 2 and run speed 0.3, with a frame of 1/60 s,
    // Once moves 0.3 * 2 / 60 = 0.01 while Loop and PingPong move 2 / 60, about 0.033. The path is
    // 10 long, so no step reaches its end.
    for (const Case& c :
         {Case{PathWrapMode::Once, 0.3f, 0.3f * 2 * dt}, Case{PathWrapMode::Once, 1.0f, 2 * dt},
          Case{PathWrapMode::Loop, 0.3f, 2 * dt}, Case{PathWrapMode::PingPong, 0.3f, 2 * dt}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TempData::PlayerRunSpeed = c.runSpeed;
        ObstacleRig rig;
        rig.def = path(c.mode, {engine::Vec3(0), engine::Vec3(0, 0, 10)}, 2);
        rig.make(box);
        rig.obstacle->OnUpdate();
        EXPECT_NEAR(rig.obstacle->m_AnimationPosition.z, c.expectedStep, 1e-5f);
        EXPECT_TRUE(rig.obstacle->ObjectMesh->object()->activeSelf());
        rig.obstacle->Release();
    }
}

TEST_F(TrackTest, PingPongVisitsItsNodesBackAndForth) {
    ASSERT_TRUE(bootTrack());
    ObstacleRig rig;
    rig.def =
        path(PathWrapMode::PingPong, {engine::Vec3(0), engine::Vec3(0, 0, 1), engine::Vec3(0, 0, 2)}, 1000);
    rig.make(boxObstacleTemplate());
    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        // Recorded before the step, so the first entry is the target set at construction: node 1,
        // since the obstacle starts at node 0. The speed of 1000 covers the 1 unit between nodes
        // in a single step, so each call moves on to the next target, turning round at 2 and at 0.
        visited.push_back(rig.obstacle->m_CurrentMovementNode);
        rig.obstacle->UpdatePingPong();
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1, 0, 1, 2}));
}

TEST_F(TrackTest, OnceStopsAtTheLastNodeAndStopMovementFreezes) {
    ASSERT_TRUE(bootTrack());
    ObstacleRig rig;
    rig.def = path(PathWrapMode::Once, {engine::Vec3(0), engine::Vec3(0, 0, 1)}, 1000);
    rig.make(boxObstacleTemplate());
    for (int i = 0; i < 5; ++i)
        rig.obstacle->OnUpdate();
    // Exact equality is meant: one step at this speed is far longer than the path, so the position
    // must be held at the last node and not run past it.
    EXPECT_EQ(rig.obstacle->m_AnimationPosition, engine::Vec3(0, 0, 1));
    ObstacleRig frozen;
    frozen.def = path(PathWrapMode::Loop, {engine::Vec3(0), engine::Vec3(0, 0, 5)}, 1);
    frozen.make(boxObstacleTemplate());
    // A Loop path would move on its first update, so a position still at the first node shows that
    // the stop took effect.
    frozen.obstacle->StopMovement();
    frozen.obstacle->OnUpdate();
    EXPECT_EQ(frozen.obstacle->m_AnimationPosition, engine::Vec3(0));
}

TEST_F(TrackTest, CollisionProbeFindsOnlyDefaultLayerBoxes) {
    ASSERT_TRUE(bootTrack());
    for (int layer : {0, 17}) {
        ObstacleRig rig;
        rig.def = path(PathWrapMode::Once, {engine::Vec3(0)}, 0);
        rig.make(boxObstacleTemplate(layer, layer ? "Ramp" : "Box"));
        // No update has run on this obstacle, so the test switches the mesh on itself before
        // probing.
        rig.obstacle->ObjectMesh->object()->setActive(true);
        // The box is 1 high and centred at 0.5, so this point is its middle. A shift of 3 to the
        // side is well past its half width of 0.5.
        const engine::Vec3 inside = rig.cell.CellPosition + engine::Vec3(0, 0.5f, 0);
        engine::Transform* hit = rig.obstacle->CheckIfCollides(inside);
        EXPECT_EQ(hit != nullptr, layer == 0) << layer;
        EXPECT_FALSE(rig.obstacle->CheckIfCollides(inside + engine::Vec3(3, 0, 0)));
        // Both rounds probe the same place, so the first box must be gone before the second round
        // expects no hit.
        rig.obstacle->Release();
    }
    // Nothing overlaps far off the track: no obstacle is asked.
    EXPECT_FALSE(run().CheckIfCollides(engine::Vec3(500, 500, 500)));
}

TEST_F(TrackTest, BadWrapModeLogsOnceAndTheFrameGoesOn) {
    ASSERT_TRUE(bootTrack());
    auto t = tile(enCellType::Run);
    t->Obstacles = {path(PathWrapMode::ClampForever, {engine::Vec3(0), engine::Vec3(0, 0, 3)}, 1)};
    handChain({t, tile(enCellType::Run), tile(enCellType::Run)});
    // handChain marks the obstacles as already built. The flags are cleared for the whole chain
    // first, and the tiles are then dressed through the controller as in a run.
    for (auto& c : run().m_cells)
        c->HasInitializedObstacles = false;
    for (auto& c : run().m_cells)
        run().InitializeTileObstacles(c);
    // Cell 0 is the start cell that handChain adds without a tile, so the tile with the bad path
    // stands at index 1.
    ASSERT_EQ(run().m_cells[1]->m_ObstacleList.size(), 1u);
    TempData::GameState = GameState::Playing;
    TempData::PlayerCurrentCell = run().m_cells[1];
    TempData::PlayerTimer = 0.45f;
    engine::LogCapture log;
    const float rot = GameCoinManager::GetInstance()->rot;
    harness->step(60);
    EXPECT_EQ(logCount(log, "Wrap mode not set correctly"), 1);
    // The coin rotation moves on only if updates still run after the obstacle's failed step, so
    // one bad obstacle does not stop the rest of the frame.
    EXPECT_GT(GameCoinManager::GetInstance()->rot, rot);
    // The player began at index 1, so index 0 means that the cell behind was dropped.
    EXPECT_EQ(run().PlayerCellIndex(), 0) << "the chain still advanced";
}
