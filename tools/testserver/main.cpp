// tibbet-testserver: the local test server as a program, for manual runs and child-process tests.
//
//   tibbet-testserver --records DIR [--fixtures DIR] [--token T] [--port N] [--house-ad-base /houseads]
//                     [--country GB] [--fault PATH=FAULT]...
//
// The level server's token comes from --token or TIBBET_LEVEL_SERVER_TOKEN. On start it prints
// "listening on http://127.0.0.1:<port>" and serves until SIGINT or SIGTERM.
#include "tools/testserver/test_server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// A signal handler may portably do little more than set a flag of this type, so the shutdown
// itself is left to the loop in main.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Returns 2, which main passes on as the exit code, for --help as well as for bad arguments.
int usage() {
    std::fprintf(stderr, "usage: tibbet-testserver --records DIR [--fixtures DIR] [--token T] [--port N]\n"
                         "       [--house-ad-base PATH] [--country CC] [--fault PATH=FAULT]...\n"
                         "FAULT: delay:MS status:CODE malformed truncated reset oversized[:BYTES] hostile\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    testserver::Config config;
    // Read before the arguments so that --token overrides it.
    if (const char* token = std::getenv("TIBBET_LEVEL_SERVER_TOKEN")) config.token = token;
    std::vector<std::pair<std::string, testserver::Fault>> faults;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") return usage();
        // Help is the one option without a value; any other needs one, so an option at the end of
        // the line leads to the usage text.
        if (!hasValue) return usage();
        const std::string value = argv[++i];
        if (arg == "--records") {
            config.recordsDir = value;
        } else if (arg == "--fixtures") {
            config.fixturesDir = value;
        } else if (arg == "--token") {
            config.token = value;
        } else if (arg == "--port") {
            config.port = std::atoi(value.c_str());
            if (config.port < 0 || config.port > 65535) return usage();
        } else if (arg == "--house-ad-base") {
            config.houseAdBase = value;
        } else if (arg == "--country") {
            config.country = value;
        } else if (arg == "--fault") {
            // Splits at the first equals sign: "/ads=delay:2000" sets a 2000 ms delay on "/ads".
            // The path itself therefore cannot contain one.
            const std::size_t eq = value.find('=');
            testserver::Fault fault;
            if (eq == std::string::npos || !testserver::parseFault(value.substr(eq + 1), fault))
                return usage();
            // Held back because the server is built only after the whole command line has been
            // accepted.
            faults.emplace_back(value.substr(0, eq), fault);
        } else {
            return usage();
        }
    }
    if (config.token.empty())
        std::fprintf(stderr, "tibbet-testserver: no level-server token given; level requests are refused\n");

    testserver::TestServer server(config);
    // Set before start, so the very first request already meets its fault.
    for (auto& [path, fault] : faults)
        server.setFault(path, fault);
    if (!server.start()) return 1;

    // Installed before the listening line is printed, so a parent process that waits for that line
    // can send a signal at once and still get an orderly stop.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("listening on %s\n", server.baseUrl().c_str());
    std::printf("records in %s\n", server.config().recordsDir.c_str());
    // Output to a pipe is normally buffered in blocks; without the flush a waiting parent would
    // not see the address.
    std::fflush(stdout);
    // Polling means a stop request is noticed within about 50 ms.
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.stop();
    return 0;
}
