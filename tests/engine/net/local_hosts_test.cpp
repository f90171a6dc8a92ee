// In-process hosts: a served address is answered by its handler at the next pump (never inside send),
// whatever transport is installed; addresses beside it are not served; stopping cancels what waits.
#include "engine/net/http.h"
#include "engine/net/local_hosts.h"
#include "engine/net/reachability.h"
#include "engine/net/scripted_transport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Served hosts are static state, so each test stores its id here and TearDown stops the host even
// when an ASSERT ends the test early. This matters for handlers that capture test locals by
// reference. An id of 0 means nothing is being served.
class LocalHostsTest : public ::testing::Test {
protected:
    void SetUp() override { Http::useScripted(); }
    void TearDown() override {
        if (id) LocalHosts::stop(id);
        Http::reset();
        Reachability::reset();
    }
    int id = 0;
};

TEST_F(LocalHostsTest, AServedAddressIsAnsweredAtTheNextPumpAndOnlyItsOwn) {
    std::string seen;
    id = LocalHosts::serve("http://levels.localhost/kz/api", [&](const HttpRequestSpec& r) {
        seen = r.body;
        HttpReply reply;
        reply.status = 200;
        reply.body = R"({"fR":{"m":"success"}})";
        return reply;
    });
    // The query is not part of the match: the host was registered without "?token=x" and still
    // answers. The handler receives the body in its encoded form.
    auto request =
        Http::postForm("http://levels.localhost/kz/api?token=x", HttpForm().add("_f", "level/loadAll"));
    EXPECT_FALSE(request->done()) << "answered inside send";
    EXPECT_EQ(Http::activeCount(), 1u);
    Http::pump();
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(request->succeeded());
    EXPECT_EQ(request->text(), R"({"fR":{"m":"success"}})");
    EXPECT_EQ(seen, "_f=level%2FloadAll");

    // Matching is by whole path segments below the served address: "/kz/apix" merely shares its
    // letters, "/kz" lies above it, and "/kz/api/more" lies under it.
    for (const char* beside : {"http://levels.localhost/kz/apix", "http://levels.localhost/kz"})
        EXPECT_FALSE(LocalHosts::serves(beside)) << beside;
    EXPECT_TRUE(LocalHosts::serves("http://levels.localhost/kz/api/more"));
}

TEST_F(LocalHostsTest, StoppingCancelsTheRequestsThatWait) {
    id = LocalHosts::serve("http://levels.localhost/kz/api", [](const HttpRequestSpec&) {
        HttpReply reply;
        reply.status = 200;
        return reply;
    });
    auto request = Http::postForm("http://levels.localhost/kz/api", HttpForm().add("_f", "level/loadAll"));
    // The request was never pumped, so stopping must itself finish it as Cancelled.
    LocalHosts::stop(id);
    // Cleared so that TearDown does not stop the same id again.
    id = 0;
    ASSERT_TRUE(request->done());
    EXPECT_EQ(request->failure(), HttpFailure::Cancelled);
    EXPECT_FALSE(LocalHosts::serves("http://levels.localhost/kz/api"));
}

// Offline cuts the network, not what the game serves itself: the editor's own level store still answers.
TEST_F(LocalHostsTest, AServedAddressAnswersOfflineWhileOtherAddressesFail) {
    Reachability::setTestOverride(false);
    id = LocalHosts::serve("http://levels.localhost/kz/api", [](const HttpRequestSpec&) {
        HttpReply reply;
        reply.status = 200;
        return reply;
    });
    auto local = Http::postForm("http://levels.localhost/kz/api", HttpForm().add("_f", "level/loadAll"));
    // Sent under the same offline override and settled by the same pump, so only the served
    // address explains the different outcomes.
    auto remote = Http::get("http://127.0.0.1:9/kz/api");
    Http::pump();
    ASSERT_TRUE(local->done() && remote->done());
    EXPECT_TRUE(local->succeeded());
    EXPECT_EQ(remote->failure(), HttpFailure::Transport);
}

} // namespace
