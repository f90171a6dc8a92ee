// The layer order of the game's folders: the source tree keeps it, and the check finds what breaks it.
#include "layer_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string describe(const std::vector<layers::Violation>& list) {
    std::string text;
    for (const auto& v : list)
        text += v.file + ":" + std::to_string(v.line) + ": " + v.what + "\n";
    return text;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST(Layers, TheSourceTreeIncludesOnlyDownwards) {
    const auto violations = layers::includeViolations(TIBBET_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layers, GameModulesDependOnlyDownwards) {
    const auto violations = layers::moduleViolations(TIBBET_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layers, FoldersRankByName) {
    struct Case {
        const char* path;
        int rank; // -1: outside the game
    };
    for (Case c :
         {Case{"engine/core/slot.h", 0}, Case{"foundation/temp_data.h", 1}, Case{"progression/mission.h", 2},
          Case{"track/level/level_codec.h", 3}, Case{"player/sound/audio_manager.h", 4},
          Case{"track/scenery/scenery_cell.h", 5}, Case{"track/camera/clouds.h", 6},
          Case{"track/run/cell.h", 7}, Case{"player/game_player.h", 8}, Case{"menus/menu.h", 9},
          Case{"progression_ui/shop.h", 10}, Case{"platform/ads.h", 10}, Case{"editor/re_main.h", 10},
          Case{"app/main_scene.h", 11}, Case{"tests/support/x.h", -1}, Case{"trackside/x.h", -1}}) {
        SCOPED_TRACE(c.path);
        const auto layer = layers::layerOf(c.path);
        EXPECT_EQ(layer ? layer->rank : -1, c.rank);
    }
}

TEST(Layers, UpwardAndPeerIncludesAreFoundWithFileAndLine) {
    const fs::path root = fs::temp_directory_path() / ("layers_" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "track/level/a.h", "#pragma once\n");
    write(root / "track/run/b.h", "#pragma once\n#include \"track/level/a.h\"\n");
    write(root / "player/p.h", "#pragma once\n");
    write(root / "menus/m.h", "#pragma once\n");
    write(root / "platform/ads.h", "#pragma once\n");
    write(root / "editor/e.h", "#pragma once\n");
    // Downwards and within a folder: fine. Up, or sideways between peers: each reported where it stands.
    write(root / "track/level/up.cpp", "#include \"track/level/a.h\"\n\n#include \"track/run/b.h\"\n");
    write(root / "track/run/up.cpp", "#include \"b.h\"\n#include \"player/p.h\"\n");
    write(root / "editor/side.cpp", "#include \"menus/m.h\"\n  #  include \"platform/ads.h\"\n");
    write(root / "foundation/CMakeLists.txt", "tibbet_module(game_foundation GAME DEPS engine_core)\n");
    write(root / "track/CMakeLists.txt",
          "tibbet_module(game_track GAME DEPS game_foundation\n game_player)\n");
    write(root / "player/CMakeLists.txt", "tibbet_module(game_player GAME DEPS game_track)\n");

    const auto includes = layers::includeViolations(root);
    ASSERT_EQ(includes.size(), 3u) << describe(includes);
    std::string text = describe(includes);
    EXPECT_NE(text.find("track/level/up.cpp:3: includes track/run/b.h"), std::string::npos) << text;
    EXPECT_NE(text.find("track/run/up.cpp:2: includes player/p.h"), std::string::npos) << text;
    EXPECT_NE(text.find("editor/side.cpp:2: includes platform/ads.h"), std::string::npos) << text;

    const auto modules = layers::moduleViolations(root);
    ASSERT_EQ(modules.size(), 1u) << describe(modules);
    EXPECT_EQ(modules[0].what.rfind("game_track depends on game_player", 0), 0u) << modules[0].what;
    fs::remove_all(root);
}
