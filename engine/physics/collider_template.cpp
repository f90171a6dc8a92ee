/*
 * Turns the JSON list under a template's "colliders" member into collider components. One reader
 * serves two passes: the validate handler runs it without an object, so it only checks and reports
 * the first problem, and the apply handler runs it with the object, so the same checks are
 * followed by the making of components. The pass is chosen solely by whether the GameObject
 * pointer is null. Within an entry, the values are read and checked before its component is added.
 */
#include "engine/physics/collider_template.h"

#include "engine/data/json.h"
#include "engine/physics/collider.h"
#include "engine/resources/template.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Takes exactly three numbers. Each is tested again after the conversion, since 1e39 is a valid
// JSON number but infinite as a float. On failure `out` may be partly written, so callers must
// drop it.
bool readVec3(const OrderedJson& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[static_cast<int>(i)] = v[i].get<float>();
        if (!std::isfinite(out[static_cast<int>(i)])) return false;
    }
    return true;
}

bool readFloat(const OrderedJson& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return std::isfinite(out);
}

// One entry, checked (and, when `go` is given, made); false with `error` naming the member.
bool readEntry(const OrderedJson& e, size_t index, GameObject* go, std::string& error) {
    // Returns false so that a check can report and leave in one statement; a bad radius in the
    // third entry reads "[2].radius: not a number".
    auto fail = [&](std::string_view member, std::string_view what) {
        error = fmt::format("[{}].{}: {}", index, member, what);
        return false;
    };
    // The order matters: contains() has to come before the lookup, because operator[] on a const
    // object must not be given a missing key.
    if (!e.is_object() || !e.contains("type") || !e["type"].is_string())
        return fail("type", "expected an object with a \"type\"");
    const std::string type = e["type"].get<std::string>();

    // Members left out keep the starting values set here and below, and the setters are called
    // with them all the same. A default changed in a component class therefore has to be changed
    // here too.
    Vec3 center(0);
    if (e.contains("center") && !readVec3(e["center"], center))
        return fail("center", "expected an array of three numbers");
    bool trigger = false, enabled = true;
    if (e.contains("trigger")) {
        if (!e["trigger"].is_boolean()) return fail("trigger", "not true or false");
        trigger = e["trigger"].get<bool>();
    }
    if (e.contains("enabled")) {
        if (!e["enabled"].is_boolean()) return fail("enabled", "not true or false");
        enabled = e["enabled"].get<bool>();
    }

    Collider* made = nullptr;
    if (type == "box") {
        Vec3 size(1);
        if (e.contains("size") && !readVec3(e["size"], size))
            return fail("size", "expected an array of three numbers");
        if (go) {
            auto* c = go->addComponent<BoxCollider>();
            c->setCenter(center);
            c->setSize(size);
            made = c;
        }
    } else if (type == "sphere") {
        float radius = 0.5f;
        if (e.contains("radius") && !readFloat(e["radius"], radius)) return fail("radius", "not a number");
        if (go) {
            auto* c = go->addComponent<SphereCollider>();
            c->setCenter(center);
            c->setRadius(radius);
            made = c;
        }
    } else if (type == "capsule") {
        float radius = 0.5f, height = 2.0f;
        if (e.contains("radius") && !readFloat(e["radius"], radius)) return fail("radius", "not a number");
        if (e.contains("height") && !readFloat(e["height"], height)) return fail("height", "not a number");
        CapsuleCollider::Axis axis = CapsuleCollider::Y;
        if (e.contains("direction")) {
            const std::string d = e["direction"].is_string() ? e["direction"].get<std::string>() : "";
            if (d == "x")
                axis = CapsuleCollider::X;
            else if (d == "z")
                axis = CapsuleCollider::Z;
            else if (d != "y")
                return fail("direction", "expected \"x\", \"y\" or \"z\"");
        }
        if (go) {
            auto* c = go->addComponent<CapsuleCollider>();
            c->setCenter(center);
            c->setRadius(radius);
            c->setHeight(height);
            c->setDirection(axis);
            made = c;
        }
    } else if (type == "mesh") {
        const OrderedJson* positions = e.contains("positions") ? &e["positions"] : nullptr;
        const OrderedJson* indices = e.contains("indices") ? &e["indices"] : nullptr;
        if (!positions || !positions->is_array()) return fail("positions", "expected an array of points");
        // Zero indices also pass, as 0 % 3 is 0, and give a mesh with no triangles.
        if (!indices || !indices->is_array() || indices->size() % 3 != 0)
            return fail("indices", "expected an array of whole triangles");
        std::vector<Vec3> points(positions->size());
        for (size_t i = 0; i < points.size(); ++i)
            if (!readVec3((*positions)[i], points[i]))
                return fail("positions", fmt::format("point {} is not three numbers", i));
        std::vector<uint32_t> tris(indices->size());
        for (size_t i = 0; i < tris.size(); ++i) {
            const OrderedJson& v = (*indices)[i];
            // Compared as signed 64-bit values before narrowing, so -1 cannot turn into a huge
            // index. With 3 points, 0 to 2 pass and 3 fails; 2.0 fails too, as it is not stored as
            // an integer.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
                v.get<int64_t>() >= static_cast<int64_t>(points.size()))
                return fail("indices", fmt::format("index {} is not a point of the mesh", i));
            tris[i] = static_cast<uint32_t>(v.get<int64_t>());
        }
        if (go) {
            auto* c = go->addComponent<MeshCollider>();
            c->setMesh(points, tris);
            made = c;
        }
    } else {
        return fail("type", fmt::format("unknown collider type '{}'", type));
    }
    // Settings shared by all types go through the base pointer, which stays null in a checking
    // pass.
    if (made) {
        made->setIsTrigger(trigger);
        made->setEnabled(enabled);
    }
    return true;
}

// Stops at the first bad entry; an empty list is valid and makes nothing.
bool readAll(const JsonNode& value, GameObject* go, std::string& error) {
    const OrderedJson* list = value.raw();
    if (!list || !list->is_array()) {
        error = "not an array";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i)
        if (!readEntry((*list)[i], i, go, error)) return false;
    return true;
}

} // namespace

void registerColliderTemplates() {
    TemplateMemberHandler handler;
    handler.validate = [](const JsonNode& value, std::string& error) {
        return readAll(value, nullptr, error);
    };
    // Checked at load, so nothing can fail here.
    handler.apply = [](GameObject* go, const JsonNode& value) {
        // The reader needs a place for its message, which is dropped here.
        std::string error;
        readAll(value, go, error);
    };
    registerTemplateMember("colliders", std::move(handler));
}

} // namespace engine
