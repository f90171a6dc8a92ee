/*
 * Runs ZXPHPRequest against a scripted transport, so replies come from the test and no server is
 * needed. A test queues a reply, builds a request and calls send(), which runs the request as a
 * routine on a host component while the harness steps until the download ends. The checks then
 * read what the transport received, the parsed response type and the captured log. The last test
 * needs no fixture because its request is never performed.
 */
#include "foundation/zx_php_request.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/net/scripted_transport.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

namespace {

using RT = ZXPHPRequest::PHPResponseType;
const std::string URL = "http://127.0.0.1/level.php?token=secret42";

class PHPRequestTest : public ::testing::Test {
protected:
    // The scene has to be registered before boot() can start it by name, and the host is created
    // after boot so that it belongs to the running scene.
    void SetUp() override {
        engine::SceneManager::registerScene("net", [](engine::Scene&) {});
        ASSERT_TRUE(harness.boot("net"));
        transport = &engine::Http::useScripted();
        host = engine::GameObject::create("Host")->addComponent<engine::Component>();
    }
    void TearDown() override { engine::Http::reset(); }
    void send(ZXPHPRequest& req, bool post = true) {
        host->startRoutine(req.PerformRequest(post));
        harness.stepUntil([&] { return !req.IsDownloading(); }, 30);
    }
    engine::HeadlessHarness harness;
    engine::ScriptedTransport* transport = nullptr;
    engine::Component* host = nullptr;
};

TEST_F(PHPRequestTest, FormBodyStartsWithTheFunctionAndKeepsFieldOrder) {
    transport->add(URL, engine::ScriptedReply::ok(R"({"fR":{"m":"success"}})"));
    ZXPHPRequest req(URL, "level/add");
    req.AddKeyValue("n", "Seg 1");
    req.AddKeyValue("d", "{\"a\":1}&x");
    req.AddKeyValue("t", "0");
    // A repeated key is refused and the first value stays: the body below holds n once, as "Seg
    // 1".
    EXPECT_FALSE(req.AddKeyValue("n", "again"));
    send(req);
    ASSERT_EQ(transport->sent().size(), 1u);
    // The function name goes first as _f, with its slash escaped as %2F. The & inside d must
    // become %26, or x would read as a new field.
    EXPECT_EQ(transport->sent()[0].body, "_f=level%2Fadd&n=Seg+1&d=%7B%22a%22%3A1%7D%26x&t=0");
    // rfind with position 0 is a prefix test, so a suffix such as a charset may follow.
    EXPECT_EQ(transport->sent()[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_FALSE(req.DidErrorOccur());
    EXPECT_EQ(req.ResponseType, RT::success);
}

TEST_F(PHPRequestTest, ReplyTable) {
    struct Case {
        const char* reply;
        RT want;
        size_t errors;
    };
    // Names match by case, so "Success" fails where "success" parses. Text that isn't JSON, a
    // missing fR and a numeric m also give BadParse, with one logged error per reply.
    const Case cases[] = {
        {R"({"fR":{"m":"success"}})", RT::success, 0},
        {R"({"fR":{"m":"name_in_use"}})", RT::name_in_use, 0},
        {R"({"fR":{"m":"dns"}})", RT::dns, 0},
        {"OK", RT::BadParse, 1},
        {"{}", RT::BadParse, 1},
        {R"({"fR":{"m":"Success"}})", RT::BadParse, 1},
        {R"({"fR":{"m":3}})", RT::BadParse, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // A separate URL for each case keeps the replies from mixing on the shared transport.
        transport->add(URL + "&case=" + c.reply, engine::ScriptedReply::ok(c.reply));
        ZXPHPRequest req(URL + "&case=" + c.reply, "level/loadAll");
        engine::LogCapture capture;
        send(req);
        EXPECT_EQ(req.ResponseType, c.want);
        EXPECT_EQ(capture.count(engine::LogLevel::Error), c.errors);
    }
}

TEST_F(PHPRequestTest, FailedResendNeverReadsAsTheEarlierSuccess) {
    transport->add(URL, engine::ScriptedReply::ok(R"({"fR":{"m":"success"}})"));
    // Two replies queued under one URL are served in order: the first send succeeds, the second
    // fails.
    transport->add(URL, engine::ScriptedReply::fail("connection refused"));
    ZXPHPRequest req(URL, "level/delete");
    send(req);
    ASSERT_EQ(req.ResponseType, RT::success);
    // Capturing starts after the successful send, so the count of one warning covers the failed
    // one alone.
    engine::LogCapture capture;
    send(req);
    EXPECT_TRUE(req.DidErrorOccur());
    EXPECT_EQ(req.ResponseType, RT::BadParse);
    EXPECT_FALSE(req.JSONData().exists());
    ASSERT_EQ(capture.count(engine::LogLevel::Warning), 1u);
    for (const auto& m : capture.messages()) {
        if (m.level == engine::LogLevel::Warning) {
            EXPECT_EQ(m.text, "[Network]ZXPHPRequest.PerformRequest Error: connection refused");
        }
    }
    // The request URL carries a token in its query, so the warning may hold the transport's error
    // but not the URL.
    EXPECT_FALSE(capture.contains("secret42"));
}

TEST_F(PHPRequestTest, GetEscapesEachKeyAndValue) {
    ZXPHPRequest req("http://127.0.0.1/s.php");
    req.AddKeyValue("a", "x y");
    req.AddKeyValue("b", "1");
    // A space becomes %20 in the query, while the form body above writes it as +.
    EXPECT_EQ(req.QueryUrl(), "http://127.0.0.1/s.php?a=x%20y&b=1");
    ZXPHPRequest tricky("http://127.0.0.1/s.php");
    tricky.AddKeyValue("k&=", "v&b=2");
    EXPECT_EQ(tricky.QueryUrl(), "http://127.0.0.1/s.php?k%26%3D=v%26b%3D2");
    // No reply was added for this URL, so the fallback answers it.
    transport->setFallback(engine::ScriptedReply::ok(R"({"fR":{"m":"failed"}})"));
    send(req, false);
    EXPECT_EQ(transport->sent().back().url, "http://127.0.0.1/s.php?a=x%20y&b=1");
    EXPECT_EQ(req.ResponseType, RT::failed);
}

TEST(PHPRequest, NoTransferIsAnError) {
    ZXPHPRequest req("http://127.0.0.1/s.php", "f");
    EXPECT_TRUE(req.DidErrorOccur());
    EXPECT_EQ(req.Error(), "Download data was null");
}

} // namespace
