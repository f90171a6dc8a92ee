#include "app/command_line.h"
#include "app/game_host.h"
#include "engine/core/scene.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tibbet-run: %s\n\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        // The scenes are listed from the registry, so the text cannot name one that does not exist.
        app::registerScenes(*parsed.options);
        std::fputs(app::usage(engine::SceneManager::sceneNames()).c_str(), stdout);
        return 0;
    }
    app::GameHost host(*parsed.options);
    return host.run();
}
