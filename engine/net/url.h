// Address helpers: form encoding, the scheme check every request passes, and redaction for logs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One application/x-www-form-urlencoded component: letters, digits and "*-._" stay, a space becomes "+",
// every other byte (UTF-8 text included) a percent escape with upper-case hex digits.
std::string formEscape(std::string_view text);

// Form fields in the order added; the same name may be added twice (callers that forbid it check first).
class HttpForm {
public:
    using Field = std::pair<std::string, std::string>;

    HttpForm& add(std::string name, std::string value);
    const std::vector<Field>& fields() const { return m_fields; }
    bool empty() const { return m_fields.empty(); }
    // name=value pairs joined by "&", both sides escaped.
    std::string encode() const;

private:
    std::vector<Field> m_fields;
};

// The scheme in lower case ("http"), or empty when the text has no valid scheme.
std::string urlScheme(std::string_view url);
// An absolute http or https address with a host.
bool isHttpUrl(std::string_view url);

// The address with the value of every "token" query parameter replaced by "***", for log lines.
// The address with every query value replaced by "***", for log lines of the engine itself, which cannot
// know which values are secrets (keys, tokens, ids).
std::string redactQueryValues(std::string_view url);
std::string redactUrl(std::string_view url);

} // namespace engine
