// Leaving the game (focus lost, sent to the background) stores the coins earned outside a run with the
// rest of the save, even though a gain only reaches the store when it is saved.
#include "app/command_line.h"
#include "app/game_host.h"

#include "foundation/save_data.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(LeavingSave, FocusLossAndPauseStoreTheCoins) {
    auto dir = std::filesystem::temp_directory_path() / ("tibbet-leaving-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.seed = 7;
    o.seedGiven = true;
    o.dataDir = (dir / "data").string();
    o.settingsFile = (dir / "no-settings.json").string();
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.startUp());
        host.engine().stepFrames(5);
        for (const bool focusLoss : {true, false}) {
            SCOPED_TRACE(focusLoss ? "focus lost" : "paused");
            const int stored = engine::Prefs::getInt("Coins", 0);
            SaveData::SetCoins(SaveData::Coins() + 25); // a gain waits in the cache
            ASSERT_EQ(engine::Prefs::getInt("Coins", 0), stored);
            if (focusLoss)
                host.engine().postFocusChanged(false);
            else
                host.engine().postPauseChanged(true);
            host.engine().stepFrames(1);
            EXPECT_EQ(engine::Prefs::getInt("Coins", 0), stored + 25);
            // Out of play, the save's journal went back into the store.
            std::error_code ec;
            EXPECT_EQ(std::filesystem::file_size(dir / "data" / "prefs.db-wal", ec), 0u) << ec.message();
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
