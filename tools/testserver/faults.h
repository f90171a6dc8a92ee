// Fault switches of the local test server: what a path does instead of (or on top of) its normal answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testserver {

struct Fault {
    enum class Kind {
        None,
        Delay,     // wait delayMs, then answer normally
        Status,    // answer with status and a short body
        Malformed, // a body that is neither JSON nor XML
        Truncated, // the normal body cut in half, sent with a matching length
        Reset,     // headers, then the connection closes before the body
        Oversized, // a body of `bytes` bytes, sent without a length
        Hostile,   // the normal document with hostile names (ids with "../", addresses of other schemes)
    };
    Kind kind = Kind::None;
    int delayMs = 0;
    int status = 500;
    std::size_t bytes = 17u * 1024u * 1024u;
};

// "delay:2000", "status:503", "malformed", "truncated", "reset", "oversized[:bytes]", "hostile", "none".
bool parseFault(std::string_view text, Fault& out);
std::string faultName(const Fault& fault);

} // namespace testserver
