// The Android native manager made by the access point: kept across scene loads, "has rated" from the save
// store, and a reminder handed to the plugin only when it is more than a minute ahead.
#include "platform_fixture.h"

#include "platform/native_manager.h"

#include "foundation/save_data.h"

#include "engine/core/clock.h"
#include "engine/core/game_object.h"

namespace {

class NativeManagerTest : public PlatformTest {};

TEST_F(NativeManagerTest, MadeOnceAndKnowsWhetherThePlayerRated) {
    SaveData::SetAskedToRate(1);
    PluginInterface::NativeManager* native = PluginInterface::NativeInstance();
    EXPECT_EQ(native, PluginInterface::NativeInstance());
    EXPECT_EQ(native->gameObject()->name(), "ZXNativeManager");
    EXPECT_NE(dynamic_cast<PluginInterface::NativeManagerAndroid*>(native), nullptr);
    EXPECT_TRUE(native->hasRated);
    EXPECT_TRUE(m_log.contains("ZX game services awake"));
}

TEST_F(NativeManagerTest, RemindersOnlyMoreThanAMinuteAhead) {
    PluginInterface::NativeManager* native = PluginInterface::NativeInstance();
    const engine::DateTime now = engine::Clock::now();
    bridge().clear();
    native->SetNotification(7, now.addSeconds(60), "Title", "Text");
    EXPECT_TRUE(bridge().calls().empty());
    native->SetNotification(7, now.addSeconds(61), "Title", "Text");
    ASSERT_EQ(bridge().calls().size(), 1u);
    const auto& call = bridge().calls()[0];
    EXPECT_EQ(call.method, "startNotification");
    ASSERT_EQ(call.args.size(), 4u);
    EXPECT_EQ(std::get<int64_t>(call.args[0]), 7);
    EXPECT_EQ(std::get<std::string>(call.args[1]), std::to_string(now.addSeconds(61).toEpochSeconds()));
    EXPECT_EQ(std::get<std::string>(call.args[2]), "Title");

    native->OpenStoreToApp("com.example.other");
    ASSERT_EQ(bridge().calls().size(), 2u);
    EXPECT_EQ(bridge().calls()[1].method, "openStoreToApp");
}

} // namespace
