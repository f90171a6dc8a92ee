// The HTTP client: requests run on libcurl's multi interface and move on when the frame loop calls
// Http::pump(), on the main thread, with no worker threads.
//
//   auto request = engine::Http::postForm(url, engine::HttpForm().add("_f", "level/loadAll"));
//   ... each frame: if (request->done()) { request->error(), request->text() ... }
//
// Every request gets, unless it asks otherwise through HttpOptions: a 10 s connect and 30 s total
// time-out, redirects followed only to http and https addresses, a 16 MB cap on the body, and TLS peer
// verification. While the network is unreachable (Reachability: the "offline" setting) nothing is sent
// and every request fails at the next pump with HttpFailure::Transport. Tests swap the transport for a
// ScriptedTransport (scripted_transport.h). Addresses served in-process (local_hosts.h) are answered by
// their handler instead, whatever the transport, offline too.
#pragma once

#include "engine/core/routine.h"
#include "engine/net/http_request.h"
#include "engine/net/http_transport.h"

#include <memory>
#include <span>

namespace engine {

class ScriptedTransport;

class Http {
public:
    static HttpRequestPtr send(HttpRequestSpec spec);
    static HttpRequestPtr get(std::string url) { return send(HttpRequestSpec::get(std::move(url))); }
    static HttpRequestPtr head(std::string url) { return send(HttpRequestSpec::head(std::move(url))); }
    static HttpRequestPtr postForm(std::string url, const HttpForm& form) {
        return send(HttpRequestSpec::postForm(std::move(url), form));
    }
    static HttpRequestPtr postText(std::string url, std::string text,
                                   std::string contentType = "text/plain; charset=utf-8") {
        return send(HttpRequestSpec::postText(std::move(url), std::move(text), std::move(contentType)));
    }
    static HttpRequestPtr put(std::string url, std::span<const std::uint8_t> bytes,
                              std::string contentType = "application/octet-stream") {
        return send(HttpRequestSpec::put(std::move(url), bytes, std::move(contentType)));
    }

    // Once per frame: moves every transfer on and completes those that ended.
    static void pump();
    // For tools and tests that run outside the frame loop: wait for activity (up to maxMs), then pump.
    static void waitAndPump(int maxMs);
    // Loops waitAndPump until the request is done or about maxMs have passed; true when done.
    static bool pumpUntilDone(const HttpRequest& request, int maxMs);
    static std::size_t activeCount();

    // The transport in use; the libcurl one is made on first use.
    static HttpTransport& transport();
    // Replaces the transport. Requests still under way on the old one end as cancelled.
    static void setTransport(std::unique_ptr<HttpTransport> transport);
    // Installs a fresh scripted transport and returns it (tests).
    static ScriptedTransport& useScripted();
    // Back to the libcurl transport, made afresh on next use.
    static void reset();
};

// co_await engine::waitFor(request) in a routine: resumes once the request is done (also when it was
// cancelled). The wait keeps the request alive; a routine that dies with its host lets it go.
inline WaitFor waitFor(HttpRequestPtr request) {
    return waitUntil([request = std::move(request)] { return !request || request->done(); });
}
inline WaitFor waitFor(const HttpRequestOwner& owner) {
    return waitFor(owner.shared());
}

} // namespace engine
