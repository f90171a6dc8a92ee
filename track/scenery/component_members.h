// Readers of template component members shared by the scenery and camera registrations: each reads an
// optional member into a field and reports a member of the wrong kind.
#pragma once

#include "engine/core/math.h"
#include "engine/data/json.h"
#include "engine/resources/template.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
}

namespace trackart {

// A behaviour the art's templates name whose members nothing reads. A type already known keeps its readers.
template <typename T> void addPlain(const char* name) {
    if (!engine::ComponentRegistry::has(name)) engine::ComponentRegistry::add<T>(name);
}

bool readFloat(const engine::JsonNode& m, std::string_view name, float& out, std::string& error);
bool readInt(const engine::JsonNode& m, std::string_view name, int& out, std::string& error);
bool readBool(const engine::JsonNode& m, std::string_view name, bool& out, std::string& error);
bool readString(const engine::JsonNode& m, std::string_view name, std::string& out, std::string& error);
bool readVec3(const engine::JsonNode& m, std::string_view name, engine::Vec3& out, std::string& error);
// A resource path, loaded as a template (a path that loads nothing is an error).
bool readTemplate(const engine::JsonNode& m, std::string_view name, std::shared_ptr<engine::Template>& out,
                  std::string& error);
bool readTemplates(const engine::JsonNode& m, std::string_view name,
                   std::vector<std::shared_ptr<engine::Template>>& out, std::string& error);
// An enumeration by value name, through the level data's name tables.
template <typename E>
bool readEnum(const engine::JsonNode& m, std::string_view name, E& out, std::string& error);

} // namespace trackart
