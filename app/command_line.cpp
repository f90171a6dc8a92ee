/*
 * Turns the argument list into an Options value or an error text, without touching files or the
 * engine. parseCommandLine walks the arguments once, left to right, filling a local Options that
 * starts from the header's defaults; a repeated option overwrites its earlier value. The two
 * number helpers accept a string only when all of it is a number, and each option then applies its
 * own range. main prints the error with the usage text and exits with 2.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

// from_chars stops at the first character that doesn't fit, so the end pointer must be checked
// too: "12abc" parses as 12 but leaves p at 'a' and is refused. Empty text and numbers too large
// for long long fail through ec.
bool parseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

std::string usage() {
    return "Usage: tibbet-run [options]\n"
           "  --headless          run without a window or sound (fixed frame time)\n"
           "  --offscreen         render real frames without a display (SDL offscreen driver)\n"
           "  --windowed          play in a window (the default)\n"
           "  --fullscreen        play full screen\n"
           "  --size WxH          window size in pixels (default 640x1136)\n"
           "  --frames N          stop after N frames\n"
           "  --dt S              fixed frame time in seconds\n"
           "  --seed N            seed of the random generator\n"
           "  --scene NAME        first scene (boot, main, Editor)\n"
           "  --data-dir DIR      saves and logs here instead of $XDG_DATA_HOME/tibbet-run\n"
           "  --resources DIR     packaged resources folder\n"
           "  --screenshot PATH   write the last frame as PNG when the run ends\n"
           "  --settings FILE     read the settings from FILE instead of ~/.config/tibbet-run/settings.json\n"
           "  --script FILE       play a script of clicks, keys and expectations (exit 3 when one fails)\n"
           "  --play              start a run at once\n"
           "  --developer         developer shortcuts in the game scene\n"
           "  --help              this text\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    // Drops the half-filled Options, so a caller never sees settings from a refused command line.
    auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it and it isn't read as an
        // option. Returns false when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--play") {
            o.play = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a wrong option later in the line still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            size_t x = v.find('x');
            long long w = 0, h = 0;
            // For "800x600" x is 3, giving "800" and "600". The npos test must come first, as the
            // substr calls rely on a real position. A second 'x' stays in the height text and
            // fails there. The limits are checked on long long, before the casts to int.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WxH, each from 64 to 8192");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames") {
            long long n = 0;
            // 0 is accepted and runs no frame at all. Negative counts are refused, so -1, which
            // means no limit, comes only from the default.
            if (!value(v) || !parseInt(v, n) || n < 0 || n > 100000000) return fail("--frames needs a count");
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            float dt = 0;
            // Written as !(dt > 0) because from_chars also reads "nan", which compares false with
            // everything; dt <= 0 would let it through.
            if (!value(v) || !parseFloat(v, dt) || !(dt > 0.0f) || dt > 1.0f)
                return fail("--dt needs seconds above 0 and at most 1");
            o.dt = dt;
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v) || !parseInt(v, n) || n < 0) return fail("--seed needs a whole number");
            o.seed = static_cast<uint64_t>(n);
            // Lets startUp tell an explicit seed of 0 from no seed, for which it takes the clock.
            o.seedGiven = true;
        } else if (a == "--scene") {
            // Empty text is refused because an empty scene means the option wasn't given. Whether
            // the scene exists is checked later, in startUp.
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a name");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--resources") {
            if (!value(o.resourcesDir) || o.resourcesDir.empty()) return fail("--resources needs a folder");
        } else if (a == "--settings") {
            if (!value(o.settingsFile) || o.settingsFile.empty()) return fail("--settings needs a file");
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a path");
        } else {
            return fail("unknown option: " + a);
        }
    }
    // Checked after the loop, so the order of the two flags doesn't matter.
    if (o.headless && o.offscreen) return fail("--headless and --offscreen exclude each other");
    return ParseResult{o, {}};
}

} // namespace app
