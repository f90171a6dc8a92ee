// Opening an address through the operating system: web pages and mail only.
//
//     engine::UrlOpener::open("https://example.org/terms");
//     engine::UrlOpener::openStoreLink("market://details?id=com.example.game");
//
// Only http, https and mailto addresses are opened; one with control characters or spaces, or longer
// than 2 KB, is refused with a log line. Backends: DesktopUrlOpener (xdg-open through posix_spawnp, never
// a shell; not waited for, reaped later; a headless run never starts a process), RecordingUrlOpener (tests,
// scripted runs) and the default, which logs and opens nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    static UrlOpener& instance();
    static void setBackend(std::unique_ptr<UrlOpener> backend);

    // Checks the address and hands it to the backend. False when refused or the backend could not.
    static bool open(std::string_view url);
    // market://details?id=X -> the store's web base (setting store_web_base) + "?id=X", when X is a valid
    // package id; anything else opens nothing. Other addresses go to open().
    static bool openStoreLink(std::string_view url);

    // Why an address would be refused; empty when it is fine.
    static std::string refusal(std::string_view url);
    // The web address of a store link; empty when it is not a store link with a valid package id.
    static std::string storeWebAddress(std::string_view url, std::string_view webBase);
    // Letters, digits, underscores and dots, at least two dot-separated parts, none empty.
    static bool isValidPackageId(std::string_view id);

    // Called once a frame (ServicesSystem): the desktop opener reaps its finished helpers.
    virtual void update() {}

protected:
    virtual bool launch(const std::string& url) = 0;
};

class NullUrlOpener final : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    const std::vector<std::string>& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

protected:
    bool launch(const std::string& url) override;

private:
    std::vector<std::string> m_opened;
};

class DesktopUrlOpener final : public UrlOpener {
public:
    // program: what to start (tests point it at a script); headless: never start anything.
    explicit DesktopUrlOpener(std::string program = "xdg-open", bool headless = false);
    ~DesktopUrlOpener() override;
    void update() override;
    int running() const { return static_cast<int>(m_children.size()); }
    // Waits for every helper started (tests).
    void waitAll();

protected:
    bool launch(const std::string& url) override;

private:
    std::string m_program;
    bool m_headless;
    bool m_missingLogged = false;
    std::vector<int> m_children;
};

} // namespace engine
