// Replays the level readers' fuzz corpus through the fuzz entry point: every input must come back.
#include "fuzz/leveldata/level_fuzz_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(LevelFuzzCorpus, EveryInputIsHandled) {
    const std::filesystem::path corpus = std::filesystem::path(TIBBET_SOURCE_DIR) / "fuzz/leveldata/corpus";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each input through every target, not only the one its first byte picks.
        for (uint8_t target = 0; target < 8; ++target) {
            if (!bytes.empty()) bytes[0] = static_cast<char>(target);
            EXPECT_EQ(RunLevelFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
                << entry.path();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}
