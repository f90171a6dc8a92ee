/*
 * Exercises JSON reading and writing through JsonDocument and JsonNode, and holds the quick reader
 * to the results of nlohmann's parser. The earlier tests parse a literal, take the root node and
 * compare the text, size or existence of what is reached from it, failed lookups included. The
 * last two parse the same bytes twice, once with JsonDocument::parse and once with
 * OrderedJson::parse, and want identical trees. For broken input the error messages must be equal
 * too.
 */
#include "engine/data/json.h"

#include "engine/data/json_plain_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace engine;

TEST(Json, LenientReads) {
    auto doc = JsonDocument::parse(
        R"({"name":"Run \"2\"","n":12,"f":1.5,"small":1e-05,"yes":true,"nil":null,"list":[1,"two",{"k":"v"}],)"
        R"("obj":{"a":1}})");
    ASSERT_TRUE(doc.ok()) << doc.error();
    JsonNode root = doc.root();
    struct Case {
        JsonNode node;
        const char* text;
    };
    // A number's text keeps the form it has in the document, and a string's comes unescaped. Null,
    // absent members, containers and indexes outside the list (7 of 3, or -1) all read as "". A
    // failed lookup gives a node that can be looked into again, so chains such as missing, deeper,
    // still need no checks on the way.
    const Case cases[] = {
        {root["name"], "Run \"2\""},
        {root["n"], "12"},
        {root["f"], "1.5"},
        {root["small"], "1e-05"},
        {root["yes"], "true"},
        {root["nil"], ""},
        {root["missing"], ""},
        {root["list"], ""},
        {root["obj"], ""},
        {root["list"][1], "two"},
        {root["list"][7], ""},
        {root["missing"]["deeper"]["still"], ""},
        {root["n"]["not an object"], ""},
        {root["list"][2]["k"], "v"},
        {root[-1], ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.node.text(), c.text);
    EXPECT_FALSE(root["missing"].exists());
    // Null and missing both read as "", so exists() is the way to tell them apart.
    EXPECT_TRUE(root["nil"].exists());
    EXPECT_EQ(root["list"].size(), 3u);
}

TEST(Json, ArraysIterateAndAbsentArraysAreEmpty) {
    auto doc = JsonDocument::parse(R"({"a":["x","y","z"],"s":"text","o":{"k":1}})");
    ASSERT_TRUE(doc.ok());
    std::vector<std::string> seen;
    for (JsonNode n : doc.root()["a"])
        seen.push_back(n.text());
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y", "z"}));
    // The object does hold one member, yet range-for gives nothing for it: only arrays iterate.
    // Members are reached with forEachMember instead.
    for (const char* notArray : {"missing", "s", "o"}) {
        int count = 0;
        for (JsonNode n : doc.root()[notArray])
            (void)n, ++count;
        EXPECT_EQ(count, 0) << notArray;
    }
}

TEST(Json, MemberOrderIsKept) {
    auto doc = JsonDocument::parse(R"({"z":1,"a":2,"m":3})");
    std::string keys;
    // Appending each key as it is visited records the order: a map sorted by key would give "amz"
    // here.
    doc.root().forEachMember([&](std::string_view k, JsonNode) { keys += k; });
    EXPECT_EQ(keys, "zam");
    EXPECT_EQ(doc.value().dump(), R"({"z":1,"a":2,"m":3})");
}

TEST(Json, ErrorsAndDepthLimit) {
    struct Case {
        std::string text;
        const char* fragment;
    };
    // The 100 brackets are balanced, so that row fails for its depth alone, past the default limit
    // of 64. The last row holds a byte that can't occur in UTF-8.
    const Case cases[] = {
        {"", "parse error"},
        {"{\"a\":", "parse error"},
        {"{\"a\":1,}", "parse error"},
        {"[1] trailing", "parse error"},
        {std::string(100, '[') + std::string(100, ']'), "nesting deeper than 64"},
        {"\"\xff\"", "parse error"},
    };
    for (const Case& c : cases) {
        auto doc = JsonDocument::parse(c.text);
        EXPECT_FALSE(doc.ok()) << c.text;
        EXPECT_NE(doc.error().find(c.fragment), std::string::npos) << doc.error();
        // A failed parse still hands out a root, one that does not exist, so lookups on it read as
        // "" like any missing member.
        EXPECT_FALSE(doc.root().exists());
        EXPECT_EQ(doc.root()["x"].text(), "");
    }
    // Brackets inside strings do not count, and the limit is the caller's.
    EXPECT_TRUE(JsonDocument::parse(
                    R"({"s":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})")
                    .ok());
    // The limit is inclusive: three open brackets pass a limit of 3, and a fourth fails.
    EXPECT_TRUE(JsonDocument::parse("[[[]]]", 3).ok());
    EXPECT_FALSE(JsonDocument::parse("[[[[]]]]", 3).ok());
}

TEST(Json, NodesSurviveAMoveOfTheDocument) {
    auto doc = JsonDocument::parse(R"({"a":"b"})");
    // Taken before the move and used after it, so a node must not depend on the address of the
    // JsonDocument object it came from.
    JsonNode root = doc.root();
    JsonDocument moved = std::move(doc);
    EXPECT_EQ(root["a"].text(), "b");
    EXPECT_EQ(moved.root()["a"].text(), "b");
}

TEST(Json, StringEscapingRoundTrips) {
    const std::string text = std::string("q\"b\\s/\n\t\x01 ") + "\xc3\xa9";
    std::string out = jsonString(text);
    EXPECT_EQ(out, "\"q\\\"b\\\\s/\\n\\t\\u0001 \xc3\xa9\"");
    auto doc = JsonDocument::parse(out);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.root().text(), text);
}

// The quick reader must build what nlohmann's parser builds, and anything it declines must still parse (or
// fail) exactly as that parser has it.
TEST(Json, DocumentsMatchTheFullParser) {
    struct Good {
        std::string text;
        bool quick; // taken by the quick reader, else left to the full parser
    };
    const Good texts[] = {
        {R"({"Version":1,"Tiles":[{"Name":"City Open","Type":"Run","CoinLocations":["0.00,0.50,-10.00"]}]})",
         true},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : { } , \"c\" : [ ] } \n", true},
        // A repeated member keeps its first place and takes the last value.
        {R"({"a":1,"b":2,"a":{"x":3},"c":4,"b":[5]})", true},
        {R"([0,-0,7,-7,18446744073709551615,-9223372036854775808])", true},
        {R"([0.0,-0.0,1.5,1e2,1E+2,2e-3,1.7976931348623157e308,4.9e-324])", true},
        {"[123456789012345678901234567890]", false},
        {"[18446744073709551616]", false},
        {"[-9223372036854775809]", false},
        {"[1e-400]", false},
        {R"(["",  "q\"b\\s\/\b\f\n\r\t"])", true},
        {R"(["\u00e9\ud83d\ude00", "\u0000", "caf\u00e9 \u2603"])", false},
        {"[\"\xc3\xa9\xe2\x98\x83\xf0\x9f\x98\x80\xed\x9f\xbf\xf4\x8f\xbf\xbf\"]", true},
        {"\xef\xbb\xbf{\"bom\":true}", false},
        {"[true,false,null,[[[]]],{\"\":{}}]", true},
        {"\"top\"", true},
        {"42", true},
        {"-1.25", true},
        {std::string("[1]\0 {", 6), false}, // that parser stops at a NUL
    };
    for (const Good& g : texts) {
        OrderedJson quick;
        // Checks which reader takes the text. A wrong flag here means the split between the two
        // has shifted, even if the values compared below still agree.
        EXPECT_EQ(readPlainJson(g.text, JSON_DEFAULT_MAX_DEPTH, quick), g.quick) << g.text;
        auto doc = JsonDocument::parse(g.text);
        ASSERT_TRUE(doc.ok()) << g.text << ": " << doc.error();
        EXPECT_TRUE(identicalJson(doc.value(), OrderedJson::parse(g.text)))
            << g.text << " read as " << doc.value().dump();
    }
    // 1e400 is an error because it overflows a double, though 1e-400 above is accepted. The byte
    // rows near the end are broken UTF-8: overlong forms, a surrogate, a code point past U+10FFFF
    // and a sequence cut short.
    const std::string bad[] = {
        "",
        " ",
        "{",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "[1,]",
        "[01]",
        "[-]",
        "[1.]",
        "[1e]",
        "[.5]",
        "[+1]",
        "[1e400]",
        "[-1e400]",
        "[tru]",
        "[nul]",
        "[\"a\nb\"]",
        "[\"\\x\"]",
        "[\"\\ud800\"]",
        "[\"open",
        "[\"\xc0\xaf\"]",
        "[\"\xe0\x80\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xe2\x98\"]",
        "{\"a\":1} {}",
        "{'a':1}",
    };
    for (const std::string& t : bad) {
        auto doc = JsonDocument::parse(t);
        EXPECT_FALSE(doc.ok()) << t;
        std::string expected;
        try {
            OrderedJson parsed = OrderedJson::parse(t);
            ADD_FAILURE() << t << " parsed as " << parsed.dump();
        } catch (const OrderedJson::exception& e) {
            // The wanted message is taken from the full parser at run time, so the test holds for
            // whatever wording and position that parser reports.
            expected = e.what();
        }
        EXPECT_EQ(doc.error(), expected) << t;
    }
}

// The game's own files are what the quick reader is for: each must read exactly as the full parser has it,
// so that anything written back from them stays byte for byte the same.
TEST(Json, PackagedFilesMatchTheFullParser) {
    // Counted so that the test can't pass by finding no files to compare.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TIBBET_SOURCE_DIR "/resources")) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps line endings as stored, so both parsers see the file's exact bytes.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto doc = JsonDocument::parse(text);
        ASSERT_TRUE(doc.ok()) << entry.path() << ": " << doc.error();
        EXPECT_TRUE(identicalJson(doc.value(), OrderedJson::parse(text))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 2u); // the two level files at least
}
