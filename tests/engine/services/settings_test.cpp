/*
 * Tests where a setting's value comes from and what loading a settings file does when the file is
 * missing, broken, odd or too big. A lookup takes a test value first, then the environment
 * variable, then the loaded file, then the caller's default. Settings, the environment and
 * reachability are shared by the whole process, so the fixture clears them around each test. Log
 * captures check that problems are reported in few lines and without secret values.
 */
#include "engine/services/settings.h"

#include "tests/support/temp_folder.h"

#include "engine/core/log.h"
#include "engine/net/reachability.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

using namespace engine;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::reset();
        for (const char* v : kEnv)
            unsetenv(v);
    }
    void TearDown() override {
        // Repeated after the test so that no variable reaches tests outside this fixture.
        // Reachability is reset as well, because one test here turns it offline.
        for (const char* v : kEnv)
            unsetenv(v);
        Settings::reset();
        Reachability::reset();
    }
    // The variables cleared around each test. A test that sets one not listed here has to remove
    // it itself, as EveryKeyLengthReadsItsVariable does.
    static constexpr const char* kEnv[] = {"TIBBET_LEVEL_SERVER_TOKEN", "TIBBET_GEO_HOST",
                                           "TIBBET_GEO_API_KEY",        "TIBBET_OFFLINE",
                                           "TIBBET_AD_LOAD_DELAY",      "TIBBET_ADS"};
    TempFolder m_dir;
};

TEST_F(SettingsTest, FileSourcesAndDefaults) {
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        bool loads;
        std::string url; // level_server_url after the load
        int64_t delay;   // ad_load_delay with the default 7
        bool errorLogged;
    };
    // The two huge numbers fail at different stages. 1e400 does not fit a double, so the whole
    // file is refused and the address in it is lost too. 1e300 parses but does not fit a 64-bit
    // whole number, so the load succeeds and only that key falls back to 7. A missing file counts
    // as a successful load.
    const Case cases[] = {
        {"missing file", nullptr, true, "", 7, false},
        {"values", R"({"level_server_url":"http://x:1","ad_load_delay":3})", true, "http://x:1", 3, false},
        {"json number as whole", R"({"ad_load_delay":2.0})", true, "", 2, false},
        {"malformed", "{\n  \"level_server_url\": \"http://x:1\",\n  oops\n}", false, "", 7, true},
        {"not an object", "[1,2]", false, "", 7, true},
        {"number too large to read", R"({"level_server_url":"http://x:1","ad_load_delay":1e400})", false, "",
         7, true},
        {"not a number", R"({"ad_load_delay":"soon"})", true, "", 7, false},
        {"past the whole numbers", R"({"ad_load_delay":1e300})", true, "", 7, false},
        {"not a finite number", R"({"ad_load_delay":"-inf"})", true, "", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one Settings and one path, so values and file of the case before must go
        // first.
        Settings::reset();
        std::string path = m_dir.file("settings.json");
        std::filesystem::remove(path);
        if (c.file) m_dir.write("settings.json", c.file);
        LogCapture log;
        EXPECT_EQ(Settings::load(path), c.loads);
        EXPECT_EQ(Settings::getString(settings::LevelServerUrl), c.url);
        EXPECT_EQ(Settings::getInt(settings::AdLoadDelay, 7), c.delay);
        EXPECT_EQ(log.count(LogLevel::Error), c.errorLogged ? 1u : 0u);
        if (c.file) {
            EXPECT_EQ(TempFolder::read(path), c.file) << "the file is never rewritten";
        }
    }
}

TEST_F(SettingsTest, MalformedFileNamesTheFileAndThePlace) {
    std::string path = m_dir.write("settings.json", "{\n  \"ads\": true,\n  \"level_server_token\": oops\n}");
    LogCapture log;
    Settings::load(path);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].text.find(path), std::string::npos);
    EXPECT_NE(log.messages()[0].text.find("line 3"), std::string::npos) << log.messages()[0].text;
}

TEST_F(SettingsTest, StrongestSourceWins) {
    std::string path = m_dir.write("settings.json", R"({"geo_host":"file.example","ads":"off"})");
    Settings::load(path);
    EXPECT_EQ(Settings::getString(settings::GeoHost), "file.example");
    // Set after the load and still seen, so the environment is looked up when a value is read and
    // not copied by load.
    setenv("TIBBET_GEO_HOST", "env.example", 1);
    EXPECT_EQ(Settings::getString(settings::GeoHost), "env.example");
    {
        ScopedSetting s(settings::GeoHost, "test.example");
        EXPECT_EQ(Settings::getString(settings::GeoHost), "test.example");
    }
    EXPECT_EQ(Settings::getString(settings::GeoHost), "env.example");
    // The file holds the text off rather than a JSON false. The default of true shows that the
    // text was understood.
    EXPECT_FALSE(Settings::getBool(settings::Ads, true));
}

TEST_F(SettingsTest, EnvironmentNamesOfTheOlderReaders) {
    EXPECT_EQ(Settings::envName(settings::LevelServerToken), "TIBBET_LEVEL_SERVER_TOKEN");
    EXPECT_EQ(Settings::envName(settings::GeoHost), "TIBBET_GEO_HOST");
    EXPECT_EQ(Settings::envName(settings::GeoApiKey), "TIBBET_GEO_API_KEY");
    EXPECT_EQ(Settings::envName(settings::Offline), "TIBBET_OFFLINE");
    setenv("TIBBET_OFFLINE", "1", 1);
    // The file does not exist, so the variable is the only source that can say offline.
    Settings::load(m_dir.file("none.json"));
    EXPECT_FALSE(Reachability::isReachable()) << "TIBBET_OFFLINE=1 still means offline";
}

// A key of any length is read from its variable: short ones through a name built on the stack, longer ones
// through one on the heap.
TEST_F(SettingsTest, EveryKeyLengthReadsItsVariable) {
    // The two keys are 11 and 125 characters long. Their dash and dot cannot be relied on in
    // variable names, so the test asks envName for the name instead of spelling it out.
    for (const std::string& key : {std::string("region-host"), std::string(120, 'k') + ".host"}) {
        const std::string name = Settings::envName(key);
        setenv(name.c_str(), "env.example", 1);
        EXPECT_EQ(Settings::getString(key), "env.example") << key.size();
        unsetenv(name.c_str());
        EXPECT_FALSE(Settings::has(key)) << key.size();
    }
}

TEST_F(SettingsTest, UnknownKeyWarnedOnce) {
    std::string path = m_dir.write("settings.json", R"({"levl_server_url":"x"})");
    LogCapture log;
    Settings::load(path);
    // Loading the same file again must stay quiet: the warning belongs to the key, not to the
    // load.
    Settings::load(path);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.contains("levl_server_url"));
}

TEST_F(SettingsTest, ManyUnknownKeysGetAFewLinesAndOneCount) {
    std::string text = "{";
    for (int i = 0; i < 1000; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    for (int i = 0; i < 50; ++i)
        text += ",\"o" + std::to_string(i) + "\":{}";
    std::string path = m_dir.write("settings.json", text + "}");
    LogCapture log;
    EXPECT_TRUE(Settings::load(path));
    const size_t named = Settings::UNKNOWN_KEYS_NAMED;
    // There are two kinds of complaint, unknown keys and values that are objects. Each gets its
    // first few named and then one line with the count of the rest. If the limit were 5, that
    // would be 12 warnings, with 995 more keys and 45 more values.
    EXPECT_EQ(log.count(LogLevel::Warning), 2 * named + 2);
    EXPECT_TRUE(log.contains("\"k0\""));
    EXPECT_TRUE(log.contains(std::to_string(1000 - named) + " more unknown keys"));
    EXPECT_TRUE(log.contains(std::to_string(50 - named) + " more values"));
    EXPECT_EQ(Settings::getInt("k999", 0), 1) << "unknown keys are still read";
}

TEST_F(SettingsTest, AKeyIsShownWithItsControlCharactersEscaped) {
    std::string path = m_dir.write("settings.json", R"({"\u001b]0;x\u0007":1})");
    LogCapture log;
    Settings::load(path);
    EXPECT_TRUE(log.contains("unknown key \"\\x1b]0;x\\x07\"")) << log.messages().at(0).text;
}

TEST_F(SettingsTest, OnlyARegularFileOfAtMostTheLimitIsRead) {
    ASSERT_EQ(::mkfifo(m_dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.file("folder"));
    // Turns ads off inside a file 13 bytes over the limit. If any of it were read, the check for
    // ads being true below would fail.
    const std::string big =
        m_dir.write("big.json", "{\"ads\":false" + std::string(Settings::MAX_FILE_BYTES, ' ') + "}");
    struct Case {
        std::string path;
        const char* said;
    };
    const Case cases[] = {
        {m_dir.file("fifo"), "is a FIFO, not a regular file"}, // opened blocking, this hung for ever
        {"/dev/zero", "is a character device"},                // read whole, this ran out of memory
        {m_dir.file("folder"), "is a folder"},                 // this was taken as no file
        {big, "is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Named on the command line: the reason goes back to the caller, which stops the game.
        std::string refusal;
        LogCapture log;
        // With a place to put the reason, load fills it and logs nothing. Without one, the call
        // further down logs the same reason as a single error.
        EXPECT_FALSE(Settings::load(c.path, &refusal));
        EXPECT_NE(refusal.find(c.path), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.said), std::string::npos) << refusal;
        EXPECT_TRUE(log.messages().empty());
        EXPECT_TRUE(Settings::getBool(settings::Ads, true)) << "nothing of it is read";
        // At the default place: one line, and the defaults.
        EXPECT_FALSE(Settings::load(c.path));
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_NE(log.messages()[0].text.find(c.said), std::string::npos);
    }
}

TEST_F(SettingsTest, SecretsAreNeverShownOrLogged) {
    // The name alone decides what is secret. The banner unit is the counterexample that must stay
    // visible.
    for (const char* key :
         {"level_server_token", "geo_api_key", "x_secret", "db_password", "ad_banner_unit"}) {
        bool secret = std::string(key) != "ad_banner_unit";
        EXPECT_EQ(Settings::isSecret(key), secret) << key;
    }
    // The second secret is a number, so masking has to cover values that are not text.
    std::string path =
        m_dir.write("settings.json", R"({"level_server_token":"hunter2","geo_api_key":12345})");
    LogCapture log;
    Settings::load(path);
    EXPECT_EQ(Settings::getString(settings::LevelServerToken), "hunter2");
    EXPECT_EQ(Settings::display(settings::LevelServerToken), "***");
    EXPECT_EQ(Settings::display(settings::GeoApiKey), "***");
    // A broken value in a secret's place is reported without the value.
    Settings::setTestValue("level_server_token_x", std::string("hunter2"));
    Settings::setTestValue(settings::AdRewardFrames, std::string("hunter2"));
    // Asking for a whole number where the value is text takes the path on which a message could
    // quote that value.
    Settings::getInt(settings::AdRewardFrames, 0);
    for (const auto& m : log.messages())
        EXPECT_EQ(m.text.find("hunter2"), std::string::npos) << m.text;
}

TEST_F(SettingsTest, DefaultPathFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer. The fixture does not handle this
    // variable, so the test puts it back itself.
    std::string keep = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::defaultPath(), "/cfg/tibbet-run/settings.json");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_NE(Settings::defaultPath().find("/.config/tibbet-run/settings.json"), std::string::npos);
    if (old) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

} // namespace
