#include "editor/re_server_settings.h"

#include "engine/data/json.h"
#include "engine/net/url.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string settingsFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tibbet-run/settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/tibbet-run/settings.json";
    return {};
}

std::string fromEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

} // namespace

std::string RELevelServerSettings::requestUrl() const {
    if (token.empty()) return url;
    std::string out = url;
    out += url.find('?') == std::string::npos ? '?' : '&';
    out += "token=" + engine::formEscape(token);
    return out;
}

std::string RELevelServerSettings::redact(std::string_view text) const {
    std::string out(text);
    if (token.empty()) return engine::redactUrl(out);
    for (const std::string& secret : {token, engine::formEscape(token)}) {
        for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3))
            out.replace(at, secret.size(), "***");
    }
    return out;
}

RELevelServerSettings ReadLevelServerSettings() {
    RELevelServerSettings s;
    const std::string path = settingsFile();
    if (!path.empty()) {
        std::ifstream in(path);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            auto doc = engine::JsonDocument::parse(text.str());
            if (doc.ok()) {
                s.url = doc.root()["LevelServerUrl"].text();
                s.token = doc.root()["LevelServerToken"].text();
            }
        }
    }
    if (std::string v = fromEnvironment("TIBBET_LEVEL_SERVER_URL"); !v.empty()) s.url = v;
    if (std::string v = fromEnvironment("TIBBET_LEVEL_SERVER_TOKEN"); !v.empty()) s.token = v;
    return s;
}
