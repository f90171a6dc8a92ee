// The reply cases through the scripted transport and through libcurl against the local server: both give
// the same done flag, status, failure kind, error text, body and final address.
#include "tests/engine/net/local_server.h"
#include "tests/engine/net/reply_cases.h"

#include "engine/net/scripted_transport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const std::string SCRIPTED_BASE = "http://scripted.test";

// Shared by both suites, so a case cannot be judged differently per transport. The expected
// strings are tested by their first character: they may be empty but must not be null. A failed
// ASSERT leaves only this function, not the calling test.
void expectReply(const ReplyCase& c, const HttpRequest& r) {
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.status(), c.status);
    EXPECT_EQ(r.failure(), c.failure) << httpFailureName(r.failure()) << ": " << r.error();
    if (*c.errorContains) {
        EXPECT_NE(r.error().find(c.errorContains), std::string::npos) << r.error();
    } else {
        EXPECT_EQ(r.error(), "");
    }
    // A 404 has a readable body and a status but still does not count as succeeded.
    EXPECT_EQ(r.succeeded(), c.failure == HttpFailure::None);
    if (*c.bodyContains) {
        EXPECT_NE(r.text().find(c.bodyContains), std::string::npos) << r.text();
    } else {
        EXPECT_EQ(r.text(), "");
    }
    if (*c.finalPath) {
        EXPECT_TRUE(r.finalUrl().ends_with(c.finalPath)) << r.finalUrl();
    }
}

// The name becomes part of the test name, so gtest needs it to be unique and made of letters,
// digits or underscores.
std::string caseName(const ::testing::TestParamInfo<ReplyCase>& info) {
    return info.param.name;
}

class ScriptedReplyTest : public ::testing::TestWithParam<ReplyCase> {
protected:
    void TearDown() override { Http::reset(); }
    LogCapture m_log;
};

TEST_P(ScriptedReplyTest, GivesReplyFields) {
    const ReplyCase& c = GetParam();
    ScriptedTransport& t = Http::useScripted();
    ScriptedReply reply = c.scripted;
    const std::string redirect = c.scriptedRedirect;
    if (!redirect.empty()) reply.redirect(redirect.starts_with("/") ? SCRIPTED_BASE + redirect : redirect);
    t.add(SCRIPTED_BASE + c.path, reply);

    HttpRequestSpec spec = HttpRequestSpec::get(SCRIPTED_BASE + c.path);
    spec.options = c.options;
    auto r = Http::send(spec);
    // The bound keeps a reply that never comes from hanging the test; it exceeds the longest
    // scripted delay, 60 pumps.
    for (int frame = 0; frame < 120 && !r->done(); ++frame)
        Http::pump();
    expectReply(c, *r);
}

INSTANTIATE_TEST_SUITE_P(Http, ScriptedReplyTest, ::testing::ValuesIn(replyCases()), caseName);

// WithParamInterface adds only the parameter, because LocalServerTest already brings in the gtest
// base class.
class SocketReplyTest : public LocalServerTest, public ::testing::WithParamInterface<ReplyCase> {
protected:
    LogCapture m_log;
};

TEST_P(SocketReplyTest, GivesReplyFields) {
    const ReplyCase& c = GetParam();
    // The fault is keyed by path and must be in place before the request goes out.
    if (c.fault.kind != testserver::Fault::Kind::None) server().setFault(c.path, c.fault);
    HttpRequestSpec spec = HttpRequestSpec::get(url(c.path));
    spec.options = c.options;
    auto r = fetch(spec);
    expectReply(c, *r);
    // Exactly one hit means the client does not retry by itself, even after a dropped connection
    // or a timeout.
    EXPECT_EQ(server().hits(c.path), 1);
}

INSTANTIATE_TEST_SUITE_P(Http, SocketReplyTest, ::testing::ValuesIn(replyCases()), caseName);

} // namespace
