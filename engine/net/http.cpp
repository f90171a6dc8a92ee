#include "engine/net/http.h"

#include "engine/net/curl_transport.h"
#include "engine/net/local_hosts.h"
#include "engine/net/reachability.h"
#include "engine/net/scripted_transport.h"

#include <chrono>
#include <vector>

namespace engine {

namespace {

struct HttpState {
    std::unique_ptr<HttpTransport> transport;
    // Requests refused before reaching a transport; they end at the next pump like any other.
    std::vector<std::weak_ptr<HttpRequest>> refused;
    std::vector<std::weak_ptr<HttpRequest>> unreachable;
    // Set once a request has gone to an in-process host: until then a pump has nothing to ask it.
    HttpTransport* local = nullptr;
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
    // Addresses served in-process (the editor's own level store) need no network, so they answer offline
    // too. Anything else, with the network unreachable (the "offline" setting), is not sent: the request
    // fails as it would on a device without a connection.
    const bool local = LocalHosts::serves(request->url());
    if (!local && !Reachability::isReachable()) {
        state().unreachable.push_back(request);
        return request;
    }
    HttpTransport& t = local ? LocalHosts::transport() : transport();
    if (local) state().local = &t;
    request->m_transport = &t;
    t.start(*request);
    return request;
}

void Http::pump() {
    HttpState& s = state();
    const auto failAll = [](std::vector<std::weak_ptr<HttpRequest>>& list, HttpFailure failure,
                            const auto& error) {
        std::vector<std::weak_ptr<HttpRequest>> pending;
        pending.swap(list);
        for (auto& weak : pending) {
            HttpRequestPtr request = weak.lock();
            if (!request || request->done()) continue;
            HttpReply reply;
            reply.failure = failure;
            reply.error = error(*request);
            request->complete(std::move(reply));
        }
    };
    // Requests that never reached a transport end here, in the frame loop like any reply. Most frames have
    // none, so the lists are looked at before anything else is done.
    if (!s.refused.empty())
        failAll(s.refused, HttpFailure::BadScheme, [](const HttpRequest& request) {
            const std::string scheme = urlScheme(request.url());
            return scheme.empty() ? std::string("Not an absolute http or https address")
                                  : "Scheme not allowed: " + scheme;
        });
    if (!s.unreachable.empty())
        failAll(s.unreachable, HttpFailure::Transport,
                [](const HttpRequest&) { return std::string("Network is unreachable (offline)"); });
    if (s.transport) s.transport->pump();
    if (s.local) s.local->pump();
}

void Http::waitAndPump(int maxMs) {
    HttpState& s = state();
    if (s.transport && s.refused.empty() && s.unreachable.empty() &&
        LocalHosts::transport().activeCount() == 0 && s.transport->activeCount() > 0)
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
    return s.refused.size() + s.unreachable.size() + (s.transport ? s.transport->activeCount() : 0) +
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
    state().unreachable.clear();
}

} // namespace engine
