// The wallet is the one writer of the balances: no game source outside progression/wallet.cpp (and the
// store itself) calls SaveData::SetCoins or SaveData::SetGems, so every spend and grant is saved with what
// it bought and reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Reads the game's sources as plain text and runs none of them. It walks the listed folders,
// collects the lines that name a balance setter as path and line number, and fails once at the end
// with the whole list, so a single run shows all the places to change. The three exempt files are
// matched by their path relative to the source root, so moving one of them means editing the list
// here.
TEST(WalletOnly, NothingButTheWalletWritesTheBalances) {
    const fs::path top = TIBBET_SOURCE_DIR;
    const std::vector<std::string> allowed = {"progression/wallet.cpp", "foundation/save_data.cpp",
                                              "foundation/save_data.h"};
    std::vector<std::string> writers;
    for (const char* folder : {"engine", "foundation", "progression", "track", "player", "menus",
                               "progression_ui", "platform", "editor", "app", "tools", "bench"}) {
        // The directory iterator throws on a path that does not exist, so an absent folder is
        // passed over first.
        if (!fs::exists(top / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
                continue;
            // The generic form has forward slashes on all platforms, which the comparison with the
            // exempt paths relies on.
            const std::string rel = fs::relative(file, top).generic_string();
            if (std::find(allowed.begin(), allowed.end(), rel) != allowed.end()) continue;
            std::ifstream in(file);
            std::string line;
            // Counts from 1 to agree with an editor's line numbers. A hit is dropped when the
            // first "//" stands before the first "Set": "SetCoins(5); // pay" has them at 13 and 0
            // and is reported, "// SetCoins(5);" is not.
            for (int n = 1; std::getline(in, line); ++n)
                if (line.find("SetCoins(") != std::string::npos || line.find("SetGems(") != std::string::npos)
                    if (line.find("//") == std::string::npos || line.find("//") > line.find("Set"))
                        writers.push_back(rel + ":" + std::to_string(n));
        }
    }
    std::ostringstream list;
    for (const auto& w : writers)
        list << "\n  " << w;
    EXPECT_TRUE(writers.empty())
        << "balances written outside the wallet (use Wallet::Spend, Give or BankRun):" << list.str();
}
