// Object templates: JSON trees of objects loaded by path ("Obstacles/Bench" -> Bench.prefab.json) and
// instantiated into the scene.
//
//   { "name": "Bench", "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "tag": "Obstacle", "layer": 0, "active": true,
//     "mesh": {...}, "material": {...}, "colliders": [...], "audio": [...], "animation": {...},
//     "components": [ { "type": "ObstacleIdle", "speed": 2 } ],
//     "children": [ { "name": "Seat", ... } ] }
//
// Core members are read here; other members ("mesh", "colliders", ...) belong to the modules that register
// a handler for them, and components are made by registered type name and configured from their members.
// Errors name the file, the object path and the member; a template with an error loads as none.
#pragma once

#include "engine/core/game_object.h"
#include "engine/data/json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TemplateNode {
    std::string name = "GameObject";
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0}; // Euler degrees
    Vec3 scale{1, 1, 1};
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    OrderedJson members = OrderedJson::object(); // handler members, by name, in file order
    std::vector<OrderedJson> components;         // each with its "type"
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Parses a template text; on failure returns none and sets error ("file: path: member: what").
    static std::shared_ptr<Template> parse(std::string_view text, const std::string& file,
                                           std::string& error);
    static std::shared_ptr<Template> load(std::string_view resourcePath); // through the resource cache

    const std::string& path() const { return m_path; }
    const TemplateNode& root() const { return m_root; }
    OrderedJson toJson() const;

private:
    std::string m_path;
    TemplateNode m_root;
};

// Builds the template's tree in the active scene (or under parent). The root is placed at the template's
// own placement unless one is given. Components wake once the whole tree exists.
GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

// Component types made by name from templates.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    // Reads the component's members; returns false and fills error to refuse them.
    using Configure = std::function<bool(Component&, const JsonNode& members, std::string& error)>;

    template <typename T> static void add(const std::string& typeName, Configure configure = {}) {
        addErased(
            typeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            componentTypeInfo<T>(), std::move(configure));
    }
    static void addErased(const std::string& typeName, Factory factory, ComponentTypeInfo info,
                          Configure configure);
    static bool has(const std::string& typeName);
    // Makes, attaches and configures one; none (and error) when the type is unknown or refuses its members.
    static Component* create(GameObject* object, const std::string& typeName, const JsonNode& members,
                             std::string& error);
};

// A module's handler of one template member ("mesh", "colliders", ...).
struct TemplateMemberHandler {
    std::function<bool(const JsonNode& value, std::string& error)> validate; // at load
    std::function<void(GameObject* object, const JsonNode& value)> apply;    // at instantiate
};
void registerTemplateMember(const std::string& member, TemplateMemberHandler handler);

} // namespace engine
