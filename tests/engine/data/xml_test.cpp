// Reading XML (elements in document order, attributes present versus empty, text, numbers, malformed
// input) and writing it back.
#include "engine/data/xml.h"

#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using engine::parseXmlNumber;
using engine::XmlDocument;
using engine::XmlElement;
using engine::XmlNode;

namespace {

// Tests rely on the order and count of these elements: the ads are menu_small, nested, full_a and
// last, so index 0 is the one with an empty x and index 2 the one with CDATA. The ad inside the
// comment must never be found.
constexpr const char* HOUSE_ADS = R"(<?xml version="1.0"?>
<root>
  <container slotid="menu">
    <ad slotid="menu_small" updatetime="12" hd="true" x="" active="1" adurl="com.example.one" imgurl="http://h/1.png"/>
    <group><ad slotid="nested" updatetime="7"/></group>
  </container>
  <!-- <ad slotid="commented out"/> -->
  <container slotid="full">
    <ad slotid="full_a" updatetime="" y="2.5" active="true"><![CDATA[<not an element>]]> and text</ad>
  </container>
  <ad slotid="last"/>
</root>)";

// An element without a slotid shows up as "?" instead of being dropped, so the list also checks
// how many elements were found.
std::vector<std::string> slotIds(const std::vector<XmlElement>& elements) {
    std::vector<std::string> out;
    for (const XmlElement& e : elements)
        out.emplace_back(e.attributeOr("slotid", "?"));
    return out;
}

} // namespace

TEST(XmlRead, ElementsByNameComeInDocumentOrderAtAnyDepth) {
    const XmlDocument doc = XmlDocument::parse(HOUSE_ADS);
    ASSERT_TRUE(doc.ok()) << doc.error();
    // "nested" lies one level deeper than "full_a" but starts earlier in the text, so it comes
    // first. A search level by level would put it last.
    EXPECT_EQ(slotIds(doc.elementsByName("ad")),
              (std::vector<std::string>{"menu_small", "nested", "full_a", "last"}));
    EXPECT_EQ(slotIds(doc.elementsByName("container")), (std::vector<std::string>{"menu", "full"}));
    EXPECT_EQ(doc.elementsByName("root").size(), 1u);
    EXPECT_TRUE(doc.elementsByName("Ad").empty()) << "names are case-sensitive";

    const XmlElement first = doc.root().firstChild("container");
    // descendants() goes to any depth and finds both ads, while children() stops at direct ones:
    // the ad and the group, of which one is named "ad".
    EXPECT_EQ(slotIds(first.descendants("ad")), (std::vector<std::string>{"menu_small", "nested"}));
    EXPECT_EQ(first.children().size(), 2u);
    EXPECT_EQ(first.children("ad").size(), 1u);
    EXPECT_EQ(first.children("ad")[0].parent().attributeOr("slotid", ""), "menu");
    // The root has no parent element, and asking for one gives an element that tests false, as a
    // missing child does.
    EXPECT_FALSE(doc.root().parent());
    EXPECT_FALSE(doc.root().firstChild("missing"));
}

TEST(XmlRead, AttributesPresentEmptyOrAbsent) {
    const XmlDocument doc = XmlDocument::parse(HOUSE_ADS);
    const XmlElement ad = doc.elementsByName("ad")[0];
    // An empty attribute is a present value of length zero, and an absent one is nullopt.
    // attributeOr() follows the same line: its fallback replaces y, which is absent, but not x,
    // which is empty.
    EXPECT_EQ(ad.attribute("x"), std::string_view());
    EXPECT_TRUE(ad.hasAttribute("x"));
    EXPECT_EQ(ad.attribute("y"), std::nullopt);
    EXPECT_FALSE(ad.hasAttribute("y"));
    EXPECT_EQ(ad.attributeOr("y", "fallback"), "fallback");
    EXPECT_EQ(ad.attributeOr("x", "fallback"), "");
    EXPECT_EQ(ad.attributeNumber<int>("updatetime"), 12);
    EXPECT_EQ(ad.attributeNumber<float>("x"), std::nullopt) << "empty is not a number";
    ASSERT_EQ(ad.attributes().size(), 7u);
    // Attributes keep the order in which they are written, so index 2 is hd, after slotid and
    // updatetime.
    EXPECT_EQ(ad.attributes()[2].name, "hd");
    EXPECT_EQ(ad.attributes()[2].value, "true");

    const XmlElement full = doc.elementsByName("ad")[2];
    EXPECT_EQ(full.attributeNumber<float>("y"), 2.5f);
    // The CDATA section and the plain text after it are joined, and the angle brackets inside
    // CDATA stay text.
    EXPECT_EQ(full.text(), "<not an element> and text");
    // A default-made element can be queried like one that was not found.
    EXPECT_EQ(XmlElement().attribute("x"), std::nullopt);
}

TEST(XmlRead, NumbersAreStrictDecimal) {
    struct Case {
        const char* text;
        std::optional<double> asDouble;
        std::optional<int> asInt;
    };
    // The integer form takes neither a fraction nor an exponent, so 1e3 is a double but not an
    // int. The last row is a valid integer that is too large for a 32-bit int, and is refused
    // rather than cut down.
    const Case cases[] = {{"2.5", 2.5, std::nullopt},
                          {" -3 ", -3.0, -3},
                          {"+7", 7.0, 7},
                          {"1e3", 1000.0, std::nullopt},
                          {"2,5", std::nullopt, std::nullopt},
                          {"", std::nullopt, std::nullopt},
                          {"nan", std::nullopt, std::nullopt},
                          {"inf", std::nullopt, std::nullopt},
                          {"0x10", std::nullopt, std::nullopt},
                          {"+-1", std::nullopt, std::nullopt},
                          {"12abc", std::nullopt, std::nullopt},
                          {"99999999999", 99999999999.0, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(parseXmlNumber<double>(c.text), c.asDouble) << "'" << c.text << "'";
        EXPECT_EQ(parseXmlNumber<int>(c.text), c.asInt) << "'" << c.text << "'";
    }
    EXPECT_EQ(parseXmlNumber<long long>("99999999999"), 99999999999LL);
    // 1e60 would fit a double, but the range of the requested type decides.
    EXPECT_EQ(parseXmlNumber<float>("1e60"), std::nullopt) << "out of range for float";
}

TEST(XmlRead, MalformedInputIsAnErrorWithItsPlace) {
    struct Case {
        const char* text;
        const char* where; // expected in the error text
    };
    const Case cases[] = {{"", "offset 0"},
                          {"just text", "offset"},
                          {"<a><b></a>", "line 1"},
                          {"<a>\n  <b x=\"1></b>\n</a>", "line 2"},
                          {"<a>\n</a>\n<b/>", "line 3"},
                          {"<a", "offset"}};
    for (const Case& c : cases) {
        const XmlDocument doc = XmlDocument::parse(c.text);
        EXPECT_FALSE(doc.ok()) << c.text;
        EXPECT_NE(doc.error().find(c.where), std::string::npos) << c.text << " -> " << doc.error();
        // After a failure the root tests false and searches come back empty, so a caller that
        // skips ok() finds nothing instead of half a tree.
        EXPECT_FALSE(doc.root());
        EXPECT_TRUE(doc.elementsByName("a").empty());
    }
}

TEST(XmlRead, DeepNestingDoesNotExhaustTheStack) {
    std::string deep;
    // Code that recursed once for each level would need 200000 stack frames. That applies to
    // parsing, to the searches below and to freeing the document when the test ends.
    constexpr int DEPTH = 200000;
    for (int i = 0; i < DEPTH; ++i)
        deep += "<d>";
    deep += "<ad/>";
    for (int i = 0; i < DEPTH; ++i)
        deep += "</d>";
    const XmlDocument doc = XmlDocument::parse(deep);
    ASSERT_TRUE(doc.ok()) << doc.error();
    // The one ad is at the very bottom, so the search has to go through the full depth to find it.
    EXPECT_EQ(doc.elementsByName("ad").size(), 1u);
    EXPECT_EQ(doc.elementsByName("d").size(), static_cast<size_t>(DEPTH));
}

TEST(XmlRead, LoadsFromFileAndReportsAMissingOne) {
    ScratchDir dir;
    { std::ofstream(dir.file("advertCache.xml")) << HOUSE_ADS; }
    // The stream above is a temporary in its own block, so the file is flushed and closed before
    // it is loaded.
    EXPECT_EQ(XmlDocument::load(dir.file("advertCache.xml")).elementsByName("ad").size(), 4u);
    const XmlDocument missing = XmlDocument::load(dir.file("none.xml"));
    EXPECT_FALSE(missing.ok());
    // The error has to name the file, as the caller may report nothing else.
    EXPECT_NE(missing.error().find("none.xml"), std::string::npos);
}

TEST(XmlWrite, TreeRoundTripsThroughTheReader) {
    XmlNode root{"ArrayOfLevel", {}, {}, {}};
    root.attribute("version", "2");
    // child() returns the new node and attribute() the node it was called on, so calls chain and
    // changes made through this reference end up in root. The newline and tab matter: an XML
    // reader turns raw ones in an attribute into spaces, so they survive only if written as
    // character references.
    XmlNode& level = root.child("Level").attribute("name", "a \"quoted\" <&> 'name'\n\ttabbed");
    level.child("Speed").text = "1.5";
    level.child("Empty");
    root.child("Level").attribute("name", "").text = "text & <more>";

    // Both layouts must read back the same, so the whitespace added by indenting may not leak into
    // the text of an element.
    for (bool indent : {true, false}) {
        const auto text = engine::writeXml(root, {true, indent});
        ASSERT_TRUE(text);
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(text->rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << *text;
        const XmlDocument doc = XmlDocument::parse(*text);
        ASSERT_TRUE(doc.ok()) << doc.error() << "\n" << *text;
        EXPECT_EQ(doc.root().name(), "ArrayOfLevel");
        EXPECT_EQ(doc.root().attribute("version"), "2");
        const auto levels = doc.root().children("Level");
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_EQ(levels[0].attribute("name"), "a \"quoted\" <&> 'name'\n\ttabbed");
        EXPECT_EQ(levels[0].firstChild("Speed").text(), "1.5");
        EXPECT_TRUE(levels[0].firstChild("Empty"));
        EXPECT_EQ(levels[1].attribute("name"), "");
        EXPECT_EQ(levels[1].text(), "text & <more>");
    }
    // Without the declaration and indenting, an element with no text or children is just a
    // self-closing tag, with no newline after it.
    EXPECT_EQ(engine::writeXml(XmlNode{"a", {}, {}, {}}, {false, false}), "<a/>");
}

TEST(XmlWrite, RefusesNamesThatAreNotXmlNames) {
    // A name may not be empty, start with a digit or hyphen, or hold a space, quote or angle
    // bracket. Written as they are, some of these would change the markup itself.
    for (const char* bad : {"", "1st", "has space", "a<b", "-x", "a\"b"}) {
        XmlNode asElement{"root", {}, {}, {}};
        asElement.child(bad);
        XmlNode asAttribute{"root", {}, {}, {}};
        asAttribute.attribute(bad, "v");
        std::string error;
        // Building a tree with a bad name goes through, and the refusal comes when it is written:
        // no text is returned and the reason is put in error.
        EXPECT_FALSE(engine::writeXml(asElement, {}, &error)) << "element '" << bad << "'";
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(engine::writeXml(asAttribute, {}, &error)) << "attribute '" << bad << "'";
    }
}
