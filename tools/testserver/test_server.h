// The local test server: one HTTP server on 127.0.0.1 that speaks the level server, the house-ad list,
// the more-games list, the region lookup and images from a fixtures folder, with fault switches per path
// and hit counters. Tests run it in-process on its own thread; tibbet-testserver wraps it as a program.
//
// Paths:
//   POST /kz/api?token=T          level server ("_f" = level/add, level/delete, level/rename, level/loadAll)
//   GET  <houseAdBase>/true       fixtures/houseads.xml, reply header "IP_COUNTRY"
//   GET  <houseAdBase>/V/true     fixtures/houseads_V.xml (variants.h)
//   POST /_test/region            form answer=true|false|{}: the region lookup's answer from now on
//   GET  /ad/71.json              fixtures/moregames.json
//   GET  /getconfig/pubvendors    fixtures/pubvendors.json
//   GET  /images/<name>           fixtures/images/<name>
//   GET  /redirect/<path>         302 to /<path>
//   any  /echo                    the request back as JSON: method, content type, query, body, form fields
//   POST /_test/fault             form path=..., fault=... (see faults.h); fault=none clears
//   GET  /_test/hits?path=...     the hit count of a path, as text
// A fault under the path "*" applies to every path that has none of its own.
#pragma once

#include "editor/level_store/level_records.h"
#include "tools/testserver/faults.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace testserver {

// The records are kept as the editor's own level store keeps them, so either can serve the other's folder.
using levelstore::LevelRecords;
using levelstore::LevelResult;

struct Config {
    std::string fixturesDir = TIBBET_TESTSERVER_FIXTURES;
    std::string recordsDir; // required for the level server
    std::string token;      // the level server's access token; empty refuses every level request
    std::string houseAdBase = "/houseads";
    std::string country = "GB"; // the "IP_COUNTRY" header of the house-ad list
    int port = 0;               // 0: the system picks one
};

class TestServer {
public:
    explicit TestServer(Config config);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds 127.0.0.1 and starts serving on a thread; false (logged) when it cannot bind.
    bool start();
    void stop();
    bool running() const;

    int port() const { return m_port; }
    std::string baseUrl() const;        // "http://127.0.0.1:<port>"
    std::string levelServerUrl() const; // baseUrl + "/kz/api?token=" + token
    std::string houseAdUrl() const;     // baseUrl + houseAdBase (the caller adds "/true")
    const Config& config() const { return m_config; }
    LevelRecords& records() { return *m_records; }

    // The body of every later region lookup ("true", "false" or "{}"); empty: the fixture file again.
    bool setRegionAnswer(const std::string& answer);
    void setFault(const std::string& path, Fault fault);
    void clearFaults();
    int hits(std::string_view path) const;
    void resetHits();

    struct Impl;

private:
    Config m_config;
    std::unique_ptr<LevelRecords> m_records;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::map<std::string, Fault, std::less<>> m_faults;
    std::map<std::string, int, std::less<>> m_hits;
    std::string m_regionBody;

    friend struct Impl;
};

} // namespace testserver
