/*
 * Turns names taken from requests into fixture file names and fixed JSON bodies, giving nothing
 * for names it does not accept.
 */
#include "tools/testserver/variants.h"

#include <algorithm>
#include <cctype>

namespace testserver {

std::optional<std::string> houseAdVariantFile(std::string_view path, std::string_view houseAdBase) {
    if (!path.starts_with(houseAdBase) || !path.ends_with("/true")) return std::nullopt;
    std::string_view middle = path.substr(houseAdBase.size());
    // "/x/true" with 7 characters is the shortest match, which also keeps size() - 6 from
    // wrapping. For "/xmas/true" the size is 10, so 4 characters from index 1 give "xmas".
    if (middle.size() < 7 || middle.front() != '/') return std::nullopt;
    middle = middle.substr(1, middle.size() - 6);
    const bool plain = !middle.empty() && std::all_of(middle.begin(), middle.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
    if (!plain) return std::nullopt;
    return "houseads_" + std::string(middle) + ".xml";
}

std::optional<std::string> regionAnswerBody(std::string_view answer) {
    if (answer == "true") return R"({"is_request_in_eea_or_unknown":true})";
    if (answer == "false") return R"({"is_request_in_eea_or_unknown":false})";
    if (answer == "{}") return "{}";
    return std::nullopt;
}

} // namespace testserver
