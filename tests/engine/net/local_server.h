// A local test server on 127.0.0.1 for one test, with a fresh records folder, and a client that starts
// from a fresh libcurl transport. Both are gone when the test ends.
#pragma once

#include "engine/core/log.h"
#include "engine/net/http.h"
#include "tools/testserver/test_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class LocalServerTest : public ::testing::Test {
protected:
    static constexpr const char* TOKEN = "local-test-token";
    static constexpr int WAIT_MS = 10'000; // bound on any one wait; replies come far sooner

    void SetUp() override {
        // A proxy from the environment must never carry test traffic off this machine.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-net-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        testserver::Config config;
        config.recordsDir = (m_dir / "records").string();
        config.token = TOKEN;
        config.country = "DE";
        m_server = std::make_unique<testserver::TestServer>(config);
        ASSERT_TRUE(m_server->start());
        engine::Http::reset();
    }

    void TearDown() override {
        engine::Http::reset();
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    testserver::TestServer& server() { return *m_server; }
    std::string url(const std::string& path) const { return m_server->baseUrl() + path; }
    const std::filesystem::path& dir() const { return m_dir; }

    // Sends and pumps until the reply is in.
    engine::HttpRequestPtr fetch(engine::HttpRequestSpec spec) {
        auto request = engine::Http::send(std::move(spec));
        EXPECT_TRUE(engine::Http::pumpUntilDone(*request, WAIT_MS)) << "no reply from " << request->url();
        return request;
    }

private:
    std::filesystem::path m_dir;
    std::unique_ptr<testserver::TestServer> m_server;
};
