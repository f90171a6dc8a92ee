// libcurl against the local server: what goes on the wire (form fields, bytes, headers, methods) and
// transfers that run side by side or are cancelled mid-way.
#include "tests/engine/net/local_server.h"
#include "tests/engine/net/reply_cases.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Parsing runs with exceptions off, so a reply that is not JSON gives a discarded value and shows
// up as failed expectations instead of ending the test with a throw.
nlohmann::json echoOf(const HttpRequest& r) {
    EXPECT_TRUE(r.succeeded()) << r.error();
    return nlohmann::json::parse(r.text(), nullptr, false);
}

class HttpSocketTest : public LocalServerTest {};

TEST_F(HttpSocketTest, FormFieldsArriveInOrderAndDecodeToTheSameText) {
    // The values cover what form encoding can break. Sent raw, "a&b=c+d e" would split at the &
    // into two fields and its + would decode to a space. The others add a slash, JSON with
    // multi-byte UTF-8, and an empty value that must still arrive as a field.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"_f", "level/add"}, {"n", "a&b=c+d e"}, {"d", "{\"name\":\"Caf\xC3\xA9 \xE2\x82\xAC\",\"x\":1.5}"},
        {"t", "1"},          {"empty", ""},
    };
    HttpForm form;
    for (const auto& [k, v] : fields)
        form.add(k, v);
    auto r = fetch(HttpRequestSpec::postForm(url("/echo"), form));
    const nlohmann::json echo = echoOf(*r);
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["contentType"], "application/x-www-form-urlencoded");
    // Stops here on a wrong count, since the loop indexes the echoed array by the positions of the
    // sent fields.
    ASSERT_EQ(echo["form"].size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(echo["form"][i][0], fields[i].first);
        EXPECT_EQ(echo["form"][i][1], fields[i].second);
    }
}

TEST_F(HttpSocketTest, PutSendsEveryByteAndPostTextItsContentType) {
    // Zeros at the start and in the middle show that the body is sent by length: treated as a C
    // string it would be empty, not 6 bytes.
    const std::uint8_t bytes[] = {0, 1, 2, 'a', 0, 0x7F};
    auto put = fetch(HttpRequestSpec::put(url("/echo"), bytes));
    nlohmann::json echo = echoOf(*put);
    EXPECT_EQ(echo["method"], "PUT");
    EXPECT_EQ(echo["bodySize"], sizeof bytes);
    EXPECT_EQ(echo["contentType"], "application/octet-stream");

    auto text = fetch(HttpRequestSpec::postText(url("/echo"), "{\"a\":1}", "application/json"));
    echo = echoOf(*text);
    EXPECT_EQ(echo["body"], "{\"a\":1}");
    EXPECT_EQ(echo["contentType"], "application/json");
}

TEST_F(HttpSocketTest, RequestHeadersAndQueryAreSent) {
    // The query must arrive as written: neither decoded to a space nor escaped again to %2520.
    HttpRequestSpec spec = HttpRequestSpec::get(url("/echo?a=x%20y&b=1"));
    spec.headers.add("X-Tibbet", "run");
    auto r = fetch(spec);
    const nlohmann::json echo = echoOf(*r);
    EXPECT_EQ(echo["query"], "a=x%20y&b=1");
    EXPECT_EQ(echo["headers"]["X-Tibbet"], "run");
}

TEST_F(HttpSocketTest, HeadGivesHeadersWithoutBody) {
    auto r = fetch(HttpRequestSpec::head(url("/images/ad_small.png")));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->text(), "");
    EXPECT_EQ(r->header("content-type"), "image/png");
    EXPECT_NE(r->header("Content-Length"), "");
}

TEST_F(HttpSocketTest, ReplyHeaderKeepsTheServersSpelling) {
    auto r = fetch(HttpRequestSpec::get(url("/houseads/true")));
    ASSERT_TRUE(r->succeeded()) << r->error();
    bool exact = false;
    // header() matches any case and would accept "ip_country" as well, so the raw list is compared
    // to prove the spelling.
    for (const HttpHeader& h : r->headers().all())
        exact |= h.name == "IP_COUNTRY" && h.value == "DE";
    EXPECT_TRUE(exact);
    EXPECT_NE(r->text().find("<container"), std::string::npos);
}

TEST_F(HttpSocketTest, SeveralInFlightEachGetTheirOwnReply) {
    // The delay holds back the request that is started first, so replies handed out in order of
    // sending would end up with the wrong owners.
    server().setFault("/ad/71.json", fault(testserver::Fault::Kind::Delay, 200));
    auto slow = Http::get(url("/ad/71.json"));
    auto region = Http::get(url("/getconfig/pubvendors"));
    auto image = Http::get(url("/images/ad_full.png"));
    // Waiting for the slow request pumps the other two as well, so their own waits may find them
    // already done.
    for (const auto* r : {&slow, &region, &image})
        ASSERT_TRUE(Http::pumpUntilDone(**r, WAIT_MS));
    EXPECT_NE(slow->text().find("slots"), std::string::npos);
    EXPECT_NE(region->text().find("is_request_in_eea_or_unknown"), std::string::npos);
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the offset of 1.
    EXPECT_EQ(image->text().substr(1, 3), "PNG");
}

TEST_F(HttpSocketTest, CancelStopsATransferUnderWay) {
    server().setFault("/ad/71.json", fault(testserver::Fault::Kind::Delay, 5000));
    auto r = Http::get(url("/ad/71.json"));
    // Pumps until the server has counted the request, so the cancel meets a transfer that is
    // really under way. The 5000 ms delay keeps the reply from arriving first.
    for (int i = 0; i < 200 && server().hits("/ad/71.json") == 0; ++i)
        Http::waitAndPump(5);
    ASSERT_EQ(server().hits("/ad/71.json"), 1);
    r->cancel();
    EXPECT_TRUE(r->done());
    EXPECT_EQ(r->failure(), HttpFailure::Cancelled);
    EXPECT_EQ(Http::activeCount(), 0u);
}

TEST_F(HttpSocketTest, ServerGoneIsATransportFailure) {
    // The address is built while the server is still running, because url() asks the server for
    // its base address.
    const std::string address = url("/ad/71.json");
    server().stop();
    auto r = fetch(HttpRequestSpec::get(address));
    EXPECT_EQ(r->failure(), HttpFailure::Transport);
    // No HTTP response was received, so there is no status to report and it stays 0.
    EXPECT_EQ(r->status(), 0);
    EXPECT_FALSE(r->error().empty());
}

} // namespace
