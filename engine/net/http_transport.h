// The backend interface under Http: the libcurl transport for real traffic and the scripted transport for
// unit tests implement it.
#pragma once

#include "engine/net/http_request.h"

#include <cstddef>

namespace engine {

class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Takes up a request. Its reply must arrive through finish() during a later pump(), never in here.
    virtual void start(HttpRequest& request) = 0;
    // Forgets a request that was cancelled or is being destroyed; finish() must not be called for it.
    virtual void abort(HttpRequest& request) = 0;
    // Moves transfers on without blocking; called once per frame.
    virtual void pump() = 0;
    // Blocks up to maxMs until a transfer has something to do; for tools and tests that loop on pump().
    virtual void wait(int maxMs) { (void)maxMs; }
    virtual std::size_t activeCount() const = 0;

protected:
    // Hands the reply to its request: derives the error text of a status of 400 and above, fills in a
    // missing error text, logs transport failures (address redacted) and marks the request done.
    static void finish(HttpRequest& request, HttpReply reply);
    // A transport that goes away while requests are under way ends them as cancelled.
    static void finishCancelled(HttpRequest& request, std::string_view why);
};

} // namespace engine
