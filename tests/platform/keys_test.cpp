// The "Keys" resource read by "/"-separated paths: found values, one parse however many reads, and a path
// the resource does not hold reading as empty with one log line instead of stopping the caller.
#include "platform/plugin_interface.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        PluginInterface::ResetToLaunch();
        engine::Resources::clearCache();
        m_resources = engine::App::resourcesPath();
    }
    void TearDown() override {
        engine::App::setResourcesPath(m_resources);
        engine::Resources::clearCache();
        PluginInterface::ResetToLaunch();
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    // A resources folder of its own holding this Keys text (none: no Keys at all).
    void UseKeys(const char* text) {
        m_dir = std::filesystem::temp_directory_path() / ("tibbet-keys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        if (text) std::ofstream(m_dir / "Keys.json") << text;
        engine::App::setResourcesPath(m_dir.string());
    }
    std::string m_resources;
    std::filesystem::path m_dir;
    engine::LogCapture m_log;
};

TEST_F(KeysTest, PackagedKeysNameTheGameAndNoThirdPartyHost) {
    EXPECT_EQ(PluginInterface::GetPackageName(), "com.tibbetrun.game");
    EXPECT_EQ(PluginInterface::GetKey("HouseAds/AndroidLink"), "");
    EXPECT_FALSE(m_log.contains("Keys: no value"));
}

TEST_F(KeysTest, ReadsByPathAndParsesOnce) {
    UseKeys(
        R"({"HouseAds":{"AndroidLink":"http://127.0.0.1:9/houseads"},"BaseLibrary":{"AndroidPackage":"a.b"},
                "Lists":{"Ids":[1,2,3]}})");
    EXPECT_EQ(PluginInterface::GetKey("HouseAds/AndroidLink"), "http://127.0.0.1:9/houseads");
    // A changed file is not read again: the keys are loaded once.
    std::ofstream(m_dir / "Keys.json") << R"({"BaseLibrary":{"AndroidPackage":"changed"}})";
    engine::Resources::clearCache();
    EXPECT_EQ(PluginInterface::GetPackageName(), "a.b");
    EXPECT_EQ(PluginInterface::GetArray("Lists/Ids").size(), 3u);
}

TEST_F(KeysTest, MissingPathsReadAsEmptyWithOneLine) {
    UseKeys(R"({"HouseAds":{"AndroidLink":"x"}})");
    const char* missing[] = {"HouseAds/Nothing", "Nothing/AndroidLink", "HouseAds",
                             "HouseAds/AndroidLink/More"};
    for (const char* path : missing) {
        m_log.clear();
        EXPECT_EQ(PluginInterface::GetKey(path), "") << path;
        EXPECT_EQ(PluginInterface::GetKey(path), "") << path;
        EXPECT_EQ(m_log.count(engine::LogLevel::Error), 1u) << path;
        EXPECT_TRUE(m_log.contains(path)) << path;
    }
    EXPECT_EQ(PluginInterface::GetArray("HouseAds/AndroidLink").size(), 0u);
}

TEST_F(KeysTest, NoResourceOrAnUnreadableOne) {
    for (const char* text : {static_cast<const char*>(nullptr), "{ not json"}) {
        PluginInterface::ResetToLaunch();
        engine::Resources::clearCache();
        UseKeys(text);
        m_log.clear();
        EXPECT_EQ(PluginInterface::GetPackageName(), "");
        EXPECT_GE(m_log.count(engine::LogLevel::Error), 1u);
        if (text) std::filesystem::remove(m_dir / "Keys.json");
    }
}

} // namespace
