// A transport without sockets for unit tests: replies are scripted per address and arrive after a number
// of pumps. Every request sent is recorded so a test can check what went out.
#pragma once

#include "engine/net/http_transport.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptedReply {
    long status = 200;
    std::vector<HttpHeader> headers;
    std::string body;
    int delayFrames = 0; // pumps to wait before the reply arrives; it arrives on pump delayFrames + 1
    // Transport or Timeout: the transfer fails with failureText instead of answering.
    HttpFailure failure = HttpFailure::None;
    std::string failureText;
    std::string redirectTo; // the address the reply came from after a redirect

    static ScriptedReply ok(std::string body, long status = 200);
    static ScriptedReply fail(std::string text, HttpFailure failure = HttpFailure::Transport);
    ScriptedReply& header(std::string name, std::string value);
    ScriptedReply& delay(int frames);
    ScriptedReply& redirect(std::string finalUrl);
};

struct SentRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::string contentType;
};

class ScriptedTransport : public HttpTransport {
public:
    ~ScriptedTransport() override;

    // Replies to one address (query included) are used in the order added; the last one repeats.
    void add(std::string url, ScriptedReply reply);
    // The reply for addresses with nothing scripted; without one they fail as a transport error.
    void setFallback(ScriptedReply reply) { m_fallback = std::move(reply); }
    // Simulated time per pump, which the per-request total time-out is measured in.
    void setFrameMs(double ms) { m_frameMs = ms; }

    const std::vector<SentRequest>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    void start(HttpRequest& request) override;
    void abort(HttpRequest& request) override;
    void pump() override;
    std::size_t activeCount() const override { return m_pending.size(); }

private:
    struct Pending {
        HttpRequest* request = nullptr;
        ScriptedReply reply;
        int frames = 0;
    };

    ScriptedReply pick(const std::string& url);

    std::map<std::string, std::deque<ScriptedReply>> m_scripts;
    std::optional<ScriptedReply> m_fallback;
    std::vector<Pending> m_pending;
    std::vector<SentRequest> m_sent;
    double m_frameMs = 1000.0 / 60.0;
};

} // namespace engine
