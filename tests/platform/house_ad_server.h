// The local test server for house ads and more games, a data folder of the test's own, and the settings
// pointing the game at both.
#pragma once

#include "tools/testserver/test_server.h"

#include "engine/core/app.h"
#include "engine/data/files.h"
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Sets up in its constructor and undoes it in its destructor, so one instance per test gives that
// test a data folder and server of its own. A constructor cannot return a failure, so callers must
// check started() before using the server.
class HouseAdServer {
public:
    HouseAdServer() {
        // Requests to the local machine must not go through a proxy set in the environment. Both
        // spellings are set because programs differ in which one they read.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-houseads-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the folder's name is taken
        // from it only afterwards.
        if (!mkdtemp(pattern.data())) return;
        m_dir = pattern;
        m_previousData = engine::App::persistentDataPath();
        engine::App::setPersistentDataPath((m_dir / "data").string());
        testserver::Config config;
        config.recordsDir = (m_dir / "records").string();
        m_server = std::make_unique<testserver::TestServer>(config);
        m_started = m_server->start();
    }
    ~HouseAdServer() {
        // The settings are released before the server they point at goes away, and the data path
        // is put back before the folder is deleted. The error code keeps a failed deletion from
        // throwing out of the destructor.
        m_list.reset();
        m_games.reset();
        m_server.reset();
        engine::App::setPersistentDataPath(m_previousData);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool started() const { return m_started; }
    testserver::TestServer& server() { return *m_server; }
    // Points the house-ad list at "<base>/true" or the variant "<base>/<variant>/true", and the more-games
    // list at this server.
    void Use(const std::string& variant = {}) {
        // Can be called again at any time, as the old overrides are dropped first. Use("badentry")
        // sets an address ending in /badentry, and the request then goes to the path that
        // ListPath("badentry") returns.
        m_list.reset();
        m_games.reset();
        m_list.emplace(engine::settings::HouseAdUrl,
                       m_server->houseAdUrl() + (variant.empty() ? "" : "/" + variant));
        m_games.emplace(engine::settings::MoreGamesHost, m_server->baseUrl());
    }
    void Fault(const std::string& path, const std::string& spec) {
        testserver::Fault f;
        // A fatal failure here leaves only this helper: the test is marked as failed but carries
        // on, with no fault set.
        ASSERT_TRUE(testserver::parseFault(spec, f)) << spec;
        m_server->setFault(path, f);
    }
    std::string ListPath(const std::string& variant = {}) const {
        return m_server->config().houseAdBase + (variant.empty() ? "" : "/" + variant) + "/true";
    }
    int Hits(const std::string& path) const { return m_server->hits(path); }
    std::filesystem::path DataDir() const { return m_dir / "data"; }
    std::filesystem::path CacheDir() const { return DataDir() / "HouseAds"; }
    std::string CacheText() const {
        return engine::Files::readText((CacheDir() / "advertCache.xml").string(), nullptr).value_or("<none>");
    }

private:
    std::filesystem::path m_dir;
    std::string m_previousData;
    std::unique_ptr<testserver::TestServer> m_server;
    std::optional<engine::ScopedSetting> m_list, m_games;
    bool m_started = false;
};
