/*
 * Collects key/value fields, sends them to a server as a form or a query, and turns the JSON reply
 * into a result code. A send clears the last outcome, starts the transfer, waits for it and hands
 * over to the reply handler, which records the transport error, parses the text and looks up the
 * result name. The result code moves away from BadParse only when all of those steps succeed,
 * while the error text covers transport errors and a null transfer alone.
 */
#include "foundation/zx_php_request.h"

#include "foundation/editor_debug.h"
#include "foundation/zx_debug.h"

#include "engine/net/http.h"
#include "engine/net/url.h"

#include <cctype>

namespace {

// A name's position is its enum value, so the order must match PHPResponseType: "not_found" at
// index 4 becomes not_found = 4.
const char* const RESPONSE_NAMES[] = {"BadParse",  "dns",    "bad_input", "name_in_use",
                                      "not_found", "failed", "success"};

// Percent-escapes everything but the unreserved characters, so a key or value can hold "&", "=" or "?".
std::string escapeComponent(std::string_view text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        // The 0x80 test comes first so that isalnum, which follows the locale, cannot let a byte
        // of a multi-byte character through unescaped.
        if ((c < 0x80 && std::isalnum(c)) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += ch;
        } else {
            out += '%';
            // High half first, then the low half: a space, 0x20, becomes %20.
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

} // namespace

std::optional<ZXPHPRequest::PHPResponseType> ZXPHPRequest::ParseResponseType(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(RESPONSE_NAMES)); ++i)
        if (name == RESPONSE_NAMES[i]) return static_cast<PHPResponseType>(i);
    return std::nullopt;
}

ZXPHPRequest::ZXPHPRequest(std::string baseURL) : m_BaseURL(std::move(baseURL)) {}

ZXPHPRequest::ZXPHPRequest(std::string baseURL, std::string_view functionName)
    : m_BaseURL(std::move(baseURL)) {
    // Going through AddKeyValue makes "_f" the first field and reserves it, so adding it again is
    // refused.
    AddKeyValue("_f", functionName);
}

bool ZXPHPRequest::AddKeyValue(std::string_view key, std::string_view value) {
    ZXDebug::LogNetworkAction("Adding key value to php request: " + std::string(key) + " / " +
                              std::string(value));
    for (const auto& kv : m_KeyValues) {
        if (kv.first == key) {
            EditorDebug::LogError("ZXPHPRequest.AddKeyValue: the key \"{0}\" was already added",
                                  std::string(key));
            return false;
        }
    }
    m_KeyValues.emplace_back(std::string(key), std::string(value));
    return true;
}

std::string ZXPHPRequest::QueryUrl() const {
    std::string query;
    for (const auto& [k, v] : m_KeyValues) {
        if (!query.empty()) query += '&';
        query += escapeComponent(k) + "=" + escapeComponent(v);
    }
    return m_BaseURL + "?" + query;
}

bool ZXPHPRequest::DidErrorOccur() {
    // Before the first send there is no transfer, so this reports an error and also sets the error
    // text.
    if (!DownloadData) {
        m_Error = "Download data was null";
        return true;
    }
    return !m_Error.empty();
}

engine::Routine ZXPHPRequest::PerformRequest(bool post) {
    // A second call during a transfer ends at once, without sending or waiting.
    if (m_Downloading) co_return;
    m_Downloading = true;
    ResponseType = PHPResponseType::BadParse;
    m_JSON.reset();
    m_Error.clear();

    if (post) {
        engine::HttpForm form;
        for (const auto& [k, v] : m_KeyValues)
            form.add(k, v);
        DownloadData = engine::Http::postForm(m_BaseURL, form);
    } else {
        DownloadData = engine::Http::get(QueryUrl());
    }
    ZXDebug::LogNetworkAction("ZXPHPRequest.PerformRequest: " + engine::redactUrl(DownloadData->url()));
    engine::HttpRequestPtr transfer = DownloadData;
    co_await engine::waitFor(transfer);
    receive();
}

void ZXPHPRequest::receive() {
    const engine::HttpRequest& t = *DownloadData;
    ZXDebug::LogNetworkAction("ZXPHPRequest.Finished Request: " + t.text());
    // Cleared ahead of the early returns below, so a failed send can be repeated.
    m_Downloading = false;
    m_Error = t.error();
    if (DidErrorOccur()) {
        ZXDebug::LogNetworkAction("ZXPHPRequest.PerformRequest Error: " + m_Error, true);
        return;
    }
    ZXDebug::LogNetworkAction("ZXPHPRequest.PerformRequest Response: " + t.text() +
                              " [from url: " + engine::redactUrl(t.finalUrl()) + "]");
    m_JSON = engine::JsonDocument::parse(t.text());
    // A malformed reply leaves the error text empty and the result at BadParse, so callers need to
    // look at both.
    if (!m_JSON->ok()) {
        EditorDebug::LogError("ZXPHPRequest: the reply is not JSON: " + m_JSON->error());
        return;
    }
    engine::JsonNode m = m_JSON->root()["fR"]["m"];
    if (!m.isString()) {
        EditorDebug::LogError("ZXPHPRequest: the reply has no string \"fR\".\"m\"");
        return;
    }
    if (auto type = ParseResponseType(m.stringView()))
        ResponseType = *type;
    else
        EditorDebug::LogError("ZXPHPRequest: \"" + std::string(m.stringView()) + "\" names no result");
}
