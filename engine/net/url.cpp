/*
 * Escapes form fields and takes addresses apart by plain text scanning. isHttpUrl() builds on
 * urlScheme(), and both log helpers share redactQuery(), differing just in which values it hides.
 * Apart from HttpForm nothing here keeps state, and text comes back as a fresh string, so a view
 * passed in needs to live only for the call.
 */
#include "engine/net/url.h"

#include "engine/net/http_headers.h"

namespace engine {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string formEscape(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index HEX out of bounds.
        // Unsigned, it gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (isAlpha(ch) || isDigit(ch) || ch == '*' || ch == '-' || ch == '.' || ch == '_') {
            out += ch;
        } else if (ch == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

HttpForm& HttpForm::add(std::string name, std::string value) {
    m_fields.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string HttpForm::encode() const {
    std::string out;
    for (const Field& f : m_fields) {
        // Holds even when the first field has an empty name and value, because its "=" is already
        // in out.
        if (!out.empty()) out += '&';
        out += formEscape(f.first);
        out += '=';
        out += formEscape(f.second);
    }
    return out;
}

std::string urlScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme;
}

bool isHttpUrl(std::string_view url) {
    const std::string scheme = urlScheme(url);
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    const char first = rest[2];
    return first != '/' && first != '?' && first != '#';
}

namespace {
std::string redactQuery(std::string_view url, bool everyValue) {
    const std::size_t query = url.find('?');
    if (query == std::string_view::npos) return std::string(url);
    std::size_t end = url.find('#', query);
    if (end == std::string_view::npos) end = url.size();

    std::string out(url.substr(0, query + 1));
    std::size_t pos = query + 1;
    while (pos <= end) {
        std::size_t amp = url.find('&', pos);
        // Clamping to end keeps an "&" in the fragment from splitting a pair. On the last pair amp
        // equals end, so pos becomes end + 1 and the loop stops.
        if (amp == std::string_view::npos || amp > end) amp = end;
        const std::string_view pair = url.substr(pos, amp - pos);
        const std::size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        // A pair without "=" has no value to hide and is copied unchanged.
        if (eq != std::string_view::npos && (everyValue || equalsIgnoreCase(name, "token"))) {
            out += name;
            out += "=***";
        } else {
            out += pair;
        }
        if (amp < end) out += '&';
        pos = amp + 1;
    }
    out += url.substr(end);
    return out;
}

} // namespace

std::string redactUrl(std::string_view url) {
    return redactQuery(url, false);
}
std::string redactQueryValues(std::string_view url) {
    return redactQuery(url, true);
}

} // namespace engine
