// The local server's documents and fault switches: fixtures link back to the server, each fault changes the
// answer of its path only, and the control paths set faults and read hit counts.
#include "tests/engine/net/local_server.h"

#include "tools/testserver/faults.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace engine;
using Kind = testserver::Fault::Kind;

namespace {

// Switches faults on in a running local server and looks at the status or body that a real HTTP
// request then gets. A fault is kept by the server under a path, so it stays in force for later
// requests in the same test until it is replaced or cleared. Tests install one either directly,
// through a parsed text such as "status:503", or by posting the path and that text to the server's
// control path. The parser also has a table of its own, which needs no server.
class TestServerFaultTest : public LocalServerTest {
protected:
    // A text that does not parse stops this helper before the server is touched. The ASSERT leaves
    // the helper alone, so the calling test carries on with the failure recorded.
    void setFault(const std::string& path, const char* spec) {
        testserver::Fault f;
        ASSERT_TRUE(testserver::parseFault(spec, f)) << spec;
        server().setFault(path, f);
    }
    LogCapture m_log;
};

TEST_F(TestServerFaultTest, HouseAdImagesLinkBackToThisServer) {
    auto list = fetch(HttpRequestSpec::get(server().houseAdUrl() + "/true"));
    ASSERT_TRUE(list->succeeded()) << list->error();
    // Built from the running server's own address, so a list that named another host would not
    // match.
    const std::string image = server().baseUrl() + "/images/ad_small.png";
    EXPECT_NE(list->text().find("imgurl=\"" + image + "\""), std::string::npos) << list->text();
    auto png = fetch(HttpRequestSpec::get(image));
    // The eight bytes of the PNG signature. None of them is zero, so comparing with a plain string
    // literal covers them all.
    EXPECT_EQ(png->text().substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png->header("Content-Type"), "image/png");
}

TEST_F(TestServerFaultTest, DocumentFaultsSpoilTheBody) {
    struct Case {
        const char* path;
        const char* fault;
        bool parses;
        const char* contains;
    };
    // The parses column says whether the spoiled body is still valid JSON, and contains is a piece
    // of text that must survive in it. The truncated row looks for the start of the document, as
    // the end is cut off.
    const Case cases[] = {
        {"/ad/71.json", "malformed", false, "malformed"},
        {"/getconfig/pubvendors", "truncated", false, "{\"is_request"},
        {"/ad/71.json", "hostile", true, "../../escape"},
        {"/houseads/true", "hostile", false, "file:///etc/passwd"}, // XML, not JSON
    };
    for (const Case& c : cases) {
        setFault(c.path, c.fault);
        auto r = fetch(HttpRequestSpec::get(url(c.path)));
        // These faults touch the body alone: the request itself must still succeed, so a client
        // has to notice the trouble by reading the content.
        EXPECT_TRUE(r->succeeded()) << c.path << " " << c.fault << ": " << r->error();
        // With exceptions turned off, parse returns a discarded value for bad input instead of
        // throwing, which turns validity into a plain bool.
        EXPECT_EQ(!nlohmann::json::parse(r->text(), nullptr, false).is_discarded(), c.parses) << c.fault;
        EXPECT_NE(r->text().find(c.contains), std::string::npos) << c.fault << ": " << r->text();
        // The server holds on to its faults, so they are dropped before the next case sets its
        // own.
        server().clearFaults();
    }
}

TEST_F(TestServerFaultTest, HostileLevelListNamesEscapingIds) {
    // The fault is set on the bare path, while the request goes to levelServerUrl() and picks its
    // function with the _f field.
    setFault("/kz/api", "hostile");
    auto r =
        fetch(HttpRequestSpec::postForm(server().levelServerUrl(), HttpForm().add("_f", "level/loadAll")));
    const nlohmann::json all = nlohmann::json::parse(r->text(), nullptr, false);
    // The reply stays valid JSON with both lists in place; it is the record names that would lead
    // out of a folder if used as file paths.
    EXPECT_TRUE(all["fR"]["t"].contains("../escape"));
    EXPECT_TRUE(all["fR"]["s"].contains("/etc/passwd"));
}

TEST_F(TestServerFaultTest, FaultOnOnePathLeavesOthersAndStarCoversTheRest) {
    setFault("/ad/71.json", "status:503");
    EXPECT_EQ(fetch(HttpRequestSpec::get(url("/ad/71.json")))->status(), 503);
    EXPECT_EQ(fetch(HttpRequestSpec::get(url("/getconfig/pubvendors")))->status(), 200);

    // A fault set for an exact path wins over the star even when the star is set later: the first
    // path keeps its 503 while the other changes from 200 to 502.
    setFault("*", "status:502");
    EXPECT_EQ(fetch(HttpRequestSpec::get(url("/getconfig/pubvendors")))->status(), 502);
    EXPECT_EQ(fetch(HttpRequestSpec::get(url("/ad/71.json")))->status(), 503);
}

TEST_F(TestServerFaultTest, ControlPathsSetFaultsAndCountHits) {
    auto set = fetch(HttpRequestSpec::postForm(
        url("/_test/fault"), HttpForm().add("path", "/images/ad_full.png").add("fault", "status:418")));
    ASSERT_TRUE(set->succeeded()) << set->error();
    EXPECT_EQ(fetch(HttpRequestSpec::get(url("/images/ad_full.png")))->status(), 418);
    // The answer is ignored; this request is here to be counted. Requests answered by a fault
    // count as hits too, so the total is 2.
    fetch(HttpRequestSpec::get(url("/images/ad_full.png")));
    // %2F is an encoded slash, so the server has to decode the query before looking the path up.
    auto hits = fetch(HttpRequestSpec::get(url("/_test/hits?path=%2Fimages%2Fad_full.png")));
    EXPECT_EQ(hits->text(), "2");

    auto bad = fetch(
        HttpRequestSpec::postForm(url("/_test/fault"), HttpForm().add("path", "/x").add("fault", "explode")));
    EXPECT_EQ(bad->status(), 400);
}

TEST(TestServerFaults, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
    };
    // Covers the edges of the syntax: delay needs a number and it may not be negative, oversized
    // takes one or goes without, 99 is below the range for a status, and "5x" is refused for what
    // follows the digit.
    for (const Case& c :
         {Case{"delay:250", true, Kind::Delay}, Case{"status:503", true, Kind::Status},
          Case{"oversized", true, Kind::Oversized}, Case{"oversized:1024", true, Kind::Oversized},
          Case{"reset", true, Kind::Reset}, Case{"none", true, Kind::None}, Case{"delay", false, Kind::None},
          Case{"delay:-5", false, Kind::None}, Case{"status:99", false, Kind::None},
          Case{"status:5x", false, Kind::None}, Case{"boom", false, Kind::None}}) {
        testserver::Fault f;
        EXPECT_EQ(testserver::parseFault(c.text, f), c.ok) << c.text;
        // In the refused rows the kind is a filler and is not compared.
        if (c.ok) {
            EXPECT_EQ(f.kind, c.kind) << c.text;
        }
    }
}

} // namespace
