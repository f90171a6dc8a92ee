// One HTTP request and its reply.
//
// A request is made by Http::send (http.h) and shared as std::shared_ptr<HttpRequest>. Its reply fills in
// during Http::pump(), never inside send(), so a caller may always set up its wait after sending. When the
// last owner lets go, a transfer still under way is cancelled; HttpRequestOwner cancels it outright.
#pragma once

#include "engine/net/http_headers.h"
#include "engine/net/url.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class HttpTransport;

enum class HttpMethod { Get, Head, Post, Put };
const char* httpMethodName(HttpMethod method);

// Why a request did not succeed. Every kind but None comes with a non-empty error text.
enum class HttpFailure {
    None,
    Status,       // the server answered with a status of 400 or above
    Transport,    // no usable answer: refused, reset, name lookup, TLS, cut short
    Timeout,      // connect or total time-out
    BodyTooLarge, // the body passed HttpOptions::maxBodyBytes; the transfer was stopped
    BadScheme,    // the address, or a redirect, was not http or https
    Cancelled,
};
const char* httpFailureName(HttpFailure failure);

struct HttpOptions {
    int connectTimeoutMs = 10'000;
    int totalTimeoutMs = 30'000;
    std::size_t maxBodyBytes = 16u * 1024u * 1024u;
    int maxRedirects = 8;
};

// What to send.
struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::string contentType; // sent as "Content-Type" when not empty
    HttpOptions options;

    static HttpRequestSpec get(std::string url);
    static HttpRequestSpec head(std::string url);
    static HttpRequestSpec postForm(std::string url, const HttpForm& form);
    static HttpRequestSpec postText(std::string url, std::string text,
                                    std::string contentType = "text/plain; charset=utf-8");
    static HttpRequestSpec put(std::string url, std::span<const std::uint8_t> bytes,
                               std::string contentType = "application/octet-stream");
};

struct HttpReply {
    long status = 0; // 0 when no usable answer arrived (transport failure, time-out, bad scheme, cancel)
    std::string body;
    HttpHeaders headers; // those of the final answer after redirects
    std::string finalUrl;
    std::string error;
    HttpFailure failure = HttpFailure::None;
};

class HttpRequest {
public:
    explicit HttpRequest(HttpRequestSpec spec);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const HttpRequestSpec& spec() const { return m_spec; }
    HttpMethod method() const { return m_spec.method; }
    const std::string& url() const { return m_spec.url; }

    bool done() const { return m_done; }
    bool succeeded() const { return m_done && m_reply.error.empty(); }
    long status() const { return m_reply.status; }
    const std::string& text() const { return m_reply.body; }
    std::span<const std::uint8_t> bytes() const;
    const HttpHeaders& headers() const { return m_reply.headers; }
    std::string header(std::string_view name) const { return m_reply.headers.get(name); }
    const std::string& finalUrl() const { return m_reply.finalUrl; }
    // Non-empty on a transport failure or a status of 400 and above.
    const std::string& error() const { return m_reply.error; }
    HttpFailure failure() const { return m_reply.failure; }
    const HttpReply& reply() const { return m_reply; }

    // Stops the transfer; the request is then done with HttpFailure::Cancelled. Harmless once done.
    void cancel();

private:
    friend class HttpTransport;
    friend class Http;

    void complete(HttpReply reply);

    HttpRequestSpec m_spec;
    HttpReply m_reply;
    HttpTransport* m_transport = nullptr;
    bool m_done = false;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// Holds a request for an object that goes away (a component, a screen): destroying or resetting the owner
// cancels the request even when a copy of the pointer lives elsewhere.
class HttpRequestOwner {
public:
    HttpRequestOwner() = default;
    explicit HttpRequestOwner(HttpRequestPtr request) : m_request(std::move(request)) {}
    ~HttpRequestOwner() { reset(); }
    HttpRequestOwner(HttpRequestOwner&& other) noexcept = default;
    HttpRequestOwner& operator=(HttpRequestOwner&& other) noexcept;
    HttpRequestOwner(const HttpRequestOwner&) = delete;
    HttpRequestOwner& operator=(const HttpRequestOwner&) = delete;

    // Cancels the request held so far, then holds the new one.
    void reset(HttpRequestPtr request = {});
    // Lets go without cancelling.
    HttpRequestPtr release() { return std::move(m_request); }

    HttpRequest* get() const { return m_request.get(); }
    HttpRequest* operator->() const { return m_request.get(); }
    const HttpRequestPtr& shared() const { return m_request; }
    explicit operator bool() const { return static_cast<bool>(m_request); }

private:
    HttpRequestPtr m_request;
};

} // namespace engine
