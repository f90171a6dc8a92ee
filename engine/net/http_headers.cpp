/*
 * Keeps headers in a vector and finds them by linear scan, with ASCII letters compared without
 * case. Replacing a header erases and then appends, so the new one goes to the end of the list.
 */
#include "engine/net/http_headers.h"

#include <algorithm>

namespace engine {

namespace {
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void HttpHeaders::add(std::string name, std::string value) {
    m_headers.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::set(std::string name, std::string value) {
    // The comparison still reads name, so it is moved from only after this.
    std::erase_if(m_headers, [&](const HttpHeader& h) { return equalsIgnoreCase(h.name, name); });
    add(std::move(name), std::move(value));
}

const std::string* HttpHeaders::find(std::string_view name) const {
    for (const HttpHeader& h : m_headers)
        if (equalsIgnoreCase(h.name, name)) return &h.value;
    return nullptr;
}

std::string HttpHeaders::get(std::string_view name, std::string_view fallback) const {
    const std::string* v = find(name);
    // A header present with an empty value gives that empty value, not the fallback.
    return v ? *v : std::string(fallback);
}

} // namespace engine
