// Where the level editor finds the level server: its API address and access token, from the settings
// (engine::Settings: the settings file, overridden by the environment), never from code or the command
// line.
//
//   settings.json   {"level_server_url": "http://127.0.0.1:8080/kz/api", "level_server_token": "..."}
//   environment     TIBBET_LEVEL_SERVER_URL, TIBBET_LEVEL_SERVER_TOKEN
//
// The token is a secret: it only ever goes into the request address and is never logged or shown.
#pragma once

#include <string>
#include <string_view>

struct RELevelServerSettings {
    std::string url;   // the API address (path "/kz/api"); empty: none set (the editor's own store answers)
    std::string token; // the access token, sent as the query value "token"

    bool configured() const { return !url.empty(); }
    // The address every request goes to: the API address with "token" added to its query.
    std::string requestUrl() const;
    // The text with every occurrence of the token masked, for anything that may reach a log or a screen.
    std::string redact(std::string_view text) const;
};

// The one place the editor reads the level server's settings.
RELevelServerSettings ReadLevelServerSettings();
