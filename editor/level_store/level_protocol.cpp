/*
 * Turns form text into a JSON reply. parseForm splits and decodes the body, answerRequest finds
 * the fields by name and picks the LevelRecords call, and dump writes the outcome. Nothing is
 * remembered between requests here; lasting state belongs to the LevelRecords passed in.
 */
#include "editor/level_store/level_protocol.h"

#include <nlohmann/json.hpp>

namespace levelstore {

namespace {

// Returns 0 to 15, or -1 for a character that is no hex digit, which formDecode uses to reject an
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string formDecode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // "%2F" becomes 2 * 16 + 15 = 47, a slash. A cut-off or malformed escape such as "%4"
            // or "%zz" falls through and is copied as it stands.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string dump(const nlohmann::ordered_json& j) {
    // Record texts are outside input: a byte that is no UTF-8 is replaced rather than thrown over.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// Splitting comes before decoding, so an escaped "&" or "=" inside a value does not divide it.
// "a=1&&b" gives ("a", "1") and ("b", ""): empty pairs are dropped and a missing "=" means an
// empty value.
Fields parseForm(std::string_view text) {
    Fields out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) amp = text.size();
        const std::string_view pair = text.substr(pos, amp - pos);
        if (!pair.empty()) {
            // Only the first "=" separates: "d=x=y" yields the value "x=y".
            const std::size_t eq = pair.find('=');
            out.emplace_back(formDecode(pair.substr(0, eq)),
                             eq == std::string_view::npos ? std::string() : formDecode(pair.substr(eq + 1)));
        }
        pos = amp + 1;
    }
    return out;
}

// The pointer leads into fields, so it must not outlive them or a change to them.
const std::string* field(const Fields& fields, std::string_view name) {
    for (const auto& f : fields)
        if (f.first == name) return &f.second;
    return nullptr;
}

Answer answerRequest(LevelRecords& records, const Fields& f) {
    Answer answer;
    const std::string* fn = field(f, "_f");
    const std::string* t = field(f, "t");
    const bool kindOk = t && (*t == "0" || *t == "1");
    const bool tile = kindOk && *t == "1";
    const std::string* n = field(f, "n");

    if (fn && *fn == "level/loadAll") {
        nlohmann::ordered_json tiles = nlohmann::ordered_json::object();
        nlohmann::ordered_json segments = nlohmann::ordered_json::object();
        // The list comes sorted by name: appending keeps the reply's order without looking every name up
        // among those before it (a second record under one name replaces the first).
        auto fill = [](nlohmann::ordered_json& out, std::vector<std::pair<std::string, std::string>> list) {
            // Works on the ordered object's underlying vector. Sorted input puts equal names side
            // by side, so comparing with the last member is enough: ("a", "1"), ("a", "2") leaves
            // "a" with "2".
            auto& members = out.get_ref<nlohmann::ordered_json::object_t&>();
            for (auto& [name, data] : list) {
                if (!members.empty() && members.back().first == name)
                    members.back().second = std::move(data);
                else
                    members.emplace_back(std::move(name), std::move(data));
            }
        };
        // Both calls append to the same damaged list, tiles first. The reply still says success
        // when files were left out.
        fill(tiles, records.list(true, &answer.damaged));
        fill(segments, records.list(false, &answer.damaged));
        answer.reply =
            dump(nlohmann::ordered_json{{"fR", {{"m", "success"}, {"t", tiles}, {"s", segments}}}});
        return answer;
    }

    // This result stands for an unknown function, a missing field or a "t" other than "0" or "1".
    // Empty names get past the checks below and are refused by LevelRecords.
    LevelResult result = LevelResult::BadInput;
    if (fn && kindOk) {
        const std::string* d = field(f, "d");
        const std::string* o = field(f, "o");
        if (*fn == "level/add" && n && d)
            result = records.add(tile, *n, *d);
        else if (*fn == "level/delete" && n)
            result = records.remove(tile, *n);
        else if (*fn == "level/rename" && o && n)
            result = records.rename(tile, *o, *n);
    }
    answer.reply = dump(nlohmann::ordered_json{{"fR", {{"m", levelResultName(result)}}}});
    return answer;
}

} // namespace levelstore
