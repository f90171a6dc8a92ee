/*
 * Reads optional members of a JSON object into typed values. The readers share one contract: an
 * absent member returns true and leaves out as it was, a valid one overwrites it, and a wrong one
 * returns false with the member's name and the reason in error. A caller can set defaults first,
 * chain the calls and stop at the first failure. Resource paths end as loaded templates and value
 * names as enum values.
 */
#include "track/scenery/component_members.h"

#include "track/level/level_enums.h"

#include "engine/resources/template.h"

namespace trackart {
namespace {

// Returns false in every case, so a reader can fill in error and leave in one statement. A member
// "speed" holding text gives "speed: not a number".
bool fail(std::string& error, std::string_view name, std::string_view what) {
    error = std::string(name) + ": " + std::string(what);
    return false;
}

} // namespace

bool readFloat(const engine::JsonNode& m, std::string_view name, float& out, std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isNumber()) return fail(error, name, "not a number");
    out = m[name].raw()->get<float>();
    return true;
}

bool readInt(const engine::JsonNode& m, std::string_view name, int& out, std::string& error) {
    if (!m.has(name)) return true;
    // Stricter than a plain number test: 3 passes, while 3.0 is refused instead of being cut to a
    // whole number.
    if (!m[name].raw()->is_number_integer()) return fail(error, name, "not a whole number");
    out = m[name].raw()->get<int>();
    return true;
}

bool readBool(const engine::JsonNode& m, std::string_view name, bool& out, std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isBool()) return fail(error, name, "not true or false");
    out = m[name].raw()->get<bool>();
    return true;
}

bool readString(const engine::JsonNode& m, std::string_view name, std::string& out, std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isString()) return fail(error, name, "not a string");
    out = m[name].text();
    return true;
}

bool readVec3(const engine::JsonNode& m, std::string_view name, engine::Vec3& out, std::string& error) {
    if (!m.has(name)) return true;
    engine::JsonNode v = m[name];
    // The size is tested before the elements, so a short array fails without its missing entries
    // being read.
    if (!v.isArray() || v.size() != 3 || !v[0].isNumber() || !v[1].isNumber() || !v[2].isNumber())
        return fail(error, name, "expected an array of three numbers");
    out = {v[0].raw()->get<float>(), v[1].raw()->get<float>(), v[2].raw()->get<float>()};
    return true;
}

bool readTemplate(const engine::JsonNode& m, std::string_view name, std::shared_ptr<engine::Template>& out,
                  std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isString()) return fail(error, name, "not a resource path");
    // The result goes straight into out, so a path that does not load leaves it null and not at
    // its former value.
    out = engine::Template::load(m[name].text());
    if (!out) return fail(error, name, "no template at '" + m[name].text() + "'");
    return true;
}

bool readTemplates(const engine::JsonNode& m, std::string_view name,
                   std::vector<std::shared_ptr<engine::Template>>& out, std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isArray()) return fail(error, name, "expected an array of resource paths");
    // A list that is present replaces the default and does not add to it, and an empty array gives
    // an empty list. If an entry fails, the ones before it are already in out.
    out.clear();
    for (engine::JsonNode p : m[name]) {
        if (!p.isString()) return fail(error, name, "expected an array of resource paths");
        auto t = engine::Template::load(p.text());
        if (!t) return fail(error, name, "no template at '" + p.text() + "'");
        out.push_back(std::move(t));
    }
    return true;
}

template <typename E>
bool readEnum(const engine::JsonNode& m, std::string_view name, E& out, std::string& error) {
    if (!m.has(name)) return true;
    if (!m[name].isString()) return fail(error, name, "not a value name");
    // The lookup result is held apart from out, so an unknown name leaves the caller's value
    // alone.
    std::optional<E> v = enumFromName<E>(m[name].text());
    if (!v) return fail(error, name, "unknown value '" + m[name].text() + "'");
    out = *v;
    return true;
}

// The template's body is in this source file, so other files can link only against the enum types
// instantiated here. Reading a further enum needs its own line.
template bool readEnum<ObstacleAnimationType>(const engine::JsonNode&, std::string_view,
                                              ObstacleAnimationType&, std::string&);
template bool readEnum<ObstacleHitSound>(const engine::JsonNode&, std::string_view, ObstacleHitSound&,
                                         std::string&);
template bool readEnum<ObstacleIdleSound>(const engine::JsonNode&, std::string_view, ObstacleIdleSound&,
                                          std::string&);

} // namespace trackart
