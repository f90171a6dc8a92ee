#include "engine/services/analytics.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace engine;

namespace {

// Installs a recording backend for the test and puts the null one back afterwards.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingAnalytics>();
        m_rec = rec.get();
        Analytics::setBackend(std::move(rec));
    }
    void TearDown() override { Analytics::setBackend(nullptr); }
    RecordingAnalytics* m_rec = nullptr;
};

std::filesystem::path tempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-analytics-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    return pattern;
}

} // namespace

TEST_F(AnalyticsTest, ReportsArriveInOrderWithTheirFields) {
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
    EXPECT_EQ(e[3].text("value"), "500");
    EXPECT_EQ(e[4].kind, AnalyticsKind::EarnCurrency);
    EXPECT_EQ(e[4].text("value"), "3");
    EXPECT_TRUE(e[5].params.empty());
    EXPECT_EQ(Analytics::instance().currentScreen(), "Main_Menu2");
    EXPECT_EQ(Analytics::instance().currentScreenClass(), "MenuMain2");
}

TEST(DesktopAnalytics, AppendsOneJsonObjectPerLine) {
    Clock::setFake(DateTime{2026, 3, 4, 5, 6, 7});
    const auto dir = tempDir();
    const auto path = (dir / "analytics.jsonl").string();
    std::ofstream(path) << "{\"earlier\":\"run\"}\n"; // lines of earlier runs stay

    {
        DesktopAnalytics a(path);
        a.logEvent("Died", {{"deathtile", "Tile_A_Rock"}, {"count", 2}});
        a.setCurrentScreen("Death", "MenuDeath");
        a.spendVirtualCurrency("gems", "resurrection", "2");
        a.logEvent("odd", {{"bytes", std::string_view("\xff\xfe quote\" back\\ %s")}});
    }

    std::ifstream in(path);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["earlier"], "run");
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

TEST(DesktopAnalytics, UnwritableFileIsLoggedOnceAndIgnored) {
    Log::setConsoleEnabled(false);
    LogCapture log;
    DesktopAnalytics a("/nonexistent-folder/for/analytics.jsonl");
    a.logEvent("one");
    a.logEvent("two");
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

// Something other than a file where analytics.jsonl stands is refused with one line, and nothing is
// written through it; a linked folder above the file is fine.
TEST(DesktopAnalytics, WritesOnlyIntoAFileOfItsOwn) {
    Log::setConsoleEnabled(false);
    TempFolder dir;
    std::ofstream(dir.file("victim")) << "someone else's\n";
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_directory_symlink(dir.file("real"), dir.file("data"));
    std::filesystem::create_symlink(dir.file("victim"), dir.file("to-a-file"));
    std::filesystem::create_symlink(dir.file("missing"), dir.file("to-nothing"));
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says; // empty: written
    };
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
    EXPECT_EQ(TempFolder::read(dir.file("victim")), "someone else's\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    const std::string written = TempFolder::read(dir.file("real/analytics.jsonl"));
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2);
}
