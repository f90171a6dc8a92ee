// ZXUtils::WebRequest: a queue of HTTP requests run one at a time in queue order, each after a HEAD probe
// of its size, each result (text, bytes or image) handed to its callback with the address and a failure
// flag. Shortcuts download into files. Logged addresses carry no query values.
//
// The IP-geolocation service's host and key are settings (GeoServiceHost, GeoServiceKey; from
// the settings geo_host and geo_api_key, or TIBBET_GEO_HOST and TIBBET_GEO_API_KEY, when unset), never built
// in.
#pragma once

#include "foundation/singleton.h"

#include "engine/data/image.h"
#include "engine/net/http_request.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace ZXUtils {

class WebRequest : public Singleton<WebRequest> {
public:
    static constexpr const char* TYPE_NAME = "WebRequest";

    using TextAction = std::function<void(const std::string& url, const std::string& text, bool failed)>;
    using BytesAction =
        std::function<void(const std::string& url, std::span<const uint8_t> bytes, bool failed)>;
    using ImageAction = std::function<void(const std::string& url, const engine::Image* image, bool failed)>;

    struct Request {
        enum class RequestType : int { general = 0, bytes = 1, texture = 2 };
        engine::HttpRequestSpec request;
        RequestType type = RequestType::general;
        TextAction generalAction;
        BytesAction byteAction;
        ImageAction textureAction;
    };

    struct GeoData {
        struct Currency {
            std::string symbol;
        };
        Currency currency;
    };
    struct WebTextureSaveData {
        std::string url;
        std::string path;
    };

    static inline std::string GeoServiceHost;
    static inline std::string GeoServiceKey;

    // Shortcuts: each queues a request and returns what it will send; none when refused.
    static std::optional<engine::HttpRequestSpec> DownloadData(const std::string& url, TextAction callback);
    static std::optional<engine::HttpRequestSpec> DownloadData_bytes(const std::string& url,
                                                                     BytesAction callback);
    static std::optional<engine::HttpRequestSpec> DownloadImage(const std::string& url, ImageAction callback);
    static std::optional<engine::HttpRequestSpec> UploadData(const std::string& url, const std::string& text,
                                                             TextAction callback);
    static std::optional<engine::HttpRequestSpec>
    UploadData(const std::string& url, const engine::HttpForm& form, TextAction callback);
    static std::optional<engine::HttpRequestSpec>
    UploadData(const std::string& url, std::span<const uint8_t> bytes, TextAction callback);
    static std::optional<engine::HttpRequestSpec> GetGeoData(TextAction callback);
    static void DownloadDataAndSaveToLocation(const std::string& url, const std::string& path);
    static void DownloadImageAndSaveToLocation(const std::string& url, const std::string& path);

    static bool ValidateURL(const std::string& url);
    static std::optional<engine::Image> PullImageFromRequest(const engine::HttpRequest& request);
    static void ClearCookieCache() {}
    // The address with every query value replaced by "***", for log lines.
    static std::string LogUrl(std::string_view url);
    static size_t QueuedCount();
    static void ClearQueue(); // tests

    void DownloadData(engine::HttpRequestSpec request, TextAction callback);
    void DownloadData(engine::HttpRequestSpec request, BytesAction callback);
    void DownloadImage(engine::HttpRequestSpec request, ImageAction callback);
    void StartDownloader();
    void StopDownloader();
    bool IsDownloading() const { return Downloader.isRunning(); }

    void Constructor() override;

private:
    void queue(Request r);
    engine::Routine run(Request r);
    engine::Routine GetFileSize(std::string url);

    static inline std::deque<Request> requests;
    static inline std::mutex requestsLock;
    engine::RoutineHandle Downloader;
};

} // namespace ZXUtils
