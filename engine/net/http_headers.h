// Header lists of HTTP requests and replies: kept in the order received, names as the peer wrote them,
// looked up without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HttpHeader {
    std::string name;
    std::string value;
};

class HttpHeaders {
public:
    void add(std::string name, std::string value);
    // Replaces every header of that name (any case) with one.
    void set(std::string name, std::string value);
    void clear() { m_headers.clear(); }

    // The first header of that name, any case; nullptr when there is none.
    const std::string* find(std::string_view name) const;
    std::string get(std::string_view name, std::string_view fallback = {}) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    const std::vector<HttpHeader>& all() const { return m_headers; }
    bool empty() const { return m_headers.empty(); }
    std::size_t size() const { return m_headers.size(); }

private:
    std::vector<HttpHeader> m_headers;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

} // namespace engine
