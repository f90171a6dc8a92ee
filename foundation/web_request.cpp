/*
 * Runs web requests through one shared queue, with a single coroutine at work at a time. The
 * static shortcuts build a request spec and pass it to the singleton, where queue() stores it and
 * wakes the downloader if it is idle. StartDownloader takes the front request and starts run(),
 * which probes the size, sends the request, calls the callback that fits its type and then starts
 * the next one. The queue and its mutex are static, while the handle of the running coroutine
 * belongs to the instance.
 */
#include "foundation/web_request.h"

#include "foundation/editor_debug.h"
#include "foundation/file_logger.h"
#include "foundation/io_utilities.h"

#include "engine/net/http.h"
#include "engine/net/url.h"
#include "engine/services/settings.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

namespace ZXUtils {

namespace {

// A value set in code wins; otherwise the settings (file or TIBBET_GEO_HOST / TIBBET_GEO_API_KEY).
std::string settingOr(const std::string& value, std::string_view key) {
    return value.empty() ? engine::Settings::getString(key) : value;
}

bool failed(const engine::HttpRequest& r) {
    return !r.error().empty();
}

// The transfer's error text with the address in it shown as in our own lines.
std::string errorText(const engine::HttpRequest& r, const std::string& url) {
    std::string text = r.error();
    std::string shown = WebRequest::LogUrl(url);
    // The search resumes behind the inserted text. An address without a query is shown unchanged,
    // so searching from the same place again would find it forever. An empty url is excluded
    // because it would match at every position.
    for (size_t at = text.find(url); !url.empty() && at != std::string::npos;
         at = text.find(url, at + shown.size()))
        text.replace(at, url.size(), shown);
    return text;
}

} // namespace

// "host/a?id=7&flag#top" becomes "host/a?id=***&flag": names stay, a part without "=" is kept as
// it is, and the fragment after a query is dropped. An address without "?" comes back whole.
std::string WebRequest::LogUrl(std::string_view url) {
    size_t q = url.find('?');
    if (q == std::string_view::npos) return std::string(url);
    size_t hash = url.find('#', q);
    std::string_view query =
        url.substr(q + 1, hash == std::string_view::npos ? std::string_view::npos : hash - q - 1);
    std::string out(url.substr(0, q + 1));
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string_view part =
            query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        size_t eq = part.find('=');
        out += eq == std::string_view::npos ? std::string(part) : std::string(part.substr(0, eq)) + "=***";
        if (amp == std::string_view::npos) break;
        out += '&';
        start = amp + 1;
    }
    return out;
}

bool WebRequest::ValidateURL(const std::string& url) {
    return engine::isHttpUrl(url);
}

std::optional<engine::Image> WebRequest::PullImageFromRequest(const engine::HttpRequest& request) {
    if (!request.done() || failed(request)) return std::nullopt;
    return engine::decodeImage(request.bytes());
}

// Counts waiting requests only; the one in progress was taken off the queue before it started.
size_t WebRequest::QueuedCount() {
    std::lock_guard<std::mutex> hold(requestsLock);
    return requests.size();
}

// Dropped requests never get their callback, and a transfer already running is not affected.
void WebRequest::ClearQueue() {
    std::lock_guard<std::mutex> hold(requestsLock);
    requests.clear();
}

// The type of the callback selects the member overload, and with it the request type that run()
// later switches on.
std::optional<engine::HttpRequestSpec> WebRequest::DownloadData(const std::string& url, TextAction callback) {
    auto spec = engine::HttpRequestSpec::get(url);
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec> WebRequest::DownloadData_bytes(const std::string& url,
                                                                      BytesAction callback) {
    auto spec = engine::HttpRequestSpec::get(url);
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec> WebRequest::DownloadImage(const std::string& url,
                                                                 ImageAction callback) {
    if (!ValidateURL(url)) {
        EditorDebug::LogError("Url not valid!");
        return std::nullopt;
    }
    auto spec = engine::HttpRequestSpec::get(url);
    if (auto* i = Instance()) i->DownloadImage(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec> WebRequest::UploadData(const std::string& url, const std::string& text,
                                                              TextAction callback) {
    auto spec =
        engine::HttpRequestSpec::postText(url, engine::formEscape(text), "application/x-www-form-urlencoded");
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec>
WebRequest::UploadData(const std::string& url, const engine::HttpForm& form, TextAction callback) {
    auto spec = engine::HttpRequestSpec::postForm(url, form);
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec>
WebRequest::UploadData(const std::string& url, std::span<const uint8_t> bytes, TextAction callback) {
    // Raw bytes go out as a PUT, unlike the text and form overloads, which post; the reply is
    // still delivered as text.
    auto spec = engine::HttpRequestSpec::put(url, bytes);
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

std::optional<engine::HttpRequestSpec> WebRequest::GetGeoData(TextAction callback) {
    std::string host = settingOr(GeoServiceHost, engine::settings::GeoHost);
    if (host.empty()) {
        EditorDebug::LogWarning("WebRequest.GetGeoData: no geolocation service is configured");
        return std::nullopt;
    }
    // The key becomes part of the query, so it is escaped here, and LogUrl later shows it as
    // "api-key=***".
    std::string key = settingOr(GeoServiceKey, engine::settings::GeoApiKey);
    auto spec = engine::HttpRequestSpec::get("https://" + host + "/?api-key=" + engine::formEscape(key));
    spec.headers.set("Cookie", "");
    if (auto* i = Instance()) i->DownloadData(spec, std::move(callback));
    return spec;
}

void WebRequest::DownloadDataAndSaveToLocation(const std::string& url, const std::string& path) {
    if (!ValidateURL(url)) return;
    // The path is captured by value because the callback runs after this function has returned. An
    // empty body writes no file.
    DownloadData_bytes(url, [path](const std::string&, std::span<const uint8_t> bytes, bool fail) {
        if (!fail && !bytes.empty())
            IOUtilities::CreateDataAtPath(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), true);
    });
}

void WebRequest::DownloadImageAndSaveToLocation(const std::string& url, const std::string& path) {
    // Checking here first drops a bad address silently, before DownloadImage would log an error
    // for it.
    if (!ValidateURL(url)) return;
    DownloadImage(url, [path](const std::string&, const engine::Image* image, bool fail) {
        if (fail || !image) return;
        // The file always holds PNG data, whatever format was downloaded or extension the path
        // has.
        if (auto png = engine::encodePng(*image)) IOUtilities::CreateDataAtPath(path, *png, true);
    });
}

void WebRequest::DownloadData(engine::HttpRequestSpec request, TextAction callback) {
    Request r;
    r.request = std::move(request);
    // The type and the callback field must be set as a pair: run() looks only at the callback
    // belonging to the type.
    r.type = Request::RequestType::general;
    r.generalAction = std::move(callback);
    queue(std::move(r));
}

void WebRequest::DownloadData(engine::HttpRequestSpec request, BytesAction callback) {
    Request r;
    r.request = std::move(request);
    r.type = Request::RequestType::bytes;
    r.byteAction = std::move(callback);
    queue(std::move(r));
}

void WebRequest::DownloadImage(engine::HttpRequestSpec request, ImageAction callback) {
    Request r;
    r.request = std::move(request);
    r.type = Request::RequestType::texture;
    r.textureAction = std::move(callback);
    queue(std::move(r));
}

void WebRequest::queue(Request r) {
    {
        std::lock_guard<std::mutex> hold(requestsLock);
        requests.push_back(std::move(r));
    }
    // The lock must be released by now, since StartDownloader takes the same non-recursive mutex.
    // If a routine is running, nothing is started here, because run() fetches the next request
    // when it ends.
    if (!Downloader.isRunning()) StartDownloader();
}

// Any routine still held is stopped first, and its request is not put back in the queue.
void WebRequest::StartDownloader() {
    if (Downloader.valid()) {
        stopRoutine(Downloader);
        Downloader = {};
    }
    Request next;
    {
        std::lock_guard<std::mutex> hold(requestsLock);
        if (requests.empty()) return;
        next = std::move(requests.front());
        requests.pop_front();
    }
    Downloader = startRoutine(run(std::move(next)));
}

// The request in progress is abandoned, having already left the queue. Waiting requests stay until
// the next queue() or StartDownloader call.
void WebRequest::StopDownloader() {
    if (Downloader.valid()) stopRoutine(Downloader);
    Downloader = {};
}

void WebRequest::Constructor() {
    engine::dontDestroyOnLoad(gameObject());
}

// The result is only logged, so run() sends the real request even when this probe fails. The url
// is taken by value because the coroutine outlives the call that created it.
engine::Routine WebRequest::GetFileSize(std::string url) {
    engine::HttpRequestPtr head = engine::Http::head(url);
    co_await engine::waitFor(head);
    std::string shown = LogUrl(url);
    if (failed(*head)) {
        EditorDebug::LogError("Error retrieving size of data @\"{0}\"\n{1}", shown, errorText(*head, url));
        co_return;
    }
    std::string lengthText = head->header("Content-Length");
    long long size = 0;
    if (!lengthText.empty()) {
        auto [p, ec] = std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), size);
        // The number must fill the whole header: "123abc" stops at the "a" and is rejected, as is
        // a value too large for long long.
        if (ec != std::errc() || p != lengthText.data() + lengthText.size()) {
            EditorDebug::LogWarning("data @\"{0}\" has an unreadable Content-Length \"{1}\"", shown,
                                    lengthText);
            co_return;
        }
    }
    if (size < 1) {
        EditorDebug::Log("data @\"{0}\" size: 0", shown);
        co_return;
    }
    static const char* UNITS[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
    size_t unit = 0;
    float scaled = static_cast<float>(size);
    // 1536 is shown as 1.50KB, while exactly 1024 stays in B because the comparison is strict. The
    // bound on unit keeps the index within the table, ending at EB.
    if (size > 1024) {
        do {
            scaled /= 1024.0f;
            ++unit;
        } while (scaled > 1024.0f && unit + 1 < std::size(UNITS));
    }
    EditorDebug::Log("data @\"{0}\" size: {1:N2}{2}", shown, scaled, UNITS[unit]);
}

engine::Routine WebRequest::run(Request r) {
    std::string url = r.request.url;
    co_await GetFileSize(url);
    // The clock starts after the size probe, so the logged time covers the transfer alone.
    auto start = std::chrono::steady_clock::now();
    engine::HttpRequestPtr transfer = engine::Http::send(r.request);
    co_await engine::waitFor(transfer);
    float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    std::string shown = LogUrl(url);
    bool fail = failed(*transfer);
    if (fail)
        FileLogger::LogErrorToFile("Web request failed @\"{0}\"\n{1}", shown, errorText(*transfer, url));

    switch (r.type) {
    case Request::RequestType::bytes:
        if (!fail)
            FileLogger::LogToFile("Downloaded Bytes from @\"{0}\" Time passed: {1:0.00}s", shown, seconds);
        // The span points into the transfer, which is released below, so a callback that needs the
        // bytes later must copy them.
        if (r.byteAction) r.byteAction(url, fail ? std::span<const uint8_t>() : transfer->bytes(), fail);
        break;
    case Request::RequestType::texture: {
        std::optional<engine::Image> image;
        if (!fail) {
            FileLogger::LogToFile("Downloaded Image from @\"{0}\" Time passed: {1:0.00}s", shown, seconds);
            image = engine::decodeImage(transfer->bytes());
        }
        // A download that arrives but cannot be decoded passes a null image with fail false, so
        // callbacks must check both. The image is a local here and the pointer is valid only
        // during the call.
        if (r.textureAction) r.textureAction(url, image ? &*image : nullptr, fail);
        break;
    }
    default:
        if (!fail)
            FileLogger::LogToFile("Downloaded string from @\"{0}\" Time passed: {1:0.00}s\n[TEXT]\n{2}",
                                  shown, seconds, transfer->text());
        if (r.generalAction) r.generalAction(url, fail ? std::string() : transfer->text(), fail);
        break;
    }
    transfer.reset();
    // The handle must be cleared first, or StartDownloader would find it valid and stop this very
    // routine. Requests queued by the callback above are picked up here too.
    Downloader = {};
    StartDownloader();
}

} // namespace ZXUtils
