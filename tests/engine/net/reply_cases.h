// The reply cases that both transports must give alike: each names how the scripted transport and the
// local server produce it, and what the request then reads.
#pragma once

#include "engine/net/scripted_transport.h"
#include "tools/testserver/faults.h"

#include <string>
#include <vector>

struct ReplyCase {
    const char* name;
    const char* path;               // requested on the server
    engine::ScriptedReply scripted; // the scripted transport's reply ("{base}" not used)
    const char* scriptedRedirect;   // a path on the scripted base, a full address, or ""
    testserver::Fault fault;        // the local server's fault on `path`
    engine::HttpOptions options;
    // What the request reads once done.
    long status;
    engine::HttpFailure failure;
    const char* errorContains; // "" means the error text must be empty
    const char* bodyContains;  // "" means the body must be empty
    const char* finalPath;     // the final address ends with this ("" unchecked)
};

inline testserver::Fault fault(testserver::Fault::Kind kind, int delayMs = 0, int status = 500,
                               std::size_t bytes = 0) {
    testserver::Fault f;
    f.kind = kind;
    f.delayMs = delayMs;
    f.status = status;
    f.bytes = bytes;
    return f;
}

inline engine::HttpOptions options(int totalTimeoutMs, std::size_t maxBodyBytes = 16u * 1024u * 1024u) {
    engine::HttpOptions o;
    o.totalTimeoutMs = totalTimeoutMs;
    o.maxBodyBytes = maxBodyBytes;
    return o;
}

inline std::vector<ReplyCase> replyCases() {
    using engine::HttpFailure;
    using engine::ScriptedReply;
    using K = testserver::Fault::Kind;
    const std::string list = R"({"slots":[]})";
    return {
        {"Success",
         "/ad/71.json",
         ScriptedReply::ok(list),
         "",
         {},
         {},
         200,
         HttpFailure::None,
         "",
         "slots",
         "/ad/71.json"},
        {"NotFound",
         "/no/such/path",
         ScriptedReply::ok("not found", 404),
         "",
         {},
         {},
         404,
         HttpFailure::Status,
         "HTTP 404 Not Found",
         "not found",
         ""},
        {"ServerError",
         "/ad/71.json",
         ScriptedReply::ok("fault", 500),
         "",
         fault(K::Status, 0, 500),
         {},
         500,
         HttpFailure::Status,
         "HTTP 500",
         "fault",
         ""},
        {"ConnectionDropped",
         "/ad/71.json",
         ScriptedReply::fail("transfer closed"),
         "",
         fault(K::Reset),
         {},
         0,
         HttpFailure::Transport,
         " ",
         "",
         ""},
        {"Timeout", "/ad/71.json", ScriptedReply::ok(list).delay(60), "", fault(K::Delay, 3000), options(300),
         0, HttpFailure::Timeout, "timeout", "", ""},
        {"Redirect",
         "/redirect/ad/71.json",
         ScriptedReply::ok(list),
         "/ad/71.json",
         {},
         {},
         200,
         HttpFailure::None,
         "",
         "slots",
         "/ad/71.json"},
        {"RedirectToFile",
         "/images/ad_small.png",
         ScriptedReply::ok("root:x:0:0"),
         "file:///etc/passwd",
         fault(K::Hostile),
         {},
         0,
         HttpFailure::BadScheme,
         " ",
         "",
         ""},
        {"BodyTooLargeStreamed", "/ad/71.json", ScriptedReply::ok(std::string(256 * 1024, 'x')), "",
         fault(K::Oversized, 0, 500, 256 * 1024), options(30'000, 64 * 1024), 200, HttpFailure::BodyTooLarge,
         "larger than 65536", "", ""},
        {"BodyTooLargeDeclared",
         "/images/ad_full.png",
         ScriptedReply::ok(std::string(192, 'p')),
         "",
         {},
         options(30'000, 100),
         200,
         HttpFailure::BodyTooLarge,
         "larger than 100",
         "",
         ""},
    };
}
