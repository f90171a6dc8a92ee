// Outside text made safe to echo on a terminal: a script line, a key from a settings file. Control
// characters (ESC among them, which would start an escape sequence) become visible escapes, so what the
// player sees is what the file holds and nothing of it acts on the terminal.
//
//     engine::printable("a\x1b[2Jb") == "a\\x1b[2Jb"
#pragma once

#include <string>
#include <string_view>

namespace engine {

// \t, \n and \r as themselves escaped ("\\t"), other C0 controls and DEL as \xNN, C1 controls (U+0080 to
// U+009F) as \u00NN, bytes that are not UTF-8 as \xNN; everything else unchanged.
std::string printable(std::string_view text);

} // namespace engine
