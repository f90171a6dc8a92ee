/*
 * Forwards two engine hooks to the HTTP client's pump and reset.
 */
#include "engine/net/http_system.h"

#include "engine/net/http.h"

namespace engine {

void HttpSystem::preRoutines() {
    Http::pump();
}

void HttpSystem::shutdown() {
    Http::reset();
}

} // namespace engine
