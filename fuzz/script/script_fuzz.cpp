// Scripts as a developer or a bug report may hand them over: any bytes through the parser with the
// engine's own commands, whose checks read seconds, frames, key names and regular expressions.
#include "engine/core/log.h"
#include "engine/script/script.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::setConsoleEnabled(false);
        engine::ScriptCommands::addBuiltins();
        return true;
    }();
    (void)ready;
    const engine::ScriptParseResult result =
        engine::parseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
    // A refused script keeps no lines and names the file and line; a parsed one only known commands.
    if (!result && (!result.lines.empty() || result.error.rfind("fuzz.script:", 0) != 0)) std::abort();
    for (const engine::ScriptLine& line : result.lines)
        if (!engine::ScriptCommands::find(line.command)) std::abort();
    return 0;
}
