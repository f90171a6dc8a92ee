// In-process hosts: an address answered by a handler in this process instead of the network, through the
// same requests and replies (the level editor's own level store is one). Http::send hands a request whose
// address lies under a served base to the handler; the reply arrives at a later Http::pump, as a network
// reply would, never inside send.
//
//   int id = engine::LocalHosts::serve("http://levels.localhost/kz/api", [](const HttpRequestSpec& r) {
//       HttpReply reply; reply.status = 200; reply.body = answer(r.body); return reply;
//   });
//   ...
//   engine::LocalHosts::stop(id);
#pragma once

#include "engine/net/http_request.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class HttpTransport;

class LocalHosts {
public:
    using Handler = std::function<HttpReply(const HttpRequestSpec& request)>;

    // Serves every address that is base itself or continues it with '/', '?' or '#'. A base served twice
    // goes to the newer handler. Returns the id to stop it with.
    static int serve(std::string base, Handler handler);
    // Requests under way to it end as cancelled.
    static void stop(int id);
    static bool serves(std::string_view url);

    // The transport that answers the served addresses (Http uses it).
    static HttpTransport& transport();
};

} // namespace engine
