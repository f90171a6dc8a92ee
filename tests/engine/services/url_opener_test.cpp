/*
 * Tests which addresses may leave the game and how the desktop opener starts a program for them.
 * The fixture tests install a recording backend, so they see what passed the checks without
 * opening anything. The desktop tests install the real opener with a small shell script in place
 * of the system's program and read what the script left behind. The backend is a static slot, so
 * each test takes its own out again at the end.
 */
#include "engine/services/url_opener.h"

#include "tests/support/temp_folder.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace engine;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto rec = std::make_unique<RecordingUrlOpener>();
        // Kept before the move hands the recorder to UrlOpener, and valid only until TearDown
        // replaces the backend.
        m_rec = rec.get();
        UrlOpener::setBackend(std::move(rec));
    }
    void TearDown() override {
        UrlOpener::setBackend(nullptr);
        Settings::reset();
    }
    RecordingUrlOpener* m_rec = nullptr;
};

TEST_F(UrlOpenerTest, RefusalTable) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The address with a zero byte is built with an explicit length of 21, because a plain literal
    // would end at that byte and leave a good address of 20 characters. The long ones show the
    // length limit: 14 characters plus 2034 make exactly 2048 and open, while 2068 are refused.
    const Case cases[] = {
        {"https://example.org/terms", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Hi", true},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=a.b", false}, // store links go through openStoreLink
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"https://example.org/" + std::string(2048, 'a'), false},
        {"https://e.org/" + std::string(2048 - 14, 'a'), true},
        {"-https://example.org", false},
    };
    for (const auto& c : cases) {
        // The recorder serves all cases, so the address from the case before must not be counted
        // again.
        m_rec->clear();
        LogCapture log;
        EXPECT_EQ(UrlOpener::open(c.url), c.opens) << c.url;
        EXPECT_EQ(m_rec->opened().size(), c.opens ? 1u : 0u) << c.url;
        if (!c.opens) {
            EXPECT_EQ(log.count(LogLevel::Warning), 1u) << c.url;
        }
    }
}

TEST_F(UrlOpenerTest, StoreLinks) {
    struct Case {
        const char* link;
        const char* opened; // nullptr: nothing opens
    };
    // A package name needs at least two parts joined by dots and none of them empty. Characters
    // such as & or ; are refused, since the name is placed in the web address, where & would start
    // another parameter. A normal web address passes through unchanged.
    const Case cases[] = {
        {"market://details?id=com.example.game", "https://store.example/details?id=com.example.game"},
        {"market://details?id=a_b.c9", "https://store.example/details?id=a_b.c9"},
        {"market://details?id=single", nullptr},
        {"market://details?id=a..b", nullptr},
        {"market://details?id=.a.b", nullptr},
        {"market://details?id=a.b.", nullptr},
        {"market://details?id=a.b&x=1", nullptr},
        {"market://details?id=a.b;rm", nullptr},
        {"market://details?id=", nullptr},
        {"market://search?q=a.b", nullptr},
        {"https://example.org/page", "https://example.org/page"},
    };
    ScopedSetting base(settings::StoreWebBase, "https://store.example/details");
    for (const auto& c : cases) {
        m_rec->clear();
        bool opened = UrlOpener::openStoreLink(c.link);
        EXPECT_EQ(opened, c.opened != nullptr) << c.link;
        if (c.opened) {
            ASSERT_EQ(m_rec->opened().size(), 1u);
            EXPECT_EQ(m_rec->opened()[0], c.opened);
        } else {
            EXPECT_TRUE(m_rec->opened().empty()) << c.link;
        }
    }
}

// The desktop opener starts the program with the address as its one argument, never through a shell.
TEST(DesktopUrlOpenerTest, StartsTheProgramWithTheAddressAsOneArgument) {
    TempFolder dir;
    std::string out = dir.file("args.txt");
    // The script writes its argument count and then each argument, each followed by a bar. An
    // address split into two arguments would start with 2 instead of 1.
    std::string script = dir.write("fake-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out + "'\n");
    chmod(script.c_str(), 0755);
    auto owned = std::make_unique<DesktopUrlOpener>(script);
    DesktopUrlOpener* d = owned.get();
    UrlOpener::setBackend(std::move(owned));
    // In a shell, the semicolon and the & would end the command and $(id) would run. They must
    // arrive as plain characters.
    EXPECT_TRUE(UrlOpener::open("https://example.org/a;b&c=$(id)"));
    // The program runs in its own process, so its output can be read only after it has ended.
    d->waitAll();
    EXPECT_EQ(TempFolder::read(out), "1|https://example.org/a;b&c=$(id)|");
    EXPECT_EQ(d->running(), 0);
    UrlOpener::setBackend(nullptr);
}

TEST(DesktopUrlOpenerTest, HeadlessNeverStartsAndAMissingProgramIsLoggedOnce) {
    TempFolder dir;
    std::string out = dir.file("ran.txt");
    std::string script = dir.write("fake-open", "#!/bin/sh\ntouch '" + out + "'\n");
    chmod(script.c_str(), 0755);
    {
        // The second argument makes the opener headless: it reports failure even though the script
        // exists and could run.
        UrlOpener::setBackend(std::make_unique<DesktopUrlOpener>(script, true));
        EXPECT_FALSE(UrlOpener::open("https://example.org"));
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    UrlOpener::setBackend(std::make_unique<DesktopUrlOpener>(dir.file("no-such-program")));
    // Capturing starts after the headless part, so only the missing program is counted. Both calls
    // fail, but the second adds no warning.
    LogCapture log;
    EXPECT_FALSE(UrlOpener::open("https://example.org"));
    EXPECT_FALSE(UrlOpener::open("https://example.org"));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    UrlOpener::setBackend(nullptr);
}

} // namespace
