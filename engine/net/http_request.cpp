/*
 * Builds request specs and turns whatever a transport reports into one consistent reply.
 * Transports reach complete() through finish() and finishCancelled(), while cancel() calls it
 * directly; it settles the failure kind, error text and kept data before the request counts as
 * done. While a request is under way, m_transport names the backend to withdraw it from, and
 * complete() clears that link.
 */
#include "engine/net/http_request.h"

#include "engine/core/log.h"
#include "engine/net/http_transport.h"

namespace engine {

namespace {

// An empty result makes complete() print the number alone: 404 gives "HTTP 404 Not Found", 418
// gives "HTTP 418".
const char* reasonPhrase(long status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

} // namespace

const char* httpMethodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Head:
        return "HEAD";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    }
    return "GET";
}

const char* httpFailureName(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::None:
        return "none";
    case HttpFailure::Status:
        return "status";
    case HttpFailure::Transport:
        return "transport";
    case HttpFailure::Timeout:
        return "timeout";
    case HttpFailure::BodyTooLarge:
        return "body too large";
    case HttpFailure::BadScheme:
        return "bad scheme";
    case HttpFailure::Cancelled:
        return "cancelled";
    }
    return "unknown";
}

HttpRequestSpec HttpRequestSpec::get(std::string url) {
    HttpRequestSpec s;
    s.url = std::move(url);
    return s;
}

HttpRequestSpec HttpRequestSpec::head(std::string url) {
    HttpRequestSpec s;
    s.method = HttpMethod::Head;
    s.url = std::move(url);
    return s;
}

HttpRequestSpec HttpRequestSpec::postForm(std::string url, const HttpForm& form) {
    HttpRequestSpec s;
    s.method = HttpMethod::Post;
    s.url = std::move(url);
    s.body = form.encode();
    s.contentType = "application/x-www-form-urlencoded";
    return s;
}

HttpRequestSpec HttpRequestSpec::postText(std::string url, std::string text, std::string contentType) {
    HttpRequestSpec s;
    s.method = HttpMethod::Post;
    s.url = std::move(url);
    s.body = std::move(text);
    s.contentType = std::move(contentType);
    return s;
}

HttpRequestSpec HttpRequestSpec::put(std::string url, std::span<const std::uint8_t> bytes,
                                     std::string contentType) {
    HttpRequestSpec s;
    s.method = HttpMethod::Put;
    s.url = std::move(url);
    // The length is passed explicitly, so zero bytes in the data are kept.
    s.body.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    s.contentType = std::move(contentType);
    return s;
}

HttpRequest::HttpRequest(HttpRequestSpec spec) : m_spec(std::move(spec)) {}

HttpRequest::~HttpRequest() {
    // A transport may still hold a plain pointer to this object, so it must forget it before the
    // memory goes. No reply is filled in, since no owner is left to read it. Requests refused by
    // Http::send have no transport and skip this.
    if (!m_done && m_transport) m_transport->abort(*this);
}

std::span<const std::uint8_t> HttpRequest::bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(m_reply.body.data()), m_reply.body.size()};
}

void HttpRequest::cancel() {
    if (m_done) return;
    // The abort has to come before complete(), which clears m_transport; otherwise the transport
    // would keep the request and could finish it a second time.
    if (m_transport) m_transport->abort(*this);
    HttpReply reply;
    reply.failure = HttpFailure::Cancelled;
    complete(std::move(reply));
}

// The first three steps run in this order so that afterwards a failure kind and a non-empty error
// always come together, which succeeded() relies on by testing only the text. A status of 500
// without text becomes Status with "HTTP 500 Internal Server Error". The same 500 arriving with
// its own error text but no failure kind becomes Transport instead, and its status is then reset
// to 0.
void HttpRequest::complete(HttpReply reply) {
    if (reply.failure == HttpFailure::None && reply.error.empty() && reply.status >= 400) {
        reply.failure = HttpFailure::Status;
        const char* reason = reasonPhrase(reply.status);
        reply.error =
            *reason ? fmt::format("HTTP {} {}", reply.status, reason) : fmt::format("HTTP {}", reply.status);
    }
    if (reply.failure != HttpFailure::None && reply.error.empty()) {
        reply.error = reply.failure == HttpFailure::Cancelled
                          ? "Request cancelled"
                          : fmt::format("Request failed ({})", httpFailureName(reply.failure));
    }
    if (!reply.error.empty() && reply.failure == HttpFailure::None) reply.failure = HttpFailure::Transport;
    if (reply.finalUrl.empty()) reply.finalUrl = m_spec.url;
    switch (reply.failure) {
    case HttpFailure::Transport:
    case HttpFailure::Timeout:
    case HttpFailure::BadScheme:
    case HttpFailure::Cancelled:
        // Whatever arrived before the failure is not an answer to rely on.
        reply.status = 0;
        reply.body.clear();
        reply.headers.clear();
        break;
    // Status and headers stay, so a caller can still see what the server answered; only the
    // partial body goes.
    case HttpFailure::BodyTooLarge:
        reply.body.clear();
        break;
    // A Status failure keeps its body, so the server's own error message can be read.
    default:
        break;
    }

    // Info, not a warning: callers report failures in their own words, and their warnings are counted.
    if (reply.failure != HttpFailure::None && reply.failure != HttpFailure::Status &&
        reply.failure != HttpFailure::Cancelled) {
        Log::infof("HTTP {} {} failed: {}", httpMethodName(m_spec.method), redactQueryValues(m_spec.url),
                   reply.error);
    }
    // With m_transport cleared and m_done set, a later cancel() or the destructor no longer calls
    // the transport.
    m_reply = std::move(reply);
    m_transport = nullptr;
    m_done = true;
}

HttpRequestOwner& HttpRequestOwner::operator=(HttpRequestOwner&& other) noexcept {
    // Going through reset() cancels the request held so far, where a plain pointer move would only
    // let go of it. The other owner ends up empty.
    if (this != &other) reset(std::move(other.m_request));
    return *this;
}

void HttpRequestOwner::reset(HttpRequestPtr request) {
    // Handing in the request already held leaves it running. An empty argument, as the destructor
    // passes, cancels whatever is held.
    if (m_request && m_request != request) m_request->cancel();
    m_request = std::move(request);
}

// Friendship with HttpRequest is not inherited, so concrete transports reach the private
// complete() through this helper and the next.
void HttpTransport::finish(HttpRequest& request, HttpReply reply) {
    request.complete(std::move(reply));
}

// An empty reason ends up as "Request cancelled", filled in by complete().
void HttpTransport::finishCancelled(HttpRequest& request, std::string_view why) {
    HttpReply reply;
    reply.failure = HttpFailure::Cancelled;
    reply.error = std::string(why);
    request.complete(std::move(reply));
}

} // namespace engine
