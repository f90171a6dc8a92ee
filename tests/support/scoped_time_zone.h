// Runs a test in a named time zone (TZ) and puts the process's zone back afterwards. Zones come from the
// machine's tzdata; without it the zone cannot be had and the test should skip.
#pragma once

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Whether the machine has the zone's rules (glibc quietly reads a missing zone as UTC).
    static bool available(const std::string& zone) {
        return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
    }

private:
    std::optional<std::string> m_old;
};
