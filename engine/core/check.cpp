/*
 * Logs a failed check the first time its file and line come up, then returns false as the
 * condition's value.
 */
#include "engine/core/check.h"

#include "engine/core/log.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace engine::detail {

bool checkFailed(const char* file, int line, const char* what) {
    static std::mutex lock;
    static std::set<std::string> seen;
    std::string place = std::string(file) + ":" + std::to_string(line);
    bool first;
    {
        // The mutex guards only the set; logging happens after it is released.
        std::lock_guard<std::mutex> guard(lock);
        first = seen.insert(place).second;
    }
    if (first) Log::errorf("Wiring error at {}: {}", place, what);
#ifdef TIBBET_ABORT_ON_WIRING_ERROR
    std::abort();
#endif
    return false;
}

} // namespace engine::detail
