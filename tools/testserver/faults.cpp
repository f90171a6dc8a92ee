/*
 * Converts between the text form of a fault, a kind with an optional argument after a colon, and
 * the Fault struct. Parsing splits at the first colon, checks the argument for that kind and hands
 * over the result only if everything is valid; faultName writes the same syntax back.
 */
#include "tools/testserver/faults.h"

#include <charconv>

namespace testserver {

namespace {

// Succeeds only if the whole text is a number that fits T, so "20x", an empty string and an
// overflow all fail. out may already be changed when trailing characters cause the failure.
template <typename T> bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

bool parseFault(std::string_view text, Fault& out) {
    const std::size_t colon = text.find(':');
    const std::string_view kind = text.substr(0, colon);
    const std::string_view arg =
        colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    // Filled locally so that the caller's fault keeps its old value when parsing fails.
    Fault f;
    if (kind == "none") {
        f.kind = Fault::Kind::None;
    } else if (kind == "delay") {
        f.kind = Fault::Kind::Delay;
        if (!parseNumber(arg, f.delayMs) || f.delayMs < 0) return false;
    } else if (kind == "status") {
        f.kind = Fault::Kind::Status;
        if (!parseNumber(arg, f.status) || f.status < 100 || f.status > 599) return false;
    } else if (kind == "malformed") {
        f.kind = Fault::Kind::Malformed;
    } else if (kind == "truncated") {
        f.kind = Fault::Kind::Truncated;
    } else if (kind == "reset") {
        f.kind = Fault::Kind::Reset;
    } else if (kind == "oversized") {
        f.kind = Fault::Kind::Oversized;
        // Without an argument the struct's default size stays, 17825792 bytes.
        if (!arg.empty() && !parseNumber(arg, f.bytes)) return false;
    } else if (kind == "hostile") {
        f.kind = Fault::Kind::Hostile;
    } else {
        return false;
    }
    out = f;
    return true;
}

// Always spells out the number, so a plain "oversized" comes back as "oversized:17825792", which
// parseFault reads to the same fault.
std::string faultName(const Fault& fault) {
    switch (fault.kind) {
    case Fault::Kind::None:
        return "none";
    case Fault::Kind::Delay:
        return "delay:" + std::to_string(fault.delayMs);
    case Fault::Kind::Status:
        return "status:" + std::to_string(fault.status);
    case Fault::Kind::Malformed:
        return "malformed";
    case Fault::Kind::Truncated:
        return "truncated";
    case Fault::Kind::Reset:
        return "reset";
    case Fault::Kind::Oversized:
        return "oversized:" + std::to_string(fault.bytes);
    case Fault::Kind::Hostile:
        return "hostile";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new kind is not handled above.
    return "none";
}

} // namespace testserver
