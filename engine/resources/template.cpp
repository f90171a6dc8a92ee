/*
 * Turns JSON text into a tree of template nodes and builds game objects from it. Parsing checks
 * each key against the registered members and each component type against ComponentRegistry, so
 * both must be registered before a template that uses them is parsed. instantiate then has build
 * create the objects, apply the members, attach the components and recurse into the children,
 * switching the root on last. Template::load goes through the resource cache, with its loader
 * registered on first use.
 */
#include "engine/resources/template.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <fmt/format.h>

#include <map>

namespace engine {
namespace {

// What is needed to make a component by name: factory creates it unattached, configure, which may
// be empty, fills it from JSON, and info goes along when it is attached.
struct RegisteredComponent {
    ComponentRegistry::Factory factory;
    ComponentTypeInfo info;
    ComponentRegistry::Configure configure;
};

// The map is created on the first call, so components can be registered from static initialisers
// in any order.
std::map<std::string, RegisteredComponent>& components() {
    static std::map<std::string, RegisteredComponent> m;
    return m;
}

std::map<std::string, TemplateMemberHandler>& handlers() {
    static std::map<std::string, TemplateMemberHandler> m;
    return m;
}

// Holds references to the caller's file name and error string, so it must not outlive them.
struct ParseContext {
    const std::string& file;
    std::string& error;
    // Returns false in every case, so a caller can report and leave in one statement. A bad layer
    // on Seat under Bench reads "file: Bench/Seat: layer: expected an integer from 0 to 31".
    bool fail(const std::string& objectPath, std::string_view member, std::string_view what) {
        error = fmt::format("{}: {}: {}: {}", file, objectPath, member, what);
        return false;
    }
};

bool readVec3(const OrderedJson& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // All three are checked before out is written, so a bad array leaves the old vector whole.
    // Integers count as numbers too.
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].is_number()) return false;
    out = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
}

// Fills node from j and calls itself for the children. It stops at the first error, which can
// leave node half filled, so callers must discard it on false.
bool parseNode(const OrderedJson& j, TemplateNode& node, const std::string& parentPath, ParseContext& ctx) {
    if (!j.is_object())
        return ctx.fail(parentPath.empty() ? "(root)" : parentPath, "(object)", "not an object");
    // The name is read ahead of the loop because the error path needs it, wherever it stands among
    // the keys.
    if (j.contains("name")) {
        if (!j["name"].is_string()) return ctx.fail(parentPath + "/?", "name", "not a string");
        node.name = j["name"].get<std::string>();
    }
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const OrderedJson& v = it.value();
        if (key == "name") continue;
        if (key == "position" || key == "rotation" || key == "scale") {
            Vec3& target = key == "position" ? node.position : key == "rotation" ? node.rotation : node.scale;
            if (!readVec3(v, target)) return ctx.fail(path, key, "expected an array of three numbers");
        } else if (key == "tag") {
            if (!v.is_string()) return ctx.fail(path, key, "not a string");
            node.tag = v.get<std::string>();
        } else if (key == "layer") {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31)
                return ctx.fail(path, key, "expected an integer from 0 to 31");
            node.layer = v.get<int>();
        } else if (key == "active") {
            if (!v.is_boolean()) return ctx.fail(path, key, "not true or false");
            node.active = v.get<bool>();
        } else if (key == "components") {
            if (!v.is_array()) return ctx.fail(path, key, "not an array");
            for (size_t i = 0; i < v.size(); ++i) {
                const OrderedJson& c = v[i];
                std::string member = fmt::format("components[{}]", i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return ctx.fail(path, member, "expected an object with a \"type\"");
                // An unknown type fails the whole template here, whereas the component's own
                // values are not checked until ComponentRegistry::create configures it.
                if (!ComponentRegistry::has(c["type"].get<std::string>()))
                    return ctx.fail(path, member,
                                    fmt::format("unknown component type '{}'", c["type"].get<std::string>()));
                // The object is kept whole, "type" included, since build reads the type from it
                // again.
                node.components.push_back(c);
            }
        } else if (key == "children") {
            if (!v.is_array()) return ctx.fail(path, key, "not an array");
            for (const OrderedJson& c : v) {
                TemplateNode child;
                // The innermost failing call has already written the error with its full path, so
                // it is passed up unchanged.
                if (!parseNode(c, child, path, ctx)) return false;
                node.children.push_back(std::move(child));
            }
        } else {
            // Any other key belongs to a handler added by registerTemplateMember. A handler
            // without validate accepts every value.
            auto h = handlers().find(key);
            if (h == handlers().end()) return ctx.fail(path, key, "unknown member");
            std::string err;
            if (h->second.validate && !h->second.validate(JsonNode(v), err)) return ctx.fail(path, key, err);
            // The raw JSON is kept and given to the handler's apply each time the template is
            // built.
            node.members[key] = v;
        }
    }
    return true;
}

// Writes the keys that parseNode reads. Transform, tag, layer and active are written even when the
// source left them out, so the output can be longer than the source; empty components and children
// are omitted.
OrderedJson nodeToJson(const TemplateNode& n) {
    OrderedJson j = OrderedJson::object();
    j["name"] = n.name;
    j["position"] = {n.position.x, n.position.y, n.position.z};
    j["rotation"] = {n.rotation.x, n.rotation.y, n.rotation.z};
    j["scale"] = {n.scale.x, n.scale.y, n.scale.z};
    j["tag"] = n.tag;
    j["layer"] = n.layer;
    j["active"] = n.active;
    for (auto it = n.members.begin(); it != n.members.end(); ++it)
        j[it.key()] = it.value();
    if (!n.components.empty()) j["components"] = n.components;
    if (!n.children.empty()) {
        j["children"] = OrderedJson::array();
        for (const auto& c : n.children)
            j["children"].push_back(nodeToJson(c));
    }
    return j;
}

// Creates the object for n and its subtree and returns it still inactive; the caller sets its
// active flag once the subtree is complete. Null means the object itself could not be created.
GameObject* build(const TemplateNode& n, Transform* parent, const std::string& file,
                  const std::string& parentPath) {
    GameObject* go = GameObject::create(n.name, parent);
    if (!go) return nullptr;
    // Built inactive so that nothing wakes before the whole tree and its members exist.
    go->setActive(false);
    go->setTag(n.tag);
    go->setLayer(n.layer);
    Transform* t = go->transform();
    t->setLocalPosition(n.position);
    t->setLocalEulerAngles(n.rotation);
    t->setLocalScale(n.scale);
    const std::string path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
    for (auto it = n.members.begin(); it != n.members.end(); ++it) {
        auto h = handlers().find(it.key());
        // A handler may have no apply, in which case its member is only checked during parsing.
        if (h != handlers().end() && h->second.apply) h->second.apply(go, JsonNode(it.value()));
    }
    for (const OrderedJson& c : n.components) {
        std::string err;
        // A component that fails is logged and left out; the remaining components and children are
        // still built.
        if (!ComponentRegistry::create(go, c["type"].get<std::string>(), JsonNode(c), err))
            Log::errorf("{}: {}: {}", file, path, err);
    }
    for (const TemplateNode& child : n.children) {
        GameObject* cg = build(child, t, file, path);
        // The child's own flag is set while its parent is still inactive, so that the tree waits
        // for instantiate to switch on the root.
        if (cg) cg->setActive(child.active);
    }
    return go;
}

} // namespace

// Returns null and fills error on failure; on success error is left as it was. The half-filled
// template of a failed parse is freed with t.
std::shared_ptr<Template> Template::parse(std::string_view text, const std::string& file,
                                          std::string& error) {
    JsonDocument doc = JsonDocument::parse(text);
    if (!doc.ok()) {
        error = fmt::format("{}: (root): (json): {}", file, doc.error());
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->m_path = file;
    ParseContext ctx{file, error};
    if (!parseNode(doc.value(), t->m_root, "", ctx)) return nullptr;
    return t;
}

void ensureTemplateLoader();

std::shared_ptr<Template> Template::load(std::string_view resourcePath) {
    // Must come before the load: without a registered loader, Resources logs an error and returns
    // null.
    ensureTemplateLoader();
    return Resources::load<Template>(resourcePath);
}

OrderedJson Template::toJson() const {
    return nodeToJson(m_root);
}

namespace {
// Registers the template loader with the resource cache the first time templates are used.
struct TemplateLoaderRegistration {
    TemplateLoaderRegistration() {
        Resources::registerLoader<Template>({".prefab.json"},
                                            [](const std::string& full, const std::string& res) {
                                                // Stays null until parsing succeeds, so an
                                                // unreadable or invalid file makes Resources report
                                                // the failure and cache nothing.
                                                std::shared_ptr<Template> t;
                                                std::FILE* f = std::fopen(full.c_str(), "rb");
                                                if (!f) return t;
                                                std::string body;
                                                char buf[8192];
                                                size_t n;
                                                // Reads until nothing comes back: a 10000-byte file
                                                // arrives as 8192 and then 1808 bytes.
                                                while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                                                    body.append(buf, n);
                                                std::fclose(f);
                                                std::string err;
                                                // The resource path, not the disk path, becomes the
                                                // template's path and the file name in its error
                                                // messages.
                                                t = Template::parse(body, res, err);
                                                if (!t) Log::error(err);
                                                return t;
                                            });
    }
};
} // namespace

void ensureTemplateLoader() {
    // A local static is constructed once, on the first call, so later calls cost only a check.
    static TemplateLoaderRegistration once;
}

GameObject* instantiate(const Template& tmpl, Transform* parent) {
    GameObject* go = build(tmpl.root(), parent, tmpl.path(), "");
    // Comes last, so that components wake with the whole tree in place.
    if (go) go->setActive(tmpl.root().active);
    return go;
}

GameObject* instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject* go = build(tmpl.root(), parent, tmpl.path(), "");
    if (!go) return nullptr;
    // These replace the root position and rotation from the template, while its scale stays. They
    // are set before activation, so that components wake with the object already in its final
    // place.
    go->transform()->setPosition(position);
    go->transform()->setRotation(rotation);
    go->setActive(tmpl.root().active);
    return go;
}

void ComponentRegistry::addErased(const std::string& typeName, Factory factory, ComponentTypeInfo info,
                                  Configure configure) {
    info.name = nullptr; // the registry's own string serves as the name
    auto& entry = components()[typeName];
    entry = RegisteredComponent{std::move(factory), info, std::move(configure)};
    // Points at the map's key, which stays put while other entries are added, so the caller's
    // typeName may be a temporary. Registering a name again replaces the entry but keeps that key.
    entry.info.name = components().find(typeName)->first.c_str();
}

bool ComponentRegistry::has(const std::string& typeName) {
    return components().count(typeName) != 0;
}

Component* ComponentRegistry::create(GameObject* object, const std::string& typeName, const JsonNode& members,
                                     std::string& error) {
    auto it = components().find(typeName);
    if (it == components().end()) {
        error = fmt::format("unknown component type '{}'", typeName);
        return nullptr;
    }
    // Held by unique_ptr, so a failed configure destroys the component before the object ever sees
    // it.
    std::unique_ptr<Component> c = it->second.factory();
    // Configure before attaching, so the component wakes with its values.
    if (it->second.configure && !it->second.configure(*c, members, error)) {
        // Puts the type in front of the message from configure; build then adds the file and
        // object path when it logs it.
        error = fmt::format("{}: {}", typeName, error);
        return nullptr;
    }
    return object->attachComponent(std::move(c), it->second.info);
}

void registerTemplateMember(const std::string& member, TemplateMemberHandler handler) {
    // A second registration replaces the first. build looks handlers up by name each time, so
    // templates already parsed use the new apply.
    handlers()[member] = std::move(handler);
}

} // namespace engine
