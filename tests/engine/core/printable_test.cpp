// Outside text shown on a terminal: control characters visible, never acted on; text left as it is.
#include "engine/core/printable.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintableTest, ControlCharactersAreShownEscapedAndTextIsKept) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"click MenuMain2/playBtn", "click MenuMain2/playBtn"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"tab\tline\nback\r", "tab\\tline\\nback\\r"},
        {"del\x7f", "del\\x7f"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\x81", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\x81"},
        {"c1 \xc2\x9b"
         "31m",
         "c1 \\u009b31m"}, // CSI as a UTF-8 character
        {"raw \x9b"
         "31m",
         "raw \\x9b31m"},                             // CSI as a lone byte
        {"cut \xe2\x9c", "cut \\xe2\\x9c"},           // a character cut short
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"}, // "/" written too long
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::printable(c.in), c.out) << c.out;
}

} // namespace
