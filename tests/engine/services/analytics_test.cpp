/*
 * Follows analytics reports from the call to the written line. The first test sends them through
 * the global Analytics instance into a recorder that the fixture installs. The others use
 * DesktopAnalytics directly: what it appends to its file, how its encoder compares byte for byte
 * with a reference built on ordered_json, and which paths it refuses to write to. The encoder
 * meets chosen texts first and then random ones, so a fault in a known corner shows up under a
 * readable input.
 */
#include "engine/services/analytics.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "tests/support/analytics_reference.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <sys/stat.h>

using namespace engine;

namespace {

// Installs a recording backend for the test and puts the null one back afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingAnalytics>();
        // Taken before the move, after which Analytics owns the recorder. The pointer is good only
        // until TearDown installs another backend.
        m_rec = rec.get();
        Analytics::setBackend(std::move(rec));
    }
    void TearDown() override { Analytics::setBackend(nullptr); }
    RecordingAnalytics* m_rec = nullptr;
};

// mkdtemp overwrites the six X's in place, so it needs a writable string, and it creates the
// folder itself under a name not yet in use; two runs at once do not share one.
std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-analytics-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

} // namespace

TEST_F(AnalyticsTest, ReportsArriveInOrderWithTheirFields) {
    // Screen and currency calls reach the backend as events too, under fixed names: this one
    // arrives as "screen_view" with the two arguments as its parameters.
    Analytics::instance().setCurrentScreen("Main_Menu2", "MenuMain2");
    Analytics::instance().logEvent("MainMenuButtons", {{"ButtonClicked", "Race"}});
    Analytics::instance().logEvent("new_highscore", {{"highscore", 12345}, {"note", std::string_view("x")}});
    Analytics::instance().spendVirtualCurrency("coins", "rainbow_shield", "500");
    Analytics::instance().earnVirtualCurrency("gems", "3");
    Analytics::instance().logEvent("tutorial_begin");

    EXPECT_EQ(m_rec->names(), (std::vector<std::string>{"screen_view", "MainMenuButtons", "new_highscore",
                                                        "spend_virtual_currency", "earn_virtual_currency",
                                                        "tutorial_begin"}));
    const auto& e = m_rec->events();
    EXPECT_EQ(e[0].kind, AnalyticsKind::Screen);
    EXPECT_EQ(e[0].text("screen_name"), "Main_Menu2");
    EXPECT_EQ(e[0].text("screen_class"), "MenuMain2");
    EXPECT_EQ(e[1].text("ButtonClicked"), "Race");
    EXPECT_EQ(e[2].number("highscore"), 12345);
    EXPECT_EQ(e[2].text("highscore"), ""); // an integer parameter is not a text one
    EXPECT_EQ(e[3].kind, AnalyticsKind::SpendCurrency);
    EXPECT_EQ(e[3].text("virtual_currency_name"), "coins");
    EXPECT_EQ(e[3].text("item_name"), "rainbow_shield");
    // The amount was passed as a string and stays text, unlike the integer highscore above.
    EXPECT_EQ(e[3].text("value"), "500");
    EXPECT_EQ(e[4].kind, AnalyticsKind::EarnCurrency);
    EXPECT_EQ(e[4].text("value"), "3");
    EXPECT_TRUE(e[5].params.empty());
    // The instance remembers the screen by itself, and the events logged since have not changed
    // it.
    EXPECT_EQ(Analytics::instance().currentScreen(), "Main_Menu2");
    EXPECT_EQ(Analytics::instance().currentScreenClass(), "MenuMain2");
}

TEST(DesktopAnalytics, AppendsOneJsonObjectPerLine) {
    // Fixes the time, so that a whole line can be compared as text below.
    Clock::setFake(DateTime{2026, 3, 4, 5, 6, 7});
    const auto dir = tempDir();
    const auto path = (dir / "analytics.jsonl").string();
    std::ofstream(path) << "{\"earlier\":\"run\"}\n"; // lines of earlier runs stay

    {
        // Lives only in this block, so the backend is gone before the file is read back.
        DesktopAnalytics a(path);
        a.logEvent("Died", {{"deathtile", "Tile_A_Rock"}, {"count", 2}});
        a.setCurrentScreen("Death", "MenuDeath");
        a.spendVirtualCurrency("gems", "resurrection", "2");
        a.logEvent("odd", {{"bytes", std::string_view("\xff\xfe quote\" back\\ %s")}});
    }

    std::ifstream in(path);
    std::vector<nlohmann::ordered_json> lines;
    // parse() throws on anything but one complete JSON value, so an event spread over two lines,
    // or two events on one, would fail here.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    // The line that was there before and the four events.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["earlier"], "run");
    // Compared as text because the order of the members counts, which ordered_json keeps. The
    // count stays a bare 2 while the tile is quoted.
    EXPECT_EQ(lines[1].dump(), R"({"time":"2026-03-04 05:06:07","kind":"event","name":"Died",)"
                               R"("params":{"deathtile":"Tile_A_Rock","count":2}})");
    EXPECT_EQ(lines[2]["kind"], "screen");
    EXPECT_EQ(lines[2]["params"]["screen_class"], "MenuDeath");
    EXPECT_EQ(lines[3]["kind"], "spend");
    EXPECT_EQ(lines[3]["params"]["item_name"], "resurrection");
    // Broken UTF-8 is replaced rather than dropping the event; the rest of the text survives.
    const std::string odd = lines[4]["params"]["bytes"];
    EXPECT_NE(odd.find(" quote\" back\\ %s"), std::string::npos);

    Clock::clearFake();
    std::filesystem::remove_all(dir);
}

namespace {

// Two digits and a space for each byte: "\xc3\xa9" becomes "c3 a9 ". The bytes are read as
// unsigned because a negative char, shifted right, would index in front of the digits.
std::string hex(std::string_view bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        constexpr char DIGITS[] = "0123456789abcdef";
        out += DIGITS[b >> 4];
        out += DIGITS[b & 0xF];
        out += ' ';
    }
    return out;
}

} // namespace

// The game's own encoder writes the bytes ordered_json wrote: each text below as a name, a parameter's name
// and its value, and the shapes of parameter lists.
TEST(DesktopAnalytics, EncodesEveryLineAsOrderedJsonDid) {
    // The text that starts with a zero byte needs its length given, as a plain literal would end
    // there. "\xe2\x82" and the "A" after it are separate literals because a hex escape takes in
    // all hex digits that follow, and A is one. Overlong means more bytes than needed: \xc1\xbf
    // would spell 0x7f, which fits in one.
    const std::string_view texts[] = {
        "",
        "Tile_A_Rock",
        "quote\" back\\ slash/ %s",
        "\b\f\n\r\t",
        std::string_view("\0\x01\x1f\x7f", 4),       // other control characters as \u00xx, DEL as it is
        "caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x8c\x88", // two, three and four bytes
        "\xef\xbf\xbd already a replacement",
        "\x80 lone continuation",
        "\xff\xfe never a start",
        "\xc0\x80 \xc1\xbf overlong twos",
        "\xe0\x80\x80 \xe0\x9f\xbf overlong threes",
        "\xf0\x80\x80\x80 \xf0\x8f\xbf\xbf overlong fours",
        "\xed\xa0\x80 \xed\xbf\xbf surrogates, \xed\x9f\xbf is not",
        "\xf4\x8f\xbf\xbf last, \xf4\x90\x80\x80 past it, \xf5\x80",
        "\xe2\x82"
        "A broken by a letter",
        "\xe2\x82\xe2\x82\xac broken by a start",
        "\xf0\x9f\x8c cut by the end \xe2\x82",
        "\xe2",
        "\xc3\xa9\xc3",
    };
    for (std::string_view text : texts) {
        SCOPED_TRACE(hex(text));
        AnalyticsEvent e;
        // Each text goes through four places: the event's name, a parameter's name, its value and,
        // in the call below, the time.
        e.name = text;
        e.params.emplace_back(text, text);
        // A plain number after the text shows that the line carries on properly behind a broken
        // sequence.
        e.params.emplace_back("n", int64_t{-7});
        EXPECT_EQ(DesktopAnalytics::encode(e, text), orderedJsonAnalyticsLine(e, text));
    }
    // The smallest value has no positive counterpart in int64_t, so an encoder that wrote a minus
    // sign and then the negated number would go wrong on it.
    const int64_t big = std::numeric_limits<int64_t>::max(), small = std::numeric_limits<int64_t>::min();
    // For "twice" the parameters come out as a: 3, b: "y", c: "x". The second a and b replace the
    // values but not the places, and c, though given before the last b, stays behind it.
    const std::vector<AnalyticsEvent> shapes = {
        {AnalyticsKind::Event, "none", {}},
        {AnalyticsKind::Screen, "screen_view", {{"screen_name", "Death"}, {"screen_class", "MenuDeath"}}},
        {AnalyticsKind::EarnCurrency,
         "earn_virtual_currency",
         {{"value", 0}, {"big", big}, {"small", small}}},
        // A name given twice: one member in the first one's place, with the last value, of either type.
        {AnalyticsKind::SpendCurrency, "twice", {{"a", "1"}, {"b", 2}, {"a", 3}, {"c", "x"}, {"b", "y"}}},
        {AnalyticsKind::Event, "thrice", {{"k", 1}, {"k", 2}, {"k", "3"}}},
    };
    for (const AnalyticsEvent& e : shapes)
        EXPECT_EQ(DesktopAnalytics::encode(e, "2026-03-04 05:06:07"),
                  orderedJsonAnalyticsLine(e, "2026-03-04 05:06:07"))
            << e.name;
}

// Random bytes, weighted towards the starts and continuations of UTF-8 sequences and the control
// characters, as names and values: the lines stay those of ordered_json.
TEST(DesktopAnalytics, EncodesRandomBytesAsOrderedJsonDid) {
    // A fixed seed, so with the same standard library a mismatch comes back on the next run.
    std::mt19937 random(20261228);
    // Byte ranges, each as likely as the next: ASCII, controls, continuations and every kind of start.
    constexpr std::pair<int, int> RANGES[] = {{0x20, 0x7e}, {0x00, 0x1f}, {0x7f, 0x7f}, {0x80, 0x8f},
                                              {0x90, 0x9f}, {0xa0, 0xbf}, {0xc0, 0xc1}, {0xc2, 0xdf},
                                              {0xe0, 0xe0}, {0xe1, 0xec}, {0xed, 0xed}, {0xee, 0xef},
                                              {0xf0, 0xf0}, {0xf1, 0xf3}, {0xf4, 0xf4}, {0xf5, 0xff}};
    // Picks a range first and a byte within it second: 0xe0 alone comes up once in 16, where an
    // even choice among all bytes would give once in 256. The continuations are split at 0x90 and
    // 0xa0 because the bytes allowed after 0xe0, 0xed, 0xf0 and 0xf4 begin or end there. Lengths
    // run from 0 to 12, so empty texts occur too.
    const auto text = [&] {
        std::string s(std::uniform_int_distribution<size_t>(0, 12)(random), '\0');
        for (char& c : s) {
            const auto [low, high] =
                RANGES[std::uniform_int_distribution<size_t>(0, std::size(RANGES) - 1)(random)];
            c = static_cast<char>(std::uniform_int_distribution<int>(low, high)(random));
        }
        return s;
    };
    // Three mismatches are enough to see a pattern; the loop then stops instead of filling the
    // report.
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 3; ++i) {
        AnalyticsEvent e;
        e.name = text();
        for (int p = std::uniform_int_distribution<int>(0, 3)(random); p > 0; --p)
            e.params.emplace_back(text(), text());
        const std::string time = text();
        const std::string ours = DesktopAnalytics::encode(e, time),
                          theirs = orderedJsonAnalyticsLine(e, time);
        if (ours == theirs) continue;
        ++mismatches;
        // The inputs are shown in hex, since most of them are not printable. Every value here was
        // made from a text, so taking it out as a string cannot throw.
        std::string fields = "time " + hex(time) + "\n name " + hex(e.name);
        for (const AnalyticsParam& p : e.params)
            fields += "\n param " + hex(p.name) + "= " + hex(std::get<std::string>(p.value));
        ADD_FAILURE() << fields << "\n ours   " << ours << "\n theirs " << theirs;
    }
}

TEST(DesktopAnalytics, UnwritableFileIsLoggedOnceAndIgnored) {
    Log::setConsoleEnabled(false);
    LogCapture log;
    DesktopAnalytics a("/nonexistent-folder/for/analytics.jsonl");
    a.logEvent("one");
    a.logEvent("two");
    // Two events but one error: the failure is reported once, not for each event.
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

// Something other than a file where analytics.jsonl stands is refused with one line, and nothing is
// written through it; a linked folder above the file is fine.
TEST(DesktopAnalytics, WritesOnlyIntoAFileOfItsOwn) {
    Log::setConsoleEnabled(false);
    TempFolder dir;
    // The file a link will point at; its content is compared at the end.
    std::ofstream(dir.file("victim")) << "someone else's\n";
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_directory_symlink(dir.file("real"), dir.file("data"));
    std::filesystem::create_symlink(dir.file("victim"), dir.file("to-a-file"));
    // A link to nothing: opening it to create a file would bring "missing" into being.
    std::filesystem::create_symlink(dir.file("missing"), dir.file("to-nothing"));
    // Opening a pipe for writing normally waits for a reader, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says; // empty: written
    };
    // The first two paths are links themselves and are refused; in the last only the folder above
    // is one, so it is written.
    const Case cases[] = {
        {dir.file("to-a-file"), "link"},
        {dir.file("to-nothing"), "link"},
        {dir.file("pipe"), "analytics are off"},
        {dir.file("data/analytics.jsonl"), ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        DesktopAnalytics a(c.path);
        a.logEvent("one");
        a.logEvent("two");
        if (*c.says) {
            EXPECT_EQ(log.count(LogLevel::Error), 1u) << c.path;
            EXPECT_TRUE(log.contains(c.says)) << c.path;
        } else {
            EXPECT_EQ(log.count(LogLevel::Error), 0u) << c.path;
        }
    }
    // The log cannot show a write that happened in spite of the error, so the files themselves are
    // looked at.
    EXPECT_EQ(TempFolder::read(dir.file("victim")), "someone else's\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    const std::string written = TempFolder::read(dir.file("real/analytics.jsonl"));
    // Both events arrived, one line each, in the folder the link leads to.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
}
