/*
 * Checks the download queue, the size probe, the error paths and the masking of the geolocation
 * key against scripted HTTP replies, so nothing goes out on a real network. A test scripts replies
 * for an address, starts a request with a callback, and steps the headless engine until the
 * callback has run. It then compares what the callback received, what the transport recorded as
 * sent, or what a log capture holds. The queue and the geolocation settings are static, so they
 * outlive a test and have to be cleared around it.
 */
#include "foundation/web_request.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/net/http.h"
#include "engine/net/scripted_transport.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

namespace {

using ZXUtils::WebRequest;

// Holds an engine booted on an empty scene and the transport that answers in place of a server.
// The tests need the engine because requests advance only while the harness steps frames.
class WebRequestTest : public ::testing::Test {
protected:
    // Queue and state are cleared before the boot so that leftovers from another test cannot run
    // during its frames. The scene has to be registered first, as the harness boots it by name.
    void SetUp() override {
        WebRequest::ResetForTests();
        WebRequest::ClearQueue();
        engine::SceneManager::registerScene("web", [](engine::Scene&) {});
        ASSERT_TRUE(harness.boot("web"));
        transport = &engine::Http::useScripted();
    }
    // The host and key are static strings that one test fills in; left set, they would carry over
    // to the next test in the same process.
    void TearDown() override {
        WebRequest::ClearQueue();
        WebRequest::ResetForTests();
        WebRequest::GeoServiceHost.clear();
        WebRequest::GeoServiceKey.clear();
        engine::Http::reset();
    }
    // Scripts two replies for one address because a download sends two requests: the HEAD probe
    // takes the reply with Content-Length, then the GET takes the one with the body. The order of
    // the two add calls therefore matters.
    void sized(const std::string& url, const char* length, std::string body) {
        transport->add(url, engine::ScriptedReply::ok("").header("Content-Length", length));
        transport->add(url, engine::ScriptedReply::ok(std::move(body)));
    }
    engine::HeadlessHarness harness;
    engine::ScriptedTransport* transport = nullptr;
};

TEST_F(WebRequestTest, QueuedRequestsRunInOrderEachAfterItsProbe) {
    sized("http://127.0.0.1/a", "10", "A");
    sized("http://127.0.0.1/b", "10", "B");
    sized("http://127.0.0.1/c", "10", "C");
    std::vector<std::string> got;
    // Marks a failed answer with "!", so the one comparison of "A", "B", "C" checks order, text
    // and success together.
    auto record = [&](const std::string&, const std::string& text, bool failed) {
        got.push_back(text + (failed ? "!" : ""));
    };
    WebRequest::DownloadData("http://127.0.0.1/a", record);
    WebRequest::DownloadData("http://127.0.0.1/b", record);
    WebRequest::DownloadData("http://127.0.0.1/c", record);
    // Bounded at 60 frames, so a queue that stalls shows up as a failed comparison below and not
    // as a hang.
    harness.stepUntil([&] { return got.size() == 3; }, 60);
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "C"}));
    std::vector<std::string> sent;
    // Method and address are joined to show the interleaving: the probe for b may go out only
    // after the GET for a.
    for (const auto& s : transport->sent())
        sent.push_back(std::string(engine::httpMethodName(s.method)) + " " + s.url);
    EXPECT_EQ(sent, (std::vector<std::string>{"HEAD http://127.0.0.1/a", "GET http://127.0.0.1/a",
                                              "HEAD http://127.0.0.1/b", "GET http://127.0.0.1/b",
                                              "HEAD http://127.0.0.1/c", "GET http://127.0.0.1/c"}));
}

TEST_F(WebRequestTest, ProbeLogsTheScaledSize) {
    struct Case {
        const char* length;
        const char* line;
    };
    // Units step by 1024, and a value moves up only when it is above the limit: 2097152 / 1024 /
    // 1024 gives 2.00MB and 1536 / 1024 gives 1.50KB, but exactly 1024 stays in bytes. Zero is
    // printed bare, without decimals or unit.
    const Case cases[] = {
        {"2097152", "size: 2.00MB"}, {"1024", "size: 1,024.00B"}, {"1536", "size: 1.50KB"}, {"0", "size: 0"}};
    for (const auto& c : cases) {
        // The length becomes part of the address, so each case has its own scripted replies and
        // its own log line.
        std::string url = std::string("http://127.0.0.1/f") + c.length;
        sized(url, c.length, "x");
        engine::LogCapture capture;
        bool done = false;
        WebRequest::DownloadData(url, [&](const std::string&, const std::string&, bool) { done = true; });
        harness.stepUntil([&] { return done; }, 60);
        EXPECT_TRUE(capture.contains(std::string("data @\"") + url + "\" " + c.line)) << c.length;
    }
}

TEST_F(WebRequestTest, FailedTextRequestGivesEmptyTextAndFailed) {
    // The 404 carries a body on purpose: the callback must receive empty text, not the server's
    // error page.
    transport->add("http://127.0.0.1/gone", engine::ScriptedReply::ok("not found", 404));
    // Starts at a value the callback must overwrite, so the empty string checked below cannot be
    // just the initial one.
    std::string text = "unset";
    bool failed = false, done = false;
    WebRequest::DownloadData("http://127.0.0.1/gone", [&](const std::string&, const std::string& t, bool f) {
        text = t;
        failed = f;
        done = true;
    });
    harness.stepUntil([&] { return done; }, 60);
    EXPECT_TRUE(failed);
    EXPECT_EQ(text, "");
}

TEST_F(WebRequestTest, InvalidImageAddressesAreRefused) {
    // One address has a scheme that is not accepted for images, the other is a relative path with
    // no scheme.
    for (const char* url : {"ftp://127.0.0.1/x.png", "images/x.png"}) {
        engine::LogCapture capture;
        EXPECT_FALSE(WebRequest::DownloadImage(url, nullptr));
        EXPECT_TRUE(capture.contains("Url not valid!"));
    }
    // A refused address must not leave an entry behind in the queue.
    EXPECT_EQ(WebRequest::QueuedCount(), 0u);
}

TEST_F(WebRequestTest, GeolocationKeyComesFromSettingsAndNeverReachesTheLog) {
    WebRequest::GeoServiceHost = "geo.example.test";
    WebRequest::GeoServiceKey = "k3y";
    transport->add("https://geo.example.test/?api-key=k3y", engine::ScriptedReply::fail("refused"));
    engine::LogCapture capture;
    // No callback is passed, so the failing probe also covers a request that nobody waits for.
    auto spec = WebRequest::GetGeoData(nullptr);
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->url, "https://geo.example.test/?api-key=k3y");
    EXPECT_EQ(spec->headers.get("Cookie"), "");
    harness.step(5);
    ASSERT_TRUE(capture.contains("Error retrieving size of data @\"https://geo.example.test/?api-key=***\""));
    for (const auto& m : capture.messages()) {
        if (m.text.rfind("HTTP ", 0) == 0) continue; // the client's own failure line
        EXPECT_EQ(m.text.find("k3y"), std::string::npos) << m.text;
    }
    // Masks the value of each query parameter, not just the key's, keeps the names, and drops the
    // fragment: "x=1#top" becomes "x=***".
    EXPECT_EQ(WebRequest::LogUrl("https://h/p?api-key=k3y&x=1#top"), "https://h/p?api-key=***&x=***");
}

} // namespace
