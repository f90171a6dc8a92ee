// The order of the game's folders, and the check that every #include, every module dependency and every
// forward declaration keeps to it. A folder includes only engine headers and folders below it; folders of one
// rank (the upper peers) do not include each other: where two must talk, the lower one owns a small interface
// and the other installs it (engine/core/slot.h).
//
//   rank  folder
//   0     engine/
//   1     foundation/
//   2     progression/            the rules (missions, rank, reward tables)
//   3     track/level/
//   4     player/sound/
//   5     track/scenery/          props, breakables, cars, pedestrians (they read a cell through SceneryCell)
//   6     track/camera/           the cameras, their moves and the clouds
//   7     track/                  the run: run/ and anything else under track/
//   8     player/                 the runner
//   9     menus/                  the menu framework and the in-run HUD
//   10    progression_ui/, platform/, editor/   (peers; progression_ui/ holds progression's screens)
//   11    app/                    the composition root: main(), scene builders, statics registration
//
// The rules go by folder name, so folders that do not exist yet are ranked the moment they appear.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layers {

struct Layer {
    int rank;
    std::string name; // the folder that ranks it ("track/level", "menus")
};

// The layer of a path relative to the source root; none for paths outside the game (tests, tools, system).
inline std::optional<Layer> layerOf(std::string_view path) {
    struct Rule {
        std::string_view prefix;
        int rank;
    };
    // The first matching prefix wins, so subfolders come before their parents.
    static constexpr Rule rules[] = {
        {"engine/", 0},      {"foundation/", 1},   {"progression_ui/", 10}, {"progression/", 2},
        {"track/level/", 3}, {"player/sound/", 4}, {"track/scenery/", 5},   {"track/camera/", 6},
        {"track/", 7},       {"player/", 8},       {"menus/", 9},           {"platform/", 10},
        {"editor/", 10},     {"app/", 11},
    };
    for (const Rule& r : rules)
        if (path.substr(0, r.prefix.size()) == r.prefix)
            return Layer{r.rank, std::string(r.prefix.substr(0, r.prefix.size() - 1))};
    return std::nullopt;
}

// Whether a file of layer `from` may include (or a module of it depend on) one of layer `to`.
inline bool allowed(const Layer& from, const Layer& to) {
    if (to.rank < from.rank) return true;
    return to.rank == from.rank && to.name == from.name;
}

struct Violation {
    std::string file; // relative to the root
    int line;
    std::string what;
};

// Every quoted #include of the ranked folders under root that breaks the order. An include is resolved
// from the root first, then from the including file's folder.
inline std::vector<Violation> includeViolations(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<Violation> out;
    for (const char* top : {"engine", "foundation", "progression", "progression_ui", "track", "player",
                            "menus", "platform", "editor", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".c"))
                continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            const auto from = layerOf(file);
            if (!from) continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int lineNo = 1; std::getline(in, text); ++lineNo) {
                size_t i = text.find_first_not_of(" \t");
                if (i == std::string::npos || text[i] != '#') continue;
                i = text.find_first_not_of(" \t", i + 1);
                if (i == std::string::npos || text.compare(i, 7, "include") != 0) continue;
                const size_t open = text.find('"', i + 7);
                const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
                if (close == std::string::npos) continue;
                std::string target = text.substr(open + 1, close - open - 1);
                if (!fs::exists(root / target)) {
                    const fs::path local = entry.path().parent_path() / target;
                    if (!fs::exists(local)) continue;
                    target = local.lexically_normal().lexically_relative(root).generic_string();
                }
                const auto to = layerOf(target);
                if (to && !allowed(*from, *to))
                    out.push_back({file, lineNo,
                                   "includes " + target + " (" + to->name + ", rank " +
                                       std::to_string(to->rank) + ") from " + from->name + " (rank " +
                                       std::to_string(from->rank) + ")"});
            }
        }
    }
    return out;
}

// The source files of the ranked folders under root, relative to it, each with its layer.
inline std::vector<std::pair<std::string, Layer>> rankedSources(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, Layer>> out;
    for (const char* top : {"engine", "foundation", "progression", "progression_ui", "track", "player",
                            "menus", "platform", "editor", "app"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            if (const auto layer = layerOf(file)) out.emplace_back(file, *layer);
        }
    }
    return out;
}

// A line that declares (`class Name;`) or opens the definition of (`class Name {`, `struct Name final :`,
// or the name alone before a brace on the next line) a class, after any template head. Empty for anything
// else (`struct Name value;`, `class Outer::Inner {`).
struct ClassLine {
    std::string name;
    bool declarationOnly = false;
};
inline std::optional<ClassLine> classLine(std::string_view text) {
    auto skipSpace = [&](size_t i) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        return i;
    };
    size_t i = skipSpace(0);
    if (text.compare(i, 9, "template ") == 0 || text.compare(i, 9, "template<") == 0) {
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == '<') ++depth;
            if (text[i] == '>' && --depth == 0) break;
        }
        if (i == text.size()) return std::nullopt;
        i = skipSpace(i + 1);
    }
    for (std::string_view key : {"class ", "struct "}) {
        if (text.compare(i, key.size(), key) != 0) continue;
        i = skipSpace(i + key.size());
        const size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        if (i == start) return std::nullopt;
        ClassLine line{std::string(text.substr(start, i - start))};
        i = skipSpace(i);
        if (text.compare(i, 5, "final") == 0) i = skipSpace(i + 5);
        if (text.compare(i, 2, "::") == 0) return std::nullopt;
        if (i < text.size() && text[i] == ';') {
            line.declarationOnly = true;
            return line;
        }
        if (i == text.size() || text[i] == '{' || text[i] == ':' || text.compare(i, 2, "//") == 0)
            return line;
        return std::nullopt;
    }
    return std::nullopt;
}

// Every `class X;` / `struct X;` in a ranked folder whose X is defined only in folders it may not
// include: the folder would name a type of a layer above it, which the include rules cannot see.
inline std::vector<Violation> forwardDeclarationViolations(const std::filesystem::path& root) {
    struct Declaration {
        std::string file;
        int line;
        Layer layer;
        std::string name;
    };
    std::vector<Declaration> declarations;
    std::map<std::string, std::vector<std::pair<std::string, Layer>>> definitions;
    for (const auto& [file, layer] : rankedSources(root)) {
        std::ifstream in(root / file);
        std::string text;
        for (int lineNo = 1; std::getline(in, text); ++lineNo) {
            const auto line = classLine(text);
            if (!line) continue;
            if (line->declarationOnly)
                declarations.push_back({file, lineNo, layer, line->name});
            else
                definitions[line->name].emplace_back(file, layer);
        }
    }
    std::vector<Violation> out;
    for (const Declaration& d : declarations) {
        const auto found = definitions.find(d.name);
        if (found == definitions.end()) continue; // a library's type, or one defined out of sight
        bool reachable = false;
        for (const auto& [file, layer] : found->second)
            reachable = reachable || allowed(d.layer, layer);
        if (reachable) continue;
        const auto& [file, layer] = found->second.front();
        out.push_back({d.file, d.line,
                       "declares " + d.name + ", defined in " + file + " (" + layer.name + ", rank " +
                           std::to_string(layer.rank) + ") above " + d.layer.name + " (rank " +
                           std::to_string(d.layer.rank) + ")"});
    }
    return out;
}

// Every game module (tibbet_module(NAME GAME DEPS ...)) that depends on a game module its folder may not
// include, so a cycle between modules cannot link.
inline std::vector<Violation> moduleViolations(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    struct Module {
        std::string name, file;
        Layer layer;
        std::vector<std::string> deps;
    };
    std::vector<Module> modules;
    for (const char* top : {"foundation", "progression", "track", "player", "menus", "platform", "editor"}) {
        if (!fs::is_directory(root / top)) continue;
        std::vector<fs::path> lists;
        if (fs::exists(root / top / "CMakeLists.txt")) lists.push_back(root / top / "CMakeLists.txt");
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt" &&
                entry.path().parent_path() != root / top)
                lists.push_back(entry.path());
        for (const auto& list : lists) {
            std::ifstream in(list);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string folder = list.parent_path().lexically_relative(root).generic_string() + "/";
            const auto layer = layerOf(folder);
            if (!layer) continue;
            for (size_t at = text.find("tibbet_module("); at != std::string::npos;
                 at = text.find("tibbet_module(", at + 1)) {
                const size_t end = text.find(')', at);
                std::istringstream words(text.substr(at + 14, end - at - 14));
                Module m{{}, list.lexically_relative(root).generic_string(), *layer, {}};
                words >> m.name;
                std::string w;
                bool inDeps = false;
                while (words >> w) {
                    if (w == "DEPS")
                        inDeps = true;
                    else if (inDeps && w.rfind("game_", 0) == 0)
                        m.deps.push_back(w);
                }
                modules.push_back(std::move(m));
            }
        }
    }
    std::vector<Violation> out;
    for (const Module& m : modules)
        for (const std::string& dep : m.deps)
            for (const Module& d : modules)
                if (d.name == dep && !allowed(m.layer, d.layer))
                    out.push_back({m.file, 0,
                                   m.name + " depends on " + d.name + " (" + d.layer.name + ", rank " +
                                       std::to_string(d.layer.rank) + ")"});
    return out;
}

} // namespace layers
