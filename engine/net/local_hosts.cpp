/*
 * Answers requests from handlers in this process through one static transport that all LocalHosts
 * functions share. Sending only queues a pointer; the next pump takes the queue, looks up each
 * host by address and runs its handler on the spot. Stopping a host removes it first, then cancels
 * the queued requests that no remaining host covers.
 */
#include "engine/net/local_hosts.h"

#include "engine/net/http_transport.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Host {
    int id = 0;
    std::string base;
    LocalHosts::Handler handler;
};

// Matches whole path segments, with case: base "/api" covers "/api/x" and "/api?q=1" but not
// "/apis", where the next character is 's'. A base should not end in '/', since "/api/" would not
// cover "/api/x".
bool under(std::string_view url, std::string_view base) {
    if (url.substr(0, base.size()) != base) return false;
    if (url.size() == base.size()) return true;
    const char next = url[base.size()];
    return next == '/' || next == '?' || next == '#';
}

class LocalTransport final : public HttpTransport {
public:
    std::vector<Host> hosts;
    int nextId = 1;

    const Host* find(std::string_view url) const {
        // Searched from the newest, so stopping a newer host uncovers an older one with the same
        // base.
        for (auto it = hosts.rbegin(); it != hosts.rend(); ++it)
            if (under(url, it->base)) return &*it;
        return nullptr;
    }

    void start(HttpRequest& request) override { m_pending.push_back(&request); }
    void abort(HttpRequest& request) override { std::erase(m_pending, &request); }
    void pump() override {
        if (m_pending.empty()) return;
        // Taken first: a handler or a finished request may send again, which joins the next pump.
        std::vector<HttpRequest*> now;
        now.swap(m_pending);
        for (HttpRequest* request : now) {
            // Looked up now rather than at start(), so a host added or stopped since sending
            // counts.
            const Host* host = find(request->url());
            if (!host) {
                finishCancelled(*request, "The in-process host stopped serving");
                continue;
            }
            // The handler is copied: it may stop its own host.
            const LocalHosts::Handler handler = host->handler;
            finish(*request, handler(request->spec()));
        }
    }
    std::size_t activeCount() const override { return m_pending.size(); }

    void cancelUnder(std::string_view base) {
        // Collected first, because erasing from m_pending inside the loop over it would invalidate
        // the iteration.
        std::vector<HttpRequest*> gone;
        for (HttpRequest* r : m_pending)
            if (under(r->url(), base) && !find(r->url())) gone.push_back(r);
        for (HttpRequest* r : gone) {
            std::erase(m_pending, r);
            finishCancelled(*r, "The in-process host stopped serving");
        }
    }

private:
    std::vector<HttpRequest*> m_pending;
};

LocalTransport& local() {
    static LocalTransport t;
    return t;
}

} // namespace

int LocalHosts::serve(std::string base, Handler handler) {
    LocalTransport& t = local();
    const int id = t.nextId++;
    t.hosts.push_back(Host{id, std::move(base), std::move(handler)});
    return id;
}

void LocalHosts::stop(int id) {
    LocalTransport& t = local();
    auto it = std::find_if(t.hosts.begin(), t.hosts.end(), [id](const Host& h) { return h.id == id; });
    // An unknown or already stopped id does nothing.
    if (it == t.hosts.end()) return;
    // Copied because the erase destroys the original. The erase must come before cancelUnder(),
    // whose find() would otherwise still see this host and spare its requests.
    const std::string base = it->base;
    t.hosts.erase(it);
    t.cancelUnder(base);
}

bool LocalHosts::serves(std::string_view url) {
    return local().find(url) != nullptr;
}

HttpTransport& LocalHosts::transport() {
    return local();
}

} // namespace engine
