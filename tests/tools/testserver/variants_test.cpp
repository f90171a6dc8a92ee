// The server's switchable answers: other house-ad lists by name, and the region lookup's answer.
#include "tests/engine/net/local_server.h"

#include "tools/testserver/variants.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Asks the local server for its alternative answers: a house-ad list chosen by a name in the path,
// a region reply switched by a form post, and pictures for checking failures. The lists and
// pictures are picked by the request itself, while the region reply is state in the server that
// holds for later requests until another post changes it.
class TestServerVariantTest : public LocalServerTest {};

TEST_F(TestServerVariantTest, HouseAdListVariantsAreServedByName) {
    auto bad = fetch(HttpRequestSpec::get(server().houseAdUrl() + "/badentry/true"));
    ASSERT_TRUE(bad->succeeded()) << bad->error();
    // The list is delivered normally; the odd part is an updatetime that is a word and not a
    // number.
    EXPECT_NE(bad->text().find("updatetime=\"soon\""), std::string::npos);
    EXPECT_EQ(bad->header("IP_COUNTRY"), server().config().country);
    auto none = fetch(HttpRequestSpec::get(server().houseAdUrl() + "/noads/true"));
    // The space after "<ad" keeps longer tag names that start the same way from matching.
    EXPECT_EQ(none->text().find("<ad "), std::string::npos);
    EXPECT_EQ(fetch(HttpRequestSpec::get(server().houseAdUrl() + "/nosuch/true"))->status(), 404);
    // Called directly so that the ".." reaches the lookup as written, whatever an HTTP client
    // would do with it.
    EXPECT_FALSE(testserver::houseAdVariantFile("/houseads/../x/true", "/houseads"));
}

TEST_F(TestServerVariantTest, TheRegionAnswerSwitches) {
    const struct {
        const char* answer;
        const char* body;
    } cases[] = {{"false", R"({"is_request_in_eea_or_unknown":false})"},
                 {"{}", "{}"},
                 {"true", R"({"is_request_in_eea_or_unknown":true})"}};
    // The cases run against one server, so each answer must replace the one before. "{}" gives an
    // object without the key.
    for (const auto& c : cases) {
        auto set = fetch(HttpRequestSpec::postForm(url("/_test/region"), HttpForm().add("answer", c.answer)));
        ASSERT_TRUE(set->succeeded()) << set->error();
        EXPECT_EQ(fetch(HttpRequestSpec::get(url("/getconfig/pubvendors")))->text(), c.body) << c.answer;
    }
    // An answer outside the known ones is refused with 400.
    EXPECT_EQ(
        fetch(HttpRequestSpec::postForm(url("/_test/region"), HttpForm().add("answer", "maybe")))->status(),
        400);
}

TEST_F(TestServerVariantTest, PicturesForTheFailureChecks) {
    auto tall = fetch(HttpRequestSpec::get(url("/images/tall_20x40.png")));
    ASSERT_TRUE(tall->succeeded());
    EXPECT_EQ(tall->text().substr(0, 8), "\x89PNG\r\n\x1a\n");
    auto text = fetch(HttpRequestSpec::get(url("/images/not_an_image.png")));
    // The header claims a PNG while the bytes lack the signature, so a client can find out only by
    // decoding.
    EXPECT_EQ(text->header("Content-Type"), "image/png");
    EXPECT_NE(text->text().substr(0, 8), "\x89PNG\r\n\x1a\n");
}

} // namespace
