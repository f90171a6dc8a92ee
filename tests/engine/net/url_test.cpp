// Form encoding, the scheme check and log redaction of addresses; header lookup.
#include "engine/net/http_headers.h"
#include "engine/net/url.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Text outside ASCII is escaped byte by byte as UTF-8: the accented e becomes %C3%A9 and the euro
// sign %E2%82%AC. Since a space turns into '+', a literal plus has to become %2B or it would read
// back as a space.
TEST(FormEncoding, KeepsFieldOrderAndEscapesReservedAndNonAscii) {
    HttpForm form;
    form.add("_f", "level/add")
        .add("n", "a&b=c+d e")
        .add("d", "{\"k\":\"caf\xC3\xA9 \xE2\x82\xAC\"}")
        .add("t", "1");
    EXPECT_EQ(form.encode(),
              "_f=level%2Fadd&n=a%26b%3Dc%2Bd+e&d=%7B%22k%22%3A%22caf%C3%A9+%E2%82%AC%22%7D&t=1");
}

// Letters, digits and the four marks * - . _ pass through unchanged. The tilde does not, because
// the form rules are stricter here than those for plain URLs.
TEST(FormEncoding, EscapesEachByte) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"", ""}, Case{"AZaz09*-._", "AZaz09*-._"}, Case{" ", "+"}, Case{"+", "%2B"},
                          Case{"%", "%25"}, Case{"\n\r", "%0A%0D"}, Case{"~!", "%7E%21"}}) {
        EXPECT_EQ(formEscape(c.in), c.out) << c.in;
    }
}

TEST(UrlScheme, OnlyAbsoluteHttpAndHttpsPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c : {Case{"http://127.0.0.1:80/a", true}, Case{"HTTPS://example.com", true},
                          Case{"https://h/p?x=1", true}, Case{"file:///etc/passwd", false},
                          Case{"ftp://example.com/a.png", false}, Case{"javascript:alert(1)", false},
                          Case{"/relative/path", false}, Case{"http:///nohost", false},
                          Case{"http:/x", false}, Case{"", false}, Case{"market://details?id=x", false}}) {
        EXPECT_EQ(isHttpUrl(c.url), c.ok) << c.url;
    }
}

// The name must be "token" as a whole, in either case, and sit in the query with an equals sign.
// So mytoken, a path segment and a bare "token" stay as they are, while an empty value still
// becomes ***.
TEST(RedactUrl, HidesTokenValuesOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c :
         {Case{"http://h/kz/api?token=s3cret", "http://h/kz/api?token=***"},
          Case{"http://h/kz/api?a=1&token=s3cret&b=2", "http://h/kz/api?a=1&token=***&b=2"},
          Case{"http://h/p?TOKEN=s3cret#frag", "http://h/p?TOKEN=***#frag"},
          Case{"http://h/p?mytoken=keep&token=", "http://h/p?mytoken=keep&token=***"},
          Case{"http://h/token=x", "http://h/token=x"}, Case{"http://h/p?token", "http://h/p?token"}}) {
        EXPECT_EQ(redactUrl(c.in), c.out) << c.in;
    }
}

// Unlike redactUrl, this masks values whatever their parameter is called; names and the fragment
// survive.
TEST(RedactUrl, EngineLogLinesHideEveryQueryValue) {
    EXPECT_EQ(redactQueryValues("http://geo.example/q?key=K3Y&ip=1.2.3.4#f"),
              "http://geo.example/q?key=***&ip=***#f");
    EXPECT_EQ(redactQueryValues("http://h/p"), "http://h/p");
}

TEST(HttpHeaders, LookupIgnoresCaseAndKeepsTheNameAsSent) {
    HttpHeaders h;
    h.add("IP_COUNTRY", "DE");
    h.add("Content-Length", "12");
    EXPECT_EQ(h.get("ip_country"), "DE");
    EXPECT_EQ(h.get("content-length"), "12");
    EXPECT_FALSE(h.has("IP-COUNTRY"));
    EXPECT_EQ(h.all().front().name, "IP_COUNTRY");
    // Setting under another case replaces the entry already there, so the size stays 2.
    h.set("ip_country", "FR");
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.get("IP_COUNTRY"), "FR");
}

} // namespace
