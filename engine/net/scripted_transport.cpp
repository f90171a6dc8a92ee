/*
 * Plays canned HTTP replies back to requests, with time counted in pumps instead of read from a
 * clock. start() settles which reply a request gets and queues it beside a frame counter; pump()
 * advances the counters, turns due entries into an HttpReply and hands them to finish(). Scripts
 * are used up by start(), not by arrival, so the order of starting decides who gets which reply.
 * The queue holds plain pointers, so a request must outlive its entry or be taken out through
 * abort().
 */
#include "engine/net/scripted_transport.h"

#include <algorithm>

namespace engine {

ScriptedReply ScriptedReply::ok(std::string body, long status) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

ScriptedReply ScriptedReply::fail(std::string text, HttpFailure failure) {
    ScriptedReply r;
    r.status = 0;
    r.failure = failure;
    r.failureText = std::move(text);
    return r;
}

ScriptedReply& ScriptedReply::header(std::string name, std::string value) {
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

ScriptedReply& ScriptedReply::delay(int frames) {
    delayFrames = frames;
    return *this;
}

ScriptedReply& ScriptedReply::redirect(std::string finalUrl) {
    redirectTo = std::move(finalUrl);
    return *this;
}

ScriptedTransport::~ScriptedTransport() {
    std::vector<Pending> pending;
    // Emptied before the loop, so code run by finishCancelled() finds nothing active here and
    // cannot disturb the walk.
    pending.swap(m_pending);
    for (Pending& p : pending)
        finishCancelled(*p.request, "HTTP client shut down");
}

void ScriptedTransport::add(std::string url, ScriptedReply reply) {
    m_scripts[std::move(url)].push_back(std::move(reply));
}

ScriptedReply ScriptedTransport::pick(const std::string& url) {
    auto it = m_scripts.find(url);
    if (it != m_scripts.end() && !it->second.empty()) {
        // Copied before pop_front() destroys the element.
        ScriptedReply r = it->second.front();
        if (it->second.size() > 1) it->second.pop_front();
        return r;
    }
    if (m_fallback) return *m_fallback;
    return ScriptedReply::fail("No scripted reply for " + url);
}

void ScriptedTransport::start(HttpRequest& request) {
    const HttpRequestSpec& spec = request.spec();
    m_sent.push_back({spec.method, spec.url, spec.headers, spec.body, spec.contentType});
    // The reply is fixed here: a later add() or setFallback() does not affect requests already
    // started.
    m_pending.push_back({&request, pick(spec.url), 0});
}

void ScriptedTransport::abort(HttpRequest& request) {
    std::erase_if(m_pending, [&](const Pending& p) { return p.request == &request; });
}

void ScriptedTransport::pump() {
    // Collected first: finishing a request never re-enters the transport, but keep the walk simple.
    std::vector<std::pair<HttpRequest*, HttpReply>> finished;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        Pending& p = *it;
        ++p.frames;
        const HttpOptions& options = p.request->spec().options;
        const bool arrived = p.frames > p.reply.delayFrames;
        // Arrival wins over the time-out on the same pump. With 50 ms frames and a 200 ms limit, a
        // delay of 3 arrives on pump 4, while a delay of 4 times out on that pump.
        const bool timedOut = !arrived && p.frames * m_frameMs >= options.totalTimeoutMs;
        if (!arrived && !timedOut) {
            ++it;
            continue;
        }
        HttpReply reply;
        const ScriptedReply& s = p.reply;
        if (timedOut) {
            reply.failure = HttpFailure::Timeout;
            reply.error = "Request timeout";
        } else if (s.failure != HttpFailure::None) {
            reply.failure = s.failure;
            reply.error = s.failureText;
        } else if (!s.redirectTo.empty() && !isHttpUrl(s.redirectTo)) {
            reply.failure = HttpFailure::BadScheme;
            reply.error = "Redirect to a scheme that is not allowed: " + urlScheme(s.redirectTo);
        } else if (s.body.size() > options.maxBodyBytes) {
            // The status is kept here, unlike in the failures above. A body of exactly
            // maxBodyBytes passes.
            reply.status = s.status;
            reply.failure = HttpFailure::BodyTooLarge;
            reply.error = "Reply body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else {
            reply.status = s.status;
            if (p.request->method() != HttpMethod::Head) reply.body = s.body;
            for (const HttpHeader& h : s.headers)
                reply.headers.add(h.name, h.value);
            reply.finalUrl = s.redirectTo;
        }
        finished.emplace_back(p.request, std::move(reply));
        // p and s refer into m_pending and are invalid after this, which is why the request
        // pointer and the reply are stored first.
        it = m_pending.erase(it);
    }
    for (auto& [request, reply] : finished)
        finish(*request, std::move(reply));
}

} // namespace engine
