/*
 * Answers HTTP requests on the loopback address for tests, with faults that can be switched on per
 * path. GET, POST, PUT and DELETE requests enter Impl::dispatch on httplib's worker threads, which
 * counts the request, looks up its fault and, unless the fault replaces the whole reply, passes it
 * to route. Tests can change faults, hit counts and the region body while requests run, so m_mutex
 * guards those three. start() binds, launches the listening thread and waits for it; stop() joins
 * that thread before Impl goes, because the handlers hold a bare pointer to it.
 */
#include "tools/testserver/test_server.h"
#include "tools/testserver/variants.h"

#include "editor/level_store/level_protocol.h"

#include "engine/core/log.h"
#include "engine/data/safe_name.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace testserver {

using Fields = std::vector<std::pair<std::string, std::string>>;

namespace {

// Well-formed XML, so a client gets past parsing and has to deal with the values: slot ids that
// are relative or absolute paths, and URLs with file, javascript and ftp schemes.
const char* HOSTILE_HOUSE_ADS =
    "<?xml version=\"1.0\"?>\n"
    "<container slotid=\"../../escape\">\n"
    "  <ad slotid=\"../../escape\" updatetime=\"1\" adurl=\"../../x\" imgurl=\"file:///etc/passwd\" "
    "hd=\"true\""
    " x=\"0\" y=\"0\" active=\"1\"/>\n"
    "  <ad slotid=\"/etc/passwd\" updatetime=\"2\" adurl=\"javascript:alert(1)\""
    " imgurl=\"ftp://127.0.0.1/a.png\" hd=\"false\" x=\"0\" y=\"0\" active=\"1\"/>\n"
    "</container>\n";

// The same kind of values as JSON. In a raw string both backslashes of a\\b reach the JSON text,
// where they are the escape for a single one.
const char* HOSTILE_MORE_GAMES =
    R"({"slots":[{"hd":false,"active":true,"defaultad":false,"updatetime":1,"x":0,"y":0,)"
    R"("slotid":"../../escape","adurl":"../x","imgurl":"file:///etc/passwd"},)"
    R"({"hd":false,"active":true,"defaultad":false,"updatetime":2,"x":0,"y":0,)"
    R"("slotid":"/etc/passwd","adurl":"a\\b","imgurl":"ftp://127.0.0.1/a.png"}]})";

// Record names added to a level/loadAll reply under the Hostile fault. These are ordinary
// literals, so the third name holds one backslash, which dump() escapes again.
const char* HOSTILE_NAMES[] = {"../escape", "/etc/passwd", "a\\b", ".."};

Fields parseFields(std::string_view text) {
    return levelstore::parseForm(text);
}

// Works on the request target as it was sent, so echo can report the query undecoded. The view
// points into req and is valid no longer than req is; without a '?' it is empty.
std::string_view queryOf(const httplib::Request& req) {
    const std::size_t q = req.target.find('?');
    return q == std::string::npos ? std::string_view() : std::string_view(req.target).substr(q + 1);
}

const std::string* field(const Fields& fields, std::string_view name) {
    return levelstore::field(fields, name);
}

// Nothing is returned when the file cannot be opened, while an empty file gives an empty string,
// so serveFile can tell a missing fixture from an empty one.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool sameSecret(std::string_view a, std::string_view b) {
    // Length leaks, the contents do not.
    if (a.size() != b.size()) return false;
    // Collects the differing bits of every byte pair instead of returning at the first mismatch,
    // so the time taken does not tell how many leading characters agree. One differing bit
    // anywhere leaves diff nonzero.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The extension is compared with its case, so "a.PNG" goes out as application/octet-stream. A
// .json or .xml result also makes serveFile fill in the base URL.
std::string contentTypeFor(const std::string& name) {
    const std::string ext = std::filesystem::path(name).extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".json") return "application/json";
    if (ext == ".xml") return "text/xml";
    return "application/octet-stream";
}

// The level records' replies. cpp-httplib compresses a reply typed plainly "application/json" with brotli
// at its slowest setting whenever the client accepts it: for the whole list of records that is most of a
// download's time, and nothing is gained on the loopback these tests talk over. With its charset named
// the type is the same JSON and goes out as it is.
constexpr const char* LEVEL_REPLY_TYPE = "application/json; charset=utf-8";

void reply(httplib::Response& res, int status, const std::string& body, const char* type) {
    res.status = status;
    res.set_content(body, type);
}

} // namespace

// The part that lives from start() to stop(); faults, hits and records stay in the owner and
// outlast a restart. stopping is atomic because stop() sets it while worker threads read it in
// sleepMs.
struct TestServer::Impl {
    TestServer& owner;
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};

    explicit Impl(TestServer& o) : owner(o) {}

    std::string fixture(const std::string& name) const {
        return (std::filesystem::path(owner.m_config.fixturesDir) / name).string();
    }

    // Counts the request before any fault acts, so requests that get a faulty reply are counted
    // too. A fault set for the exact path wins over one under "*". The copy returned keeps a
    // request on the fault it started with, even if setFault runs meanwhile.
    Fault faultFor(const std::string& path) {
        std::lock_guard lock(owner.m_mutex);
        ++owner.m_hits[path];
        if (auto it = owner.m_faults.find(path); it != owner.m_faults.end()) return it->second;
        if (auto it = owner.m_faults.find("*"); it != owner.m_faults.end()) return it->second;
        return {};
    }

    // Sleeps in steps of 5 ms and checks stopping between them; one long sleep would hold up the
    // join in stop() for the whole delay.
    void sleepMs(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void dispatch(const httplib::Request& req, httplib::Response& res) {
        const Fault fault = faultFor(req.path);
        switch (fault.kind) {
        // Delay leaves the switch and goes on to route, so the normal reply follows late. Status,
        // Reset and Oversized return before route, so the request has no effect on the records.
        case Fault::Kind::Delay:
            sleepMs(fault.delayMs);
            break;
        case Fault::Kind::Status:
            reply(res, fault.status, "fault", "text/plain");
            return;
        case Fault::Kind::Reset:
            res.status = 200;
            // The provider fails on its first call, so the client gets a 200 and headers, and then
            // the connection ends without the closing chunk.
            res.set_chunked_content_provider("text/plain",
                                             [](std::size_t, httplib::DataSink&) { return false; });
            return;
        case Fault::Kind::Oversized: {
            const std::size_t total = fault.bytes;
            res.status = 200;
            res.set_chunked_content_provider(
                "application/octet-stream",
                [total, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                    static const std::string block(64 * 1024, 'x');
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    const std::size_t n = std::min(block.size(), total - sent);
                    sent += n;
                    return sink.write(block.data(), n);
                });
            return;
        }
        default:
            break;
        }

        // Malformed and Truncated requests are really carried out first, so a level/add under them
        // reaches the record store although its reply is spoilt. The status and other headers set
        // by route stay as they are.
        route(req, res, fault.kind == Fault::Kind::Hostile);

        if (fault.kind == Fault::Kind::Malformed) {
            res.set_content("<<malformed>> {\"fR\": [", "text/plain");
        } else if (fault.kind == Fault::Kind::Truncated) {
            // The type is read before set_content replaces it. The reply's length is that of the
            // half, so the transfer itself completes and just the document is cut: a body of 101
            // bytes becomes 50. A reply without a type, such as a redirect, becomes text/plain.
            const std::string type = res.get_header_value("Content-Type");
            const std::string half = res.body.substr(0, res.body.size() / 2);
            res.set_content(half, type.empty() ? "text/plain" : type.c_str());
        }
    }

    // Tries the paths in order and the first match answers. The level server, echo and the /_test/
    // paths come before the method check because they have to accept POST; what follows it is
    // limited to GET and HEAD.
    void route(const httplib::Request& req, httplib::Response& res, bool hostile) {
        const std::string& path = req.path;
        const Config& cfg = owner.m_config;
        if (path == "/kz/api") return levelServer(req, res, hostile);
        if (path == "/echo") return echo(req, res);
        if (path == "/_test/fault") return controlFault(req, res);
        if (path == "/_test/region") {
            const Fields f = parseFields(req.body);
            const std::string* answer = field(f, "answer");
            if (!answer || !owner.setRegionAnswer(*answer))
                return reply(res, 400, "bad answer", "text/plain");
            return reply(res, 200, "ok", "text/plain");
        }
        if (path == "/_test/hits") {
            const Fields q = parseFields(queryOf(req));
            const std::string* p = field(q, "path");
            // dispatch has already counted this request, so asking for the hits of /_test/hits
            // includes the question itself. Without a path the answer is 0.
            return reply(res, 200, std::to_string(p ? owner.hits(*p) : 0), "text/plain");
        }
        if (req.method != "GET" && req.method != "HEAD")
            return reply(res, 405, "method not allowed", "text/plain");
        if (path == cfg.houseAdBase + "/true") {
            res.set_header("IP_COUNTRY", cfg.country);
            if (hostile) return reply(res, 200, HOSTILE_HOUSE_ADS, "text/xml");
            return serveFile(res, fixture("houseads.xml"), "text/xml");
        }
        if (auto variant = houseAdVariantFile(path, cfg.houseAdBase)) {
            res.set_header("IP_COUNTRY", cfg.country);
            return serveFile(res, fixture(*variant), "text/xml");
        }
        if (path == "/ad/71.json") {
            if (hostile) return reply(res, 200, HOSTILE_MORE_GAMES, "application/json");
            return serveFile(res, fixture("moregames.json"), "application/json");
        }
        if (path == "/getconfig/pubvendors") {
            if (hostile) return res.set_redirect("file:///etc/passwd");
            std::string body;
            {
                // Copies the body under the lock and replies after releasing it, since
                // setRegionAnswer may replace the string from another thread. An empty body means
                // the fixture file is served.
                std::lock_guard lock(owner.m_mutex);
                body = owner.m_regionBody;
            }
            if (!body.empty()) return reply(res, 200, body, "application/json");
            return serveFile(res, fixture("pubvendors.json"), "application/json");
        }
        if (path.starts_with("/images/")) {
            if (hostile) return res.set_redirect("file:///etc/passwd");
            const std::string name = path.substr(8);
            // The name comes from the request, so joinSafeName decides whether it may be joined to
            // the images folder; a refused name gets the same 404 as a missing file.
            const auto file = engine::joinSafeName(fixture("images"), name);
            if (!file) return reply(res, 404, "not found", "text/plain");
            return serveFile(res, *file, contentTypeFor(name).c_str());
        }
        if (path.starts_with("/redirect/")) {
            if (hostile) return res.set_redirect("ftp://127.0.0.1/x");
            // 10 is the length of "/redirect/", so "/redirect/images/a.png" leads to
            // "/images/a.png". The character check turns away targets with a colon, a query or a
            // line break with a 400.
            const std::string rest = path.substr(10);
            const bool plain = std::all_of(rest.begin(), rest.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
                       c == '-';
            });
            if (!plain) return reply(res, 400, "bad redirect target", "text/plain");
            return res.set_redirect("/" + rest);
        }
        reply(res, 404, "not found", "text/plain");
    }

    void serveFile(httplib::Response& res, const std::string& file, const char* type) {
        auto body = readFile(file);
        if (!body) return reply(res, 404, "not found", "text/plain");
        const std::string_view t(type);
        if (t.ends_with("xml") || t.ends_with("json")) {
            // Documents link back to this server, whatever port it got.
            const std::string base = owner.baseUrl();
            // 8 is the length of the placeholder. Each search resumes behind the text just
            // inserted, so the loop moves forward whatever the base URL contains. Images skip this
            // step, which keeps their bytes unchanged.
            for (std::size_t at = body->find("{{base}}"); at != std::string::npos;
                 at = body->find("{{base}}", at))
                body->replace(at, 8, base), at += base.size();
        }
        reply(res, 200, *body, type);
    }

    // Form fields become an array of [name, value] pairs, which keeps their order and any repeats.
    // Headers become an object, so of several headers with one name the last remains.
    void echo(const httplib::Request& req, httplib::Response& res) {
        nlohmann::ordered_json form = nlohmann::ordered_json::array();
        for (const auto& [k, v] : parseFields(req.body))
            form.push_back({k, v});
        nlohmann::ordered_json headers = nlohmann::ordered_json::object();
        for (const auto& [k, v] : req.headers)
            headers[k] = v;
        nlohmann::ordered_json out{{"method", req.method},
                                   {"contentType", req.get_header_value("Content-Type")},
                                   {"query", std::string(queryOf(req))},
                                   {"body", req.body},
                                   {"bodySize", req.body.size()},
                                   {"form", form},
                                   {"headers", headers}};
        // A HEAD request is routed like a GET but its reply carries no body, so this header is
        // where the client can read the method.
        res.set_header("X-Echo-Method", req.method);
        // With the replace handler, bytes that are not UTF-8 become replacement characters instead
        // of making dump() throw. bodySize still gives the byte count that arrived.
        reply(res, 200, out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              "application/json");
    }

    void controlFault(const httplib::Request& req, httplib::Response& res) {
        const Fields f = parseFields(req.body);
        const std::string* path = field(f, "path");
        const std::string* spec = field(f, "fault");
        Fault fault;
        if (!path || !spec || !parseFault(*spec, fault)) return reply(res, 400, "bad fault", "text/plain");
        owner.setFault(*path, fault);
        reply(res, 200, "ok", "text/plain");
    }

    void levelServer(const httplib::Request& req, httplib::Response& res, bool hostile) {
        if (req.method != "POST") return reply(res, 405, "method not allowed", "text/plain");
        const Fields query = parseFields(queryOf(req));
        // The token is taken from the query, not the form, and is checked before the body is
        // parsed or the records are touched.
        const std::string* token = field(query, "token");
        if (owner.m_config.token.empty() || !token || !sameSecret(*token, owner.m_config.token))
            return reply(res, 403, "forbidden", "text/plain");

        const Fields f = parseFields(req.body);
        std::string body = levelstore::answer(*owner.m_records, f);
        const std::string* fn = field(f, "_f");
        if (hostile && fn && *fn == "level/loadAll") {
            // The real answer is parsed and extended, so the odd names stand beside the genuine
            // records in both maps. A body that is not JSON makes parse throw, which the exception
            // handler turns into a 500.
            nlohmann::ordered_json out = nlohmann::ordered_json::parse(body);
            for (const char* name : HOSTILE_NAMES) {
                out["fR"]["t"][name] = "{}";
                out["fR"]["s"][name] = "{}";
            }
            body = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        reply(res, 200, body, LEVEL_REPLY_TYPE);
    }
};

TestServer::TestServer(Config config) : m_config(std::move(config)) {
    if (m_config.recordsDir.empty()) {
        // No folder given: a fresh one, so runs never see each other's records.
        std::string pattern = (std::filesystem::temp_directory_path() / "tibbet-records-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer. The result is stored in m_config, where config() shows it and the records are
        // opened from it.
        if (mkdtemp(pattern.data())) m_config.recordsDir = pattern;
    }
    m_records = std::make_unique<LevelRecords>(m_config.recordsDir);
}

TestServer::~TestServer() {
    stop();
}

// Calling it while an Impl exists changes nothing and returns true. If binding fails, the local
// Impl is dropped before a thread was started and m_port keeps its value.
bool TestServer::start() {
    if (m_impl) return true;
    auto impl = std::make_unique<Impl>(*this);
    httplib::Server& s = impl->server;
    // The handlers and the thread keep this pointer. Moving the unique_ptr into m_impl later does
    // not move the Impl itself, so the pointer stays good until stop() resets it.
    Impl* raw = impl.get();
    auto handler = [raw](const httplib::Request& req, httplib::Response& res) { raw->dispatch(req, res); };
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Delete(".*", handler);
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        reply(res, 500, "server error", "text/plain");
    });
    s.set_read_timeout(5);
    // Headers and body go out in separate writes; without this each reply on a kept connection waits for
    // the peer's delayed acknowledgement.
    s.set_tcp_nodelay(true);
    // An idle kept connection occupies a worker, so the short timeout frees it soon and keeps
    // stop() from waiting long.
    s.set_keep_alive_timeout(1);

    int port = m_config.port;
    if (port == 0) {
        port = s.bind_to_any_port("127.0.0.1");
    } else if (!s.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        engine::Log::errorf("testserver: could not bind 127.0.0.1:{}", m_config.port);
        return false;
    }
    // Set before the thread starts, because handlers read it through baseUrl() without the lock.
    // With port 0 configured, m_config.port stays 0 and this holds the port really bound.
    m_port = port;
    impl->thread = std::thread([raw] { raw->server.listen_after_bind(); });
    // stop() before the server runs would be lost, so wait (boundedly) until it does.
    for (int i = 0; i < 5000 && !s.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl = std::move(impl);
    return m_impl->server.is_running();
}

// The order matters: the flag ends delayed replies, server.stop() ends the listening loop, and the
// join makes sure no handler still uses the Impl when it is destroyed. It must not be called from
// a handler, as the join would then wait for its own caller.
void TestServer::stop() {
    if (!m_impl) return;
    m_impl->stopping = true;
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
    m_impl.reset();
}

bool TestServer::running() const {
    return m_impl && m_impl->server.is_running();
}

std::string TestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}
std::string TestServer::levelServerUrl() const {
    // The token is put in unescaped, so it has to consist of characters that stand for themselves
    // in a query.
    return baseUrl() + "/kz/api?token=" + m_config.token;
}
std::string TestServer::houseAdUrl() const {
    return baseUrl() + m_config.houseAdBase;
}

void TestServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(m_mutex);
    // Kind None removes the entry instead of storing it, so the path falls back to a "*" fault if
    // there is one.
    if (fault.kind == Fault::Kind::None) {
        m_faults.erase(path);
    } else {
        m_faults[path] = fault;
    }
}

bool TestServer::setRegionAnswer(const std::string& answer) {
    std::optional<std::string> body =
        answer.empty() ? std::optional<std::string>("") : regionAnswerBody(answer);
    if (!body) return false;
    std::lock_guard lock(m_mutex);
    m_regionBody = *body;
    return true;
}

void TestServer::clearFaults() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

int TestServer::hits(std::string_view path) const {
    std::lock_guard lock(m_mutex);
    // The map's transparent comparison finds a string_view without building a string, and find()
    // adds no entry for a path that was not requested.
    auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

void TestServer::resetHits() {
    std::lock_guard lock(m_mutex);
    m_hits.clear();
}

} // namespace testserver
