// The local test server for the region lookup, with an answer the test switches by rewriting the
// served file, and the settings pointing the game at it.
#pragma once

#include "tools/testserver/test_server.h"

#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

class RegionServer {
public:
    RegionServer() {
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-region-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_dir = pattern;
        testserver::Config config;
        config.fixturesDir = m_dir.string();
        config.recordsDir = (m_dir / "records").string();
        m_server = std::make_unique<testserver::TestServer>(config);
        m_started = m_server->start();
        Answer(R"({"is_request_in_eea_or_unknown":true})");
    }
    // Points the game's region lookup at this server (again after a new engine was booted).
    void Use() {
        m_host.reset();
        m_host.emplace(engine::settings::RegionHost, m_server->baseUrl());
    }
    ~RegionServer() {
        m_host.reset();
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool started() const { return m_started; }
    // The reply of every later lookup.
    void Answer(const std::string& body) { std::ofstream(m_dir / "pubvendors.json") << body; }
    void Delay(int ms) {
        testserver::Fault f;
        testserver::parseFault("delay:" + std::to_string(ms), f);
        m_server->setFault("/getconfig/pubvendors", f);
    }
    void ClearFaults() { m_server->clearFaults(); }
    int Hits() const { return m_server->hits("/getconfig/pubvendors"); }
    void ResetHitsForNextCase() { m_server->resetHits(); }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<testserver::TestServer> m_server;
    std::optional<engine::ScopedSetting> m_host;
    bool m_started = false;
};

// Steps frames, giving the server's thread time, until the condition holds or about maxMs have passed.
template <typename Step, typename Cond> bool StepUntilReal(Step step, Cond cond, int maxMs = 10'000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}
