/*
 * Loads the level server's address and token from the settings, joins them into the request
 * address and masks the token in text.
 */
#include "editor/re_server_settings.h"

#include "engine/net/url.h"
#include "engine/services/settings.h"

std::string RELevelServerSettings::requestUrl() const {
    if (token.empty()) return url;
    std::string out = url;
    // An address that already has a query, such as one ending in ?x=1, is continued with &.
    out += url.find('?') == std::string::npos ? '?' : '&';
    out += "token=" + engine::formEscape(token);
    return out;
}

std::string RELevelServerSettings::redact(std::string_view text) const {
    std::string out(text);
    if (token.empty()) return engine::redactUrl(out);
    for (const std::string& secret : {token, engine::formEscape(token)}) {
        // The search resumes past the three-character mask; otherwise a token of * would match its
        // own mask forever.
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), "***");
    }
    return out;
}

RELevelServerSettings ReadLevelServerSettings() {
    RELevelServerSettings s;
    s.url = engine::Settings::getString(engine::settings::LevelServerUrl);
    s.token = engine::Settings::getString(engine::settings::LevelServerToken);
    return s;
}
