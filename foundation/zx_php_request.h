// ZXPHPRequest: one request to a server script: a function name ("_f") and key/value fields, sent as a
// form POST (or a GET with a query), whose JSON reply names its result in "fR"."m".
//
//   ZXPHPRequest req(levelServerUrl, "level/loadAll");
//   co_await req.PerformRequest(true);   // or start it on a host component and wait for it
//   if (!req.DidErrorOccur() && req.ResponseType == ZXPHPRequest::PHPResponseType::success) ...
//
// Each send starts from BadParse with no reply data, so a failed resend never reads as an earlier success.
// Logged addresses have their "token" value redacted. The request must outlive its routine.
#pragma once

#include "engine/core/routine.h"
#include "engine/data/json.h"
#include "engine/net/http_request.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ZXPHPRequest {
public:
    enum class PHPResponseType : int {
        BadParse = 0,
        dns = 1,
        bad_input = 2,
        name_in_use = 3,
        not_found = 4,
        failed = 5,
        success = 6,
    };
    // The value whose name is exactly `name`; none for any other text.
    static std::optional<PHPResponseType> ParseResponseType(std::string_view name);

    explicit ZXPHPRequest(std::string baseURL);
    ZXPHPRequest(std::string baseURL, std::string_view functionName);

    // Each key once per request: a repeated key is refused (logged, false).
    bool AddKeyValue(std::string_view key, std::string_view value);
    engine::Routine PerformRequest(bool post);

    bool DidErrorOccur();
    const std::string& Error() const { return m_Error; }
    // The parsed reply of the last send; absent when there is none.
    engine::JsonNode JSONData() const { return m_JSON ? m_JSON->root() : engine::JsonNode(); }
    bool IsDownloading() const { return m_Downloading; }
    const std::vector<std::pair<std::string, std::string>>& KeyValues() const { return m_KeyValues; }
    // The GET address: base, "?", each key and value escaped on its own, joined by "=" and "&".
    std::string QueryUrl() const;

    PHPResponseType ResponseType = PHPResponseType::BadParse;
    engine::HttpRequestPtr DownloadData;

private:
    void receive();

    std::string m_BaseURL;
    std::vector<std::pair<std::string, std::string>> m_KeyValues;
    bool m_Downloading = false;
    std::string m_Error;
    std::optional<engine::JsonDocument> m_JSON;
};
