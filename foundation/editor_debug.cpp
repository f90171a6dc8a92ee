/*
 * Passes each finished message straight to the engine log at the matching level, adding nothing.
 */
#include "foundation/editor_debug.h"

#include "engine/core/log.h"

void EditorDebug::Log(std::string_view message) {
    engine::Log::info(message);
}
void EditorDebug::LogWarning(std::string_view message) {
    engine::Log::warning(message);
}
void EditorDebug::LogError(std::string_view message) {
    engine::Log::error(message);
}
