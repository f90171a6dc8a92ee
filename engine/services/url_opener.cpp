/*
 * Checks an address and hands it to the one installed backend. open() asks refusal() first and
 * then calls the backend's launch(), which is protected so that outside callers go through the
 * check; openStoreLink() turns a store link into a web address and joins the same path. The
 * desktop backend starts a helper process without waiting and keeps its pid until update(), meant
 * to run each frame, finds it finished.
 */
#include "engine/services/url_opener.h"

#include "engine/core/log.h"
#include "engine/services/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace engine {
namespace {

constexpr size_t kMaxUrl = 2048;
constexpr std::string_view kStorePrefix = "market://details?id=";

// Starts as the null opener, and setBackend() turns null into a new one, so instance() has an
// object to return before installation and after removal.
std::unique_ptr<UrlOpener>& backend() {
    static std::unique_ptr<UrlOpener> b = std::make_unique<NullUrlOpener>();
    return b;
}

std::string lowerPrefix(std::string_view url, size_t n) {
    std::string s(url.substr(0, std::min(n, url.size())));
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What may be logged of a refused address: its scheme and length, never a query that may carry a key.
std::string shortForm(std::string_view url) {
    auto colon = url.find(':');
    std::string scheme =
        colon == std::string_view::npos || colon > 16 ? "?" : std::string(url.substr(0, colon));
    // Control characters and bytes outside ASCII are replaced, so a refused address cannot break
    // up the log line.
    for (auto& c : scheme)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return scheme + ": (" + std::to_string(url.size()) + " bytes)";
}

} // namespace

UrlOpener& UrlOpener::instance() {
    return *backend();
}

void UrlOpener::setBackend(std::unique_ptr<UrlOpener> next) {
    // The old backend is destroyed here, so references and pointers to it end with this call.
    backend() = next ? std::move(next) : std::make_unique<NullUrlOpener>();
}

// The length is tested before the scan, which bounds the work on a huge input; exactly 2048 bytes
// still pass. Bytes above 0x7f are let through.
std::string UrlOpener::refusal(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > kMaxUrl) return "the address is longer than 2 KB";
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "the address holds a control character";
        if (c == ' ') return "the address holds a space";
    }
    std::string head = lowerPrefix(url, 8);
    if (head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0 || head.rfind("mailto:", 0) == 0) {
        // An address that is only its scheme opens nothing useful.
        size_t schemeEnd = url.find(':') + 1;
        std::string_view rest = url.substr(schemeEnd);
        if (head.rfind("http", 0) == 0 && rest.size() <= 2) return "the address has no host";
        if (head.rfind("mailto:", 0) == 0 && rest.empty()) return "the address has no recipient";
        return {};
    }
    return "only http, https and mailto addresses are opened";
}

// partEmpty is true at the start and after each dot, so ".a", "a..b" and "a." all fail. "game" has
// one part and fails at the end; "com.game" has two and passes.
bool UrlOpener::isValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int parts = 1;
    bool partEmpty = true;
    for (char c : id) {
        if (c == '.') {
            if (partEmpty) return false;
            ++parts;
            partEmpty = true;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        partEmpty = false;
    }
    return !partEmpty && parts >= 2;
}

std::string UrlOpener::storeWebAddress(std::string_view url, std::string_view webBase) {
    if (url.substr(0, kStorePrefix.size()) != kStorePrefix) return {};
    std::string_view id = url.substr(kStorePrefix.size());
    if (!isValidPackageId(id) || webBase.empty()) return {};
    return std::string(webBase) + "?id=" + std::string(id);
}

bool UrlOpener::open(std::string_view url) {
    if (std::string why = refusal(url); !why.empty()) {
        Log::warningf("UrlOpener: refused {}: {}", shortForm(url), why);
        return false;
    }
    return instance().launch(std::string(url));
}

bool UrlOpener::openStoreLink(std::string_view url) {
    if (url.substr(0, 9) != "market://") return open(url);
    std::string web = storeWebAddress(
        url, Settings::getString(settings::StoreWebBase, "https://play.google.com/store/apps/details"));
    if (web.empty()) {
        Log::warningf("UrlOpener: refused a store link: not a valid package id ({})", shortForm(url));
        return false;
    }
    // Goes through open() so that the web base, which comes from the settings, is checked as well.
    return open(web);
}

bool RecordingUrlOpener::launch(const std::string& url) {
    // The full address is kept for opened(), while the log gets the short form.
    m_opened.push_back(url);
    Log::infof("UrlOpener: would open {}", shortForm(url));
    return true;
}

bool NullUrlOpener::launch(const std::string&) {
    Log::info("UrlOpener: no URL opener is installed; nothing opened");
    return false;
}

DesktopUrlOpener::DesktopUrlOpener(std::string program, bool headless)
    : m_program(std::move(program)), m_headless(headless) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Helpers still running are left to finish; reap the ones already done so none lingers as a zombie.
    update();
}

bool DesktopUrlOpener::launch(const std::string& url) {
    if (m_headless) {
        Log::infof("UrlOpener: headless run, not opening {}", shortForm(url));
        return false;
    }
    // The address is one argument of the program, never text for a shell.
    std::string program = m_program;
    // Copied because argv wants writable, null-terminated text. The copies need to last only until
    // the spawn call returns.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program. The error number is the return value, not errno, hence
    // strerror(rc) below.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // Each later call tries again, but the warning is given once per opener.
        if (!m_missingLogged) {
            m_missingLogged = true;
            Log::warningf("UrlOpener: cannot start {} ({}); addresses are not opened", m_program,
                          std::strerror(rc));
        }
        return false;
    }
    // Kept until waitpid has collected the child; a finished one stays a zombie until then.
    m_children.push_back(static_cast<int>(pid));
    return true;
}

void DesktopUrlOpener::update() {
    if (m_children.empty()) return;
    std::erase_if(m_children, [](int pid) {
        int status = 0;
        pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        // waitpid gives 0 for a helper still running, which keeps it in the list. ECHILD means
        // there is no such child left to collect, so its pid is dropped too instead of being asked
        // about forever.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopUrlOpener::waitAll() {
    for (int pid : m_children) {
        int status = 0;
        // Blocks until the helper ends, so one that never exits holds the caller here. A wait
        // broken off by a signal is started again; other errors move on to the next pid.
        while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_children.clear();
}

} // namespace engine
