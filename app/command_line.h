// The tibbet-run command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool offscreen = false;
    bool fullscreen = false;
    int width = 640;
    int height = 1136;
    int frames = -1;  // stop after this many frames; -1 runs until quit
    float dt = -1.0f; // fixed frame time; -1: 1/60 headless, the wall clock in a window
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene; // first scene; empty: the game's own start
    std::string dataDir;
    std::string resourcesDir;
    std::string screenshot;
    std::string settingsFile; // --settings FILE; empty: $XDG_CONFIG_HOME/tibbet-run/settings.json
    std::string script;       // --script FILE: a scripted run
    bool play = false;        // start a run at once (developer)
    bool developer = false;   // developer shortcuts in the game scene
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options; // none when the command line is wrong
    std::string error;
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

} // namespace app
