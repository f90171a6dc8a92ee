// The client's own rules over the scripted transport: replies arrive only in pump(), requests are cancelled
// when their owners let go, bad addresses never reach a transport, secrets stay out of the log, and
// routines resume on a finished request.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/http_system.h"
#include "engine/net/reachability.h"
#include "engine/net/scripted_transport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const std::string BASE = "http://scripted.test";

// Http keeps its transport in static state, so each test installs a new scripted one and resets it
// afterwards. m_transport is a non-owning pointer taken once in SetUp; a test that calls
// useScripted() again does not update it. m_log captures messages for the life of the fixture.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { m_transport = &Http::useScripted(); }
    void TearDown() override { Http::reset(); }
    ScriptedTransport& transport() { return *m_transport; }
    ScriptedTransport* m_transport = nullptr;
    LogCapture m_log;
};

TEST_F(HttpClientTest, ReplyArrivesOnlyDuringPumpAfterItsDelay) {
    transport().add(BASE + "/a", ScriptedReply::ok("late").delay(2));
    auto r = Http::get(BASE + "/a");
    EXPECT_FALSE(r->done());
    // A delay of n leaves the request pending through n pumps and completes it on pump n + 1. With
    // delay(2) the first two pumps change nothing and the third delivers.
    Http::pump();
    Http::pump();
    EXPECT_FALSE(r->done());
    Http::pump();
    ASSERT_TRUE(r->done());
    EXPECT_EQ(r->text(), "late");
    EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(HttpClientTest, SeveralInFlightEachGetTheirOwnReply) {
    transport().add(BASE + "/slow", ScriptedReply::ok("slow").delay(3));
    transport().add(BASE + "/fast", ScriptedReply::ok("fast"));
    auto slow = Http::get(BASE + "/slow");
    auto fast = Http::get(BASE + "/fast");
    Http::pump();
    EXPECT_TRUE(fast->done());
    EXPECT_FALSE(slow->done());
    // One pump has already been spent, so three more reach the fourth, which is where delay(3)
    // completes.
    for (int i = 0; i < 3; ++i)
        Http::pump();
    EXPECT_EQ(slow->text(), "slow");
    EXPECT_EQ(fast->text(), "fast");
}

TEST_F(HttpClientTest, SentRequestsCarryMethodBodyContentTypeAndHeaders) {
    transport().setFallback(ScriptedReply::ok(""));
    HttpRequestSpec spec =
        HttpRequestSpec::postForm(BASE + "/kz/api?token=t", HttpForm().add("_f", "level/loadAll"));
    spec.headers.add("Cookie", "");
    // The returned pointer is dropped and the test never pumps, yet sent() must still list the
    // request: the transport records it during send and keeps the record after the request is
    // gone.
    Http::send(spec);
    const std::uint8_t bytes[] = {0, 1, 0xFF};
    Http::put(BASE + "/up", bytes);
    Http::postText(BASE + "/text", "plain words");

    const auto& sent = transport().sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].method, HttpMethod::Post);
    EXPECT_EQ(sent[0].body, "_f=level%2FloadAll");
    EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded");
    // A header with an empty value still counts as present, and the lookup ignores case.
    EXPECT_TRUE(sent[0].headers.has("cookie"));
    EXPECT_EQ(sent[1].method, HttpMethod::Put);
    // The explicit length is needed because the first byte is zero, so a plain C string would be
    // empty.
    EXPECT_EQ(sent[1].body, std::string("\0\1\xFF", 3));
    EXPECT_EQ(sent[2].contentType, "text/plain; charset=utf-8");
}

TEST_F(HttpClientTest, AddressesOtherThanHttpNeverReachTheTransport) {
    for (const char* address : {"file:///etc/passwd", "ftp://example.com/a.png", "../relative", ""}) {
        auto r = Http::get(address);
        // The refusal could be known at once, but it is held until pump so that callers see the
        // same order for bad addresses as for real replies.
        EXPECT_FALSE(r->done()) << "a reply must wait for pump: " << address;
        Http::pump();
        ASSERT_TRUE(r->done());
        EXPECT_EQ(r->failure(), HttpFailure::BadScheme) << address;
        EXPECT_FALSE(r->error().empty());
    }
    EXPECT_TRUE(transport().sent().empty());
}

TEST_F(HttpClientTest, OfflineNothingIsSentAndEveryRequestFailsAsWithoutAConnection) {
    // The fallback would answer any address, so the failures below can only come from the offline
    // state and not from a missing script.
    transport().setFallback(ScriptedReply::ok("answered"));
    Reachability::setTestOverride(false);
    const std::uint8_t bytes[] = {1};
    const HttpRequestPtr requests[] = {
        Http::get(BASE + "/houseads/true"), Http::get("http://127.0.0.1:9/a.png"),
        Http::postForm(BASE + "/kz/api", HttpForm().add("_f", "level/loadAll")),
        Http::put(BASE + "/up", bytes)};
    for (const auto& r : requests)
        EXPECT_FALSE(r->done()) << "a reply must wait for pump: " << r->url();
    Http::pump();
    for (const auto& r : requests) {
        ASSERT_TRUE(r->done()) << r->url();
        EXPECT_EQ(r->failure(), HttpFailure::Transport) << r->url();
        EXPECT_FALSE(r->succeeded());
    }
    EXPECT_TRUE(transport().sent().empty());
    // The same address must work again as soon as the override flips, without replacing the
    // transport.
    Reachability::setTestOverride(true);
    auto online = Http::get(BASE + "/houseads/true");
    Http::pump();
    EXPECT_EQ(online->text(), "answered");
    // TearDown here calls only Http::reset(), so the test clears the reachability override itself
    // to keep it from reaching later tests.
    Reachability::setTestOverride(std::nullopt);
}

TEST_F(HttpClientTest, DroppingTheLastPointerCancelsTheTransfer) {
    transport().add(BASE + "/a", ScriptedReply::ok("x").delay(5));
    auto r = Http::get(BASE + "/a");
    EXPECT_EQ(Http::activeCount(), 1u);
    // r is the only owner, and the count falls from 1 to 0 without a pump. The client must
    // therefore not keep a request alive through its own bookkeeping.
    r.reset();
    EXPECT_EQ(Http::activeCount(), 0u);
    // Delay 5 would complete on the sixth pump, so eight go past the moment the reply was due.
    for (int i = 0; i < 8; ++i)
        Http::pump(); // nothing left to finish, nothing touches freed memory
}

TEST_F(HttpClientTest, OwnerCancelsEvenWhileCopiesLive) {
    transport().add(BASE + "/a", ScriptedReply::ok("x").delay(5));
    HttpRequestPtr copy;
    {
        // Unlike a plain HttpRequestPtr, the owner cancels in its destructor even when other
        // pointers share the request. The copy then sees a finished request at once, with no pump
        // in between.
        HttpRequestOwner owner(Http::get(BASE + "/a"));
        copy = owner.shared();
    }
    ASSERT_TRUE(copy->done());
    EXPECT_EQ(copy->failure(), HttpFailure::Cancelled);
    EXPECT_EQ(Http::activeCount(), 0u);

    // Resetting the owner onto a new request cancels the old one only.
    HttpRequestOwner owner(Http::get(BASE + "/a"));
    HttpRequestPtr first = owner.shared();
    // The argument is evaluated first, so the new request already exists when the old one is
    // cancelled. Both use the same address, which shows that cancelling goes by request and not by
    // address.
    owner.reset(Http::get(BASE + "/a"));
    EXPECT_EQ(first->failure(), HttpFailure::Cancelled);
    EXPECT_FALSE(owner->done());
}

TEST_F(HttpClientTest, CancelAfterDoneKeepsTheReply) {
    transport().add(BASE + "/a", ScriptedReply::ok("kept"));
    auto r = Http::get(BASE + "/a");
    Http::pump();
    // The first outcome is final: a late cancel must not turn a success into Cancelled or clear
    // the body.
    r->cancel();
    EXPECT_TRUE(r->succeeded());
    EXPECT_EQ(r->text(), "kept");
}

TEST_F(HttpClientTest, ReplacingTheTransportEndsOpenRequestsAsCancelled) {
    transport().add(BASE + "/a", ScriptedReply::ok("x").delay(5));
    auto r = Http::get(BASE + "/a");
    // Installing another transport finishes open requests immediately, so a holder of r is not
    // left waiting for a reply that the old transport can no longer give.
    Http::useScripted();
    ASSERT_TRUE(r->done());
    EXPECT_EQ(r->failure(), HttpFailure::Cancelled);
}

TEST_F(HttpClientTest, FailureLogRedactsTheToken) {
    transport().add(BASE + "/kz/api?token=hush-123", ScriptedReply::fail("connection refused"));
    auto r = Http::postForm(BASE + "/kz/api?token=hush-123", HttpForm().add("_f", "level/loadAll"));
    Http::pump();
    ASSERT_TRUE(r->done());
    // This check proves that the address was logged at all; without it the loop below would also
    // pass on an empty log.
    EXPECT_TRUE(m_log.contains("token=***"));
    for (const LogMessage& m : m_log.messages()) {
        EXPECT_EQ(m.text.find("hush-123"), std::string::npos) << m.text;
    }
}

TEST_F(HttpClientTest, ReplyHeadersKeepTheirNamesAndMatchAnyCase) {
    transport().add(BASE + "/true", ScriptedReply::ok("<container/>").header("IP_COUNTRY", "DE"));
    auto r = Http::get(BASE + "/true");
    Http::pump();
    EXPECT_EQ(r->header("ip_country"), "DE");
    ASSERT_EQ(r->headers().size(), 1u);
    EXPECT_EQ(r->headers().all()[0].name, "IP_COUNTRY");
}

TEST_F(HttpClientTest, HeadRepliesCarryHeadersButNoBody) {
    transport().add(BASE + "/f", ScriptedReply::ok("body").header("Content-Length", "4"));
    // The header still announces the 4 bytes of the scripted body, while the text stays empty.
    auto r = Http::head(BASE + "/f");
    Http::pump();
    EXPECT_TRUE(r->succeeded());
    EXPECT_EQ(r->text(), "");
    EXPECT_EQ(r->header("content-length"), "4");
}

// Holds the request so that it outlives the test's own statements, and records what the routine
// saw. A resumedAt of -1 means the routine has not resumed.
struct Waiter : Component {
    HttpRequestPtr request;
    int64_t resumedAt = -1;
    std::string text;
};

Routine awaitReply(Waiter* w) {
    co_await waitFor(w->request);
    w->resumedAt = Time::frameCount();
    w->text = w->request->text();
}

TEST_F(HttpClientTest, RoutineResumesInTheFrameTheReplyArrives) {
    transport().add(BASE + "/a", ScriptedReply::ok("hello").delay(2));
    Engine engine;
    engine.addSystem<HttpSystem>();
    auto* w = GameObject::create("waiter")->addComponent<Waiter>();
    w->request = Http::get(BASE + "/a");
    w->startRoutine(awaitReply(w));
    // The system pumps once per frame, so delay(2) leaves frames 1 and 2 without a reply and frame
    // 3 delivers it. Expecting resumedAt to be 3 also means the routine resumes in the same frame
    // as the pump, not one later.
    engine.stepFrames(2);
    EXPECT_EQ(w->resumedAt, -1);
    engine.step();
    EXPECT_EQ(w->resumedAt, 3);
    EXPECT_EQ(w->text, "hello");
}

TEST_F(HttpClientTest, DestroyedHostLetsItsRequestGo) {
    transport().add(BASE + "/a", ScriptedReply::ok("x").delay(10));
    Engine engine;
    engine.addSystem<HttpSystem>();
    GameObject* go = GameObject::create("waiter");
    auto* w = go->addComponent<Waiter>();
    std::weak_ptr<HttpRequest> watch;
    {
        auto r = Http::get(BASE + "/a");
        watch = r;
        // The request is passed as a parameter so that it is copied into the coroutine's own
        // frame. A capture would live in the temporary lambda, which is gone after this statement
        // while the routine is still suspended. Once r leaves the block, the routine is the sole
        // owner.
        w->startRoutine([](HttpRequestPtr req) -> Routine { co_await waitFor(req); }(r));
    }
    engine.step();
    // Still active after r is gone, which shows that the suspended routine keeps the request
    // alive.
    EXPECT_EQ(Http::activeCount(), 1u);
    destroy(go);
    engine.step();
    // Destroying the host must destroy its suspended routine too, which releases the last pointer
    // and so cancels the transfer well before its delay runs out.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Http::activeCount(), 0u);
}

} // namespace
