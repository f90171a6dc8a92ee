// The coin pool and the coin formations: lending and taking back, the spin offsets, coin-arc counts and
// layout, and the coin ring.
#include "track_run_support.h"

#include "track/run/coin_formations.h"

using namespace track_test;

TEST_F(TrackTest, CoinReturnedTwiceIsLoggedAndNeverLentTwice) {
    ASSERT_TRUE(bootTrack());
    GameCoinManager& pool = *GameCoinManager::GetInstance();
    Coin* c = pool.SpawnCoin(engine::Vec3(0, 1, 5));
    ASSERT_TRUE(c);
    pool.DestroyCoin(c, CoinDestroyReason::RECYCLING_TILE);
    // Taken after the first, proper return, so any later change in the counts comes from the
    // second one.
    const size_t ready = pool.InactiveCoins.size(), lent = pool.Coins.size();
    engine::LogCapture log;
    pool.DestroyCoin(c, CoinDestroyReason::RECYCLING_TILE);
    EXPECT_EQ(logCount(log, "Inactive coins already has this coin!"), 1);
    EXPECT_EQ(pool.InactiveCoins.size(), ready);
    EXPECT_EQ(pool.Coins.size(), lent);
    // Lending the whole ready list hands out each coin once.
    std::set<Coin*> lentOut;
    // Read before the loop, because each spawn shortens the ready list and a live size would end
    // the loop half way.
    const size_t all = pool.InactiveCoins.size();
    for (size_t i = 0; i < all; ++i)
        EXPECT_TRUE(lentOut.insert(pool.SpawnCoin(engine::Vec3(0))).second);
    // The coin was first lent at (0, 1, 5), so finding it at the origin proves it was lent again.
    // The set above proves that it happened only once.
    EXPECT_EQ(c->Position, engine::Vec3(0)) << "the twice-returned coin was lent once, like any other";
}

TEST_F(TrackTest, PoolGrowsByOneAndOffsetsEachLentCoin) {
    ASSERT_TRUE(bootTrack());
    GameCoinManager& pool = *GameCoinManager::GetInstance();
    const size_t total = pool.TotalCoins();
    // With the ready list empty, the next spawn has no coin to lend and has to make one.
    while (!pool.InactiveCoins.empty())
        pool.SpawnCoin(engine::Vec3(0));
    const size_t lent = pool.Coins.size();
    Coin* extra = pool.SpawnCoin(engine::Vec3(0));
    ASSERT_TRUE(extra);
    EXPECT_EQ(pool.TotalCoins(), total + 1);
    // Each coin is turned 20 degrees per coin lent before it, so with 3 lent the next stands at 60
    // degrees, and the 18 steps of a full turn repeat after that.
    const engine::Quat expected = engine::quatAngleAxis(20.0f * static_cast<float>(lent), engine::VEC3_UP);
    EXPECT_LT(engine::quatAngle(extra->rotationOffsetQuaternion, expected), 0.01f);
    EXPECT_EQ(pool.SpawnSpecialCoin(engine::Vec3(0))->MonetaryValue, 1);
}

TEST_F(TrackTest, RidingCoinFollowsItsObjectOnNearbyCells) {
    ASSERT_TRUE(bootTrack());
    handChain({tile(enCellType::Run), tile(enCellType::Run), tile(enCellType::Run)});
    GameCoinManager& pool = *GameCoinManager::GetInstance();
    engine::GameObject* carrier = engine::GameObject::create("Carrier");
    Coin* near = pool.SpawnCoin(engine::Vec3(0, 1, 0), carrier);
    Coin* far = pool.SpawnCoin(engine::Vec3(0, 1, 0), carrier);
    run().m_cells[0]->m_Coins.emplace_back(near);
    run().m_cells[3]->m_Coins.emplace_back(far); // two cells ahead of the player's next cell
    // A riding coin keeps its spawn position as an offset from its object: (0, 1, 0) plus (1, 0,
    // 7) gives the (1, 1, 7) expected below.
    carrier->transform()->setPosition(engine::Vec3(1, 0, 7));
    // Remembered because a coin on a distant cell is skipped altogether, neither moved nor spun.
    const engine::Quat farTurn = far->transform()->rotation();
    pool.OnUpdate();
    EXPECT_EQ(near->Position, engine::Vec3(1, 1, 7));
    EXPECT_EQ(near->transform()->position(), engine::Vec3(1, 1, 7));
    EXPECT_EQ(far->Position, engine::Vec3(0, 1, 0));
    EXPECT_EQ(far->transform()->rotation(), farTurn);
}

TEST_F(TrackTest, CoinArcCounts) {
    struct Case {
        float runSpeed, boost;
        int expected;
    };
    // Results stay between the limits of 6 and 12. The speeds 0.65 and 0.66 lie on either side of
    // the step from 11 to 12, and the last two rows differ only in the boost, which cuts 12 coins
    // to 7.
    for (const Case& c : {Case{0.3f, 1, 6}, Case{0.5f, 1, 9}, Case{0.65f, 1, 11}, Case{0.66f, 1, 12},
                          Case{0.7f, 1, 12}, Case{0.7f, 2, 7}})
        EXPECT_EQ(CoinCurveGenerator::CoinCount(c.runSpeed, c.boost, 6, 12), c.expected)
            << c.runSpeed << " boost " << c.boost;
}

TEST_F(TrackTest, CoinArcLayout) {
    ASSERT_TRUE(bootTrack());
    GameCoinManager& pool = *GameCoinManager::GetInstance();
    struct Case {
        const char* name;
        CoinCurveGenerator::JumpType type;
        bool fromCenter;
        int coins;
        engine::Vec3 first, last;
    };
    using J = CoinCurveGenerator::JumpType;
    const engine::Vec3 anchor(0, 0.5f, 10);
    // A spring arc of length 10 spans 25 units and runs from t 0.2 to 0.8.
    auto springAt = [](float t) {
        const float u = 1 - t;
        const float h = 5.3f;
        // A cubic curve whose two middle control points are raised by h. At t 0.2 the height is
        // 0.5 + 2.035 + 0.509 = 3.044, and z is 10 + 25 * 0.198, about 14.95.
        const float y = 0.5f + 3 * u * u * t * h + 3 * u * t * t * h;
        const float z = 10 + 25 * (3 * u * u * t * 0.33f + 3 * u * t * t * 0.66f + t * t * t);
        return engine::Vec3(0, y, z);
    };
    // With a length of 10, a standard arc runs from the anchor at z 10 to z 20. Starting from the
    // centre puts half the length on either side, from z 5 to z 15. A single coin stays on the
    // anchor.
    const Case cases[] = {
        {"standard", J::STANDARD, false, 5, anchor, engine::Vec3(0, 0.5f, 20)},
        {"from the centre", J::STANDARD, true, 5, engine::Vec3(0, 0.5f, 5), engine::Vec3(0, 0.5f, 15)},
        {"spring", J::SPRING, false, 5, springAt(0.2f), springAt(0.8f)},
        {"single coin", J::STANDARD, false, 1, anchor, anchor},
    };
    TempData::PlayerRunSpeed = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stCell cell(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
        // The same number is passed as minimum and maximum, which fixes the coin count whatever
        // the run speed.
        CoinCurveGenerator::GenerateCurve(anchor, 10, cell, pool, c.coins, c.coins, c.type, c.fromCenter, 1);
        ASSERT_EQ(cell.m_Coins.size(), static_cast<size_t>(c.coins));
        EXPECT_LT(glm::length(cell.m_Coins.front()->Position - c.first), 1e-4f);
        EXPECT_LT(glm::length(cell.m_Coins.back()->Position - c.last), 1e-4f);
        EXPECT_TRUE(cell.m_Coins.front()->FromCurve);
        // Gives the coins back to the pool before the local cell goes out of scope, so the next
        // case does not inherit them as lent.
        cell.Release();
    }
    TempData::CoinSprintEnabled = true;
    stCell sprint(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
    // Limits of 6 and 12 would normally give coins; a running coin sprint suppresses the arc
    // entirely.
    CoinCurveGenerator::GenerateCurve(anchor, 10, sprint, pool, 6, 12, J::STANDARD, false, 1);
    EXPECT_TRUE(sprint.m_Coins.empty());
}

TEST_F(TrackTest, CoinRingOpensTurnsAndCollapses) {
    ASSERT_TRUE(bootTrack());
    GameCoinManager& pool = *GameCoinManager::GetInstance();
    stCell cell(engine::Vec3(0), enCellDir::North, enCellType::Run, nullptr);
    auto ring = std::make_shared<CoinCircleGenerator>();
    const engine::Vec3 centre(0, 1, 30);
    ring->OnStart(cell, pool, 5, centre);
    // The cell has to know the ring, because releasing the cell is what shuts the ring down at the
    // end.
    cell.m_CoinCircles.push_back(ring);
    // A ring of 5 puts 6 coins into the cell, so the number asked for is not the whole count.
    ASSERT_EQ(cell.m_Coins.size(), 6u);
    // Enough updates for the opening movement to settle at its full radius of 0.5.
    for (int i = 0; i < 600; ++i)
        ring->OnUpdate();
    EXPECT_NEAR(ring->currentMoveAmount, 0.5f, 1e-3f);
    // Ring coins stand 72 degrees apart on the radius, around the holder.
    for (size_t i = 0; i < ring->coins.size(); ++i) {
        const engine::Vec3 local = ring->coins[i]->transform()->localPosition();
        // The factor turns degrees into radians. Coin 1 at 72 degrees and radius 0.5 stands near
        // (0.155, 0.476). Local positions are used so that the turning of the holder does not
        // affect the result.
        const float a = 72.0f * static_cast<float>(i) * 0.017453292f;
        EXPECT_NEAR(local.x, ring->currentMoveAmount * std::cos(a), 1e-4f);
        EXPECT_NEAR(local.y, ring->currentMoveAmount * std::sin(a), 1e-4f);
        EXPECT_NEAR(glm::length(ring->coins[i]->Position - centre), ring->currentMoveAmount, 1e-3f);
    }
    ring->CollectAllCoins(pool);
    // A marker value: a second collection that did any work would set the speed again and
    // overwrite it.
    ring->ringSpeed = 99;
    ring->CollectAllCoins(pool);
    EXPECT_EQ(ring->ringSpeed, 99) << "a second collection changes nothing";
    cell.Release();
    EXPECT_FALSE(ring->active);
    // An inactive ring reports a position far above the track instead of its last centre.
    EXPECT_EQ(ring->GetRingPos(), engine::Vec3(0, 1000, 0));
    EXPECT_TRUE(pool.SpecialCoins.empty());
}
