// The layer order of the game's folders: the source tree keeps it, and the check finds what breaks it.
#include "layer_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Points the checks of layer_rules.h at the real source tree, where nothing beyond a short known
// list may turn up, and at small throwaway trees built with write(), where the exact findings are
// known. A table of paths covers the ranking itself. The findings become one "file:line: what"
// line each through describe(), which gives both the failure message and the text the
// throwaway-tree tests search.
std::string describe(const std::vector<layers::Violation>& list) {
    std::string text;
    for (const auto& v : list)
        text += v.file + ":" + std::to_string(v.line) + ": " + v.what + "\n";
    return text;
}

// The parent folders come first because ofstream does not create them. The temporary stream closes
// at the end of its statement, so the text is written before a check reads it.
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

TEST(Layers, NoFolderNamesATypeOfAFolderAboveIt) {
    // The run-state blackboard holds the runner's cell and the tile queue by their own types
    // (TempData::PlayerCurrentCell, TempData::TileSpawnList), so foundation names those two and nothing
    // else above it.
    const std::vector<std::string> known{"foundation/cell_types.h: declares stCell,",
                                         "foundation/cell_types.h: declares ZXTile,"};
    auto violations = layers::forwardDeclarationViolations(TIBBET_SOURCE_DIR);
    std::erase_if(violations, [&](const layers::Violation& v) {
        // The line number is left out, so a known declaration may move within its file. The comma
        // ending each known entry keeps a longer name that starts with stCell from matching.
        const std::string text = v.file + ": " + v.what;
        for (const std::string& k : known)
            if (text.rfind(k, 0) == 0) return true;
        return false;
    });
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(Layers, ForwardDeclarationsOfHigherTypesAreFoundWithFileAndLine) {
    // The process id keeps simultaneous runs apart; clearing the folder first keeps leftover files
    // from adding findings.
    const fs::path root = fs::temp_directory_path() / ("layers_fwd_" + std::to_string(::getpid()));
    fs::remove_all(root);
    write(root / "engine/low.h", "#pragma once\nclass Low {\n};\n");
    write(root / "track/level/tile.h", "#pragma once\nstruct Tile final {\n};\n");
    // The single colon marks Cell as defined here, while Cell::Part is passed over as a nested
    // name.
    write(root / "track/run/cell.h", "#pragma once\nclass Cell : public Base {};\nclass Cell::Part {};\n");
    // Box counts as defined although its template head and its brace stand on other lines.
    write(root / "menus/box.h", "#pragma once\ntemplate <typename T>\nclass Box\n{\n};\n");
    // A type of a higher folder, plain, in a namespace or as a template: each reported where it stands.
    write(root / "foundation/a.h", "#pragma once\nclass Cell;\nnamespace x {\n  struct Tile;\n}\n"
                                   "class Low;\ntemplate <typename T> class Box;\nstruct Cell cell;\n");
    // Downwards, within a folder, and names defined nowhere in the tree: fine.
    write(root / "track/run/b.h", "#pragma once\nclass Cell;\nstruct Tile;\nclass Low;\nclass SDL_Window;\n");
    write(root / "player/p.h", "#pragma once\nclass Cell;\ntemplate <typename T>\nclass Box;\n");

    const auto found = layers::forwardDeclarationViolations(root);
    const std::string text = describe(found);
    // Three come from foundation/a.h and one from player/p.h; "struct Cell cell;" declares a
    // variable and adds none.
    ASSERT_EQ(found.size(), 4u) << text;
    for (const char* want :
         {"foundation/a.h:2: declares Cell, defined in track/run/cell.h (track, rank 7)",
          "foundation/a.h:4: declares Tile, defined in track/level/tile.h",
          "foundation/a.h:7: declares Box, defined in menus/box.h", "player/p.h:4: declares Box"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    fs::remove_all(root);
}

// Subfolders must win over their parents: track/level/ gives 3, not the 7 of track/. The trackside
// row shows that a prefix matches only with its slash.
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
    // No b.h lies at the root, so it resolves beside up.cpp to track/run/b.h, the same layer.
    write(root / "track/run/up.cpp", "#include \"b.h\"\n#include \"player/p.h\"\n");
    // Menus (9) lies below editor (10), but platform shares rank 10 under another name. The spaces
    // around # must not hide the include.
    write(root / "editor/side.cpp", "#include \"menus/m.h\"\n  #  include \"platform/ads.h\"\n");
    write(root / "foundation/CMakeLists.txt", "tibbet_module(game_foundation GAME DEPS engine_core)\n");
    // The dependency list crosses a line break, which must not end it. Track (7) on player (8) is
    // the one violation; the reverse dependency below is allowed.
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
    // rfind from position 0 tests only the start, leaving the folder and rank that follow
    // unchecked.
    EXPECT_EQ(modules[0].what.rfind("game_track depends on game_player", 0), 0u) << modules[0].what;
    fs::remove_all(root);
}
