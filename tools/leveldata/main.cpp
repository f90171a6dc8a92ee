// tibbet-leveldata [folder]: writes ServerData_tiles.json and ServerData_segments.json (default: the
// source tree's resources/JSON/LevelData).
#include "tools/leveldata/packaged_levels.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Builds the packaged levels in memory and writes them as two text files into one folder,
// reporting the counts, or an error and exit code 1 if either write fails.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : std::string(TIBBET_LEVELDATA_DIR);
    PackagedLevels levels = BuildPackagedLevels();
    // The second file is not tried when the first fails. If only the second fails, the new
    // segments file stays in place.
    if (!writeFile(folder + "/ServerData_segments.json", levels.segmentText()) ||
        !writeFile(folder + "/ServerData_tiles.json", levels.tileText())) {
        std::fprintf(stderr, "tibbet-leveldata: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%zu tiles, %zu segments written to %s\n", levels.tiles.size(), levels.segments.size(),
                folder.c_str());
    return 0;
}
