#include "app/command_line.h"
#include "app/game_host.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tibbet-run: %s\n\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    app::GameHost host(*parsed.options);
    return host.run();
}
