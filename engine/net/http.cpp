#include "engine/net/http.h"

#include "engine/net/curl_transport.h"
#include "engine/net/local_hosts.h"
#include "engine/net/scripted_transport.h"

#include <chrono>
#include <vector>

namespace engine {

namespace {

struct HttpState {
    std::unique_ptr<HttpTransport> transport;
    // Requests refused before reaching a transport; they end at the next pump like any other.
    std::vector<std::weak_ptr<HttpRequest>> refused;
};

HttpState& state() {
    static HttpState s;
    return s;
}

} // namespace

HttpRequestPtr Http::send(HttpRequestSpec spec) {
    auto request = std::make_shared<HttpRequest>(std::move(spec));
    if (!isHttpUrl(request->url())) {
        state().refused.push_back(request);
        return request;
    }
    HttpTransport& t = LocalHosts::serves(request->url()) ? LocalHosts::transport() : transport();
    request->m_transport = &t;
    t.start(*request);
    return request;
}

void Http::pump() {
    HttpState& s = state();
    if (!s.refused.empty()) {
        std::vector<std::weak_ptr<HttpRequest>> refused;
        refused.swap(s.refused);
        for (auto& weak : refused) {
            HttpRequestPtr request = weak.lock();
            if (!request || request->done()) continue;
            HttpReply reply;
            reply.failure = HttpFailure::BadScheme;
            const std::string scheme = urlScheme(request->url());
            reply.error = scheme.empty() ? std::string("Not an absolute http or https address")
                                         : "Scheme not allowed: " + scheme;
            request->complete(std::move(reply));
        }
    }
    if (s.transport) s.transport->pump();
    LocalHosts::transport().pump();
}

void Http::waitAndPump(int maxMs) {
    HttpState& s = state();
    if (s.transport && s.refused.empty() && LocalHosts::transport().activeCount() == 0 &&
        s.transport->activeCount() > 0)
        s.transport->wait(maxMs);
    pump();
}

bool Http::pumpUntilDone(const HttpRequest& request, int maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!request.done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        waitAndPump(static_cast<int>(std::min<long long>(left.count(), 50)));
    }
    return request.done();
}

std::size_t Http::activeCount() {
    HttpState& s = state();
    return s.refused.size() + (s.transport ? s.transport->activeCount() : 0) +
           LocalHosts::transport().activeCount();
}

HttpTransport& Http::transport() {
    HttpState& s = state();
    if (!s.transport) s.transport = std::make_unique<CurlTransport>();
    return *s.transport;
}

void Http::setTransport(std::unique_ptr<HttpTransport> transport) {
    HttpState& s = state();
    std::unique_ptr<HttpTransport> old = std::move(s.transport);
    s.transport = std::move(transport);
    old.reset();
}

ScriptedTransport& Http::useScripted() {
    auto scripted = std::make_unique<ScriptedTransport>();
    ScriptedTransport& ref = *scripted;
    setTransport(std::move(scripted));
    return ref;
}

void Http::reset() {
    setTransport(nullptr);
    state().refused.clear();
}

} // namespace engine
