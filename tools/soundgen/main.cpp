// tibbet-soundgen [resources dir]: writes every game sound as a 16-bit mono WAV under the given resources
// folder (default "resources"), one line per file.
#include "tools/soundgen/catalogue.h"
#include "tools/soundgen/wav_file.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Handles one clip at a time: make its folder, render, encode, write. The first failure ends the
// run with exit code 1, and files written before it stay on disk.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path("resources");
    size_t total = 0;
    for (const soundgen::ClipRecipe& recipe : soundgen::clipCatalogue()) {
        // The recipe path has no extension and may name subfolders, so the parent folder is
        // ensured for each clip; one that already exists is not an error.
        const fs::path file = root / (recipe.path + ".wav");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            std::fprintf(stderr, "tibbet-soundgen: cannot create %s: %s\n", file.parent_path().c_str(),
                         ec.message().c_str());
            return 1;
        }
        const soundgen::Signal s = soundgen::renderClip(recipe);
        const auto bytes = soundgen::encodeWav(s);
        std::string error;
        if (!soundgen::writeFile(file.string(), bytes, error)) {
            std::fprintf(stderr, "tibbet-soundgen: %s\n", error.c_str());
            return 1;
        }
        total += bytes.size();
        // The frame count passed through timeOf gives the duration: 22050 frames print as 1.000 s
        // and 44144 bytes, header included.
        std::printf("%-32s %7.3f s %8zu bytes\n", (recipe.path + ".wav").c_str(), soundgen::timeOf(s.size()),
                    bytes.size());
    }
    std::printf("total %zu bytes\n", total);
    return 0;
}
