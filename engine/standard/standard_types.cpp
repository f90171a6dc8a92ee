/*
 * Each template member is served by a validator, which checks the JSON and fills an error text,
 * and an apply function, which puts components on a game object. The apply side reads the same
 * members again and uses defaults for absent ones, so it depends on the validator having accepted
 * the shape. Meshes, materials and animation specs sit in function-local static maps keyed by the
 * member's dumped JSON and stay there until the process ends. registerStandardTypes hands the
 * pairs and the file loaders to the resource layer.
 */
#include "engine/standard/standard_types.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animation_json.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source_json.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"

#include <map>
#include <string>

namespace engine {
namespace {

// The size test comes first so that the loop stays within the array. Both [1, 2] and [1, 2, "3"]
// are refused.
bool isVec3(const JsonNode& v) {
    if (!v.isArray() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!v[i].isNumber()) return false;
    return true;
}

// All or nothing: one bad element gives the whole fallback, not a mix of read and default
// components.
Vec3 vec3(const JsonNode& v, Vec3 fallback) {
    if (!isVec3(v)) return fallback;
    return {v[0].raw()->get<float>(), v[1].raw()->get<float>(), v[2].raw()->get<float>()};
}

// The default is chosen at each call, so the same member name can have different defaults, such as
// a height of 2 for a capsule and 1 for a quad.
float number(const JsonNode& v, float fallback) {
    return v.isNumber() ? v.raw()->get<float>() : fallback;
}

// An absent name passes; only a member that is present with the wrong type fails. The first bad
// name in list order is reported, and error is left alone on success.
bool checkOptionalNumbers(const JsonNode& v, std::initializer_list<const char*> names, std::string& error) {
    for (const char* n : names)
        if (v.has(n) && !v[n].isNumber()) {
            error = std::string(n) + ": not a number";
            return false;
        }
    return true;
}

// --- mesh ---------------------------------------------------------------------------------------------

// Larger than any world the game builds; beyond it a mesh is a typo or a hostile file, not content.
constexpr double MAX_MESH_EXTENT = 10000.0;

// The node must already be known to be a number. The value is compared as a double, before it is
// narrowed, and by magnitude: 10000 passes, 10001 does not.
bool saneExtent(const JsonNode& v) {
    double d = v.raw()->get<double>();
    return std::isfinite(d) && std::fabs(d) <= MAX_MESH_EXTENT && std::isfinite(static_cast<float>(d));
}

// Reads size elements and members without testing their types, so it may only run after the type
// checks in validateMesh.
bool checkMeshExtents(const JsonNode& v, std::string& error) {
    auto bad = [&](const char* member) {
        error = fmt::format("{}: expected a finite size of at most {}", member, MAX_MESH_EXTENT);
        return false;
    };
    if (v.has("size"))
        for (size_t i = 0; i < 3; ++i)
            if (!saneExtent(v["size"][i])) return bad("size");
    for (const char* n : {"radius", "height", "width", "depth"})
        if (v.has(n) && !saneExtent(v[n])) return bad(n);
    return true;
}

bool validateMesh(const JsonNode& v, std::string& error) {
    if (!v.isObject()) return (error = "expected an object", false);
    static const char* const kinds[] = {"box", "sphere", "cylinder", "capsule", "plane", "quad"};
    std::string p = v["primitive"].text();
    bool known = false;
    // The |= keeps an earlier match while the loop goes on through the remaining names.
    for (const char* k : kinds)
        known |= p == k;
    if (!known) return (error = "primitive: expected box, sphere, cylinder, capsule, plane or quad", false);
    if (v.has("size") && !isVec3(v["size"]))
        return (error = "size: expected an array of three numbers", false);
    // The && stops at the first failure, so the extents are read only once the members are known
    // to be numbers, and the first message is the one kept.
    return checkOptionalNumbers(v, {"radius", "height", "width", "depth"}, error) &&
           checkMeshExtents(v, error);
}

// The key is the whole member, including fields the primitive does not use: {"primitive": "box"}
// and {"primitive": "box", "radius": 1} build the same shape but get two cache entries. Since a
// cached mesh is handed to many objects, a change made to it would show on all of them.
std::shared_ptr<Mesh> meshFor(const JsonNode& v) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    std::string key = v.raw()->dump();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string p = v["primitive"].text();
    std::shared_ptr<Mesh> m;
    // The validator admits six names and five are tested here, so the final branch without a test
    // is the quad. A new primitive needs its name in validateMesh and its own branch before that
    // one.
    if (p == "box")
        m = Mesh::box(vec3(v["size"], VEC3_ONE));
    else if (p == "sphere")
        m = Mesh::sphere(number(v["radius"], 0.5f));
    else if (p == "cylinder")
        m = Mesh::cylinder(number(v["radius"], 0.5f), number(v["height"], 2.0f));
    else if (p == "capsule")
        m = Mesh::capsule(number(v["radius"], 0.5f), number(v["height"], 2.0f));
    else if (p == "plane")
        m = Mesh::plane(number(v["width"], 10.0f), number(v["depth"], 10.0f), 1);
    else
        m = Mesh::quad(number(v["width"], 1.0f), number(v["height"], 1.0f));
    cache[key] = m;
    return m;
}

// Existing components are reused, so applying the member again swaps the mesh instead of adding a
// second filter or renderer.
void applyMesh(GameObject* go, const JsonNode& v) {
    auto* filter = go->getComponent<MeshFilter>();
    if (!filter) filter = go->addComponent<MeshFilter>();
    filter->setMesh(meshFor(v));
    if (!go->getComponent<MeshRenderer>()) go->addComponent<MeshRenderer>();
}

// --- material -----------------------------------------------------------------------------------------

bool validateMaterial(const JsonNode& v, std::string& error) {
    if (!v.isObject()) return (error = "expected an object", false);
    if (v.has("color")) {
        JsonNode c = v["color"];
        if (!c.isArray() || (c.size() != 3 && c.size() != 4))
            return (error = "color: expected [r,g,b] or [r,g,b,a]", false);
        // The loop covers however many elements there are, so a fourth one, the alpha, is checked
        // as well.
        for (size_t i = 0; i < c.size(); ++i)
            if (!c[i].isNumber()) return (error = "color: expected numbers", false);
    }
    if (v.has("texture") && !v["texture"].isString()) return (error = "texture: not a resource path", false);
    for (const char* b : {"transparent", "unlit"})
        if (v.has(b) && !v[b].isBool()) return (error = std::string(b) + ": not true or false", false);
    return true;
}

// Like meshFor, returns one shared object for equal members, so materials must not be altered for
// the sake of a single object.
std::shared_ptr<Material> materialFor(const JsonNode& v) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    std::string key = v.raw()->dump();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    bool unlit = v["unlit"].isBool() && v["unlit"].raw()->get<bool>();
    auto m = std::make_shared<Material>("Template", unlit ? ShadingModel::Unlit : ShadingModel::Lit);
    // Without a color member the material keeps the colour it was constructed with.
    JsonNode c = v["color"];
    if (c.isArray()) {
        // The size is tested before the fourth element is read. [1, 0, 0] becomes red with alpha
        // 1.
        Color col(number(c[0], 1), number(c[1], 1), number(c[2], 1), c.size() > 3 ? number(c[3], 1) : 1.0f);
        m->setColor(col);
    }
    // Blending depends on this flag alone; an alpha below 1 in the color does not switch it on.
    if (v["transparent"].isBool() && v["transparent"].raw()->get<bool>()) m->setBlend(BlendMode::Alpha);
    if (v["texture"].isString()) {
        // If the texture does not load, the material is still cached, without a main texture, and
        // later equal members receive that same material.
        if (auto t = Resources::load<Texture>(v["texture"].stringView())) m->setMainTexture(t);
    }
    cache[key] = m;
    return m;
}

// Looks for a renderer before adding one, as applyMesh does, so the two members can be applied in
// either order.
void applyMaterial(GameObject* go, const JsonNode& v) {
    auto* r = go->getComponent<MeshRenderer>();
    if (!r) r = go->addComponent<MeshRenderer>();
    r->setSharedMaterial(materialFor(v));
}

// --- colliders ----------------------------------------------------------------------------------------

bool validateColliders(const JsonNode& v, std::string& error) {
    if (!v.isArray()) return (error = "expected an array", false);
    size_t i = 0;
    for (JsonNode c : v) {
        // The array index goes in front of each message: a wrong radius in the second entry reads
        // "[1].radius: not a number".
        std::string where = "[" + std::to_string(i++) + "].";
        std::string type = c["type"].text();
        if (type != "box" && type != "sphere" && type != "capsule" && type != "mesh")
            return (error = where + "type: expected box, sphere, capsule or mesh", false);
        for (const char* vecName : {"center", "size"})
            if (c.has(vecName) && !isVec3(c[vecName]))
                return (error = where + vecName + ": expected an array of three numbers", false);
        // Collected separately because checkOptionalNumbers knows only the member name; the index
        // is put in front afterwards.
        std::string err;
        if (!checkOptionalNumbers(c, {"radius", "height", "direction"}, err))
            return (error = where + err, false);
        for (const char* b : {"trigger", "enabled"})
            if (c.has(b) && !c[b].isBool()) return (error = where + b + ": not true or false", false);
    }
    return true;
}

// Every entry adds a new collider, so one object can carry several of a type, and applying the
// member twice would add a second set.
void applyColliders(GameObject* go, const JsonNode& v) {
    for (JsonNode c : v) {
        std::string type = c["type"].text();
        Collider* col = nullptr;
        if (type == "box") {
            auto* b = go->addComponent<BoxCollider>();
            b->setCenter(vec3(c["center"], VEC3_ZERO));
            b->setSize(vec3(c["size"], VEC3_ONE));
            col = b;
        } else if (type == "sphere") {
            auto* s = go->addComponent<SphereCollider>();
            s->setCenter(vec3(c["center"], VEC3_ZERO));
            s->setRadius(number(c["radius"], 0.5f));
            col = s;
        } else if (type == "capsule") {
            auto* s = go->addComponent<CapsuleCollider>();
            s->setCenter(vec3(c["center"], VEC3_ZERO));
            s->setRadius(number(c["radius"], 0.5f));
            s->setHeight(number(c["height"], 2.0f));
            // The cast drops the fraction and anything outside 0 to 2 falls back to 1: 2.9 gives
            // 2, while 3 and -1 give 1.
            int d = static_cast<int>(number(c["direction"], 1));
            s->setDirection(static_cast<CapsuleCollider::Axis>(d < 0 || d > 2 ? 1 : d));
            col = s;
        } else {
            auto* m = go->addComponent<MeshCollider>();
            // The mesh is read from the filter at this moment, so the object's mesh has to be set
            // before its colliders are applied. Otherwise the collider is added without a mesh and
            // a warning is logged.
            if (auto* f = go->getComponent<MeshFilter>(); f && f->mesh()) {
                std::vector<Vec3> positions;
                positions.reserve(f->mesh()->vertices().size());
                // Positions are copied in vertex order, which keeps the mesh's index list valid
                // for them.
                for (const Vertex& vx : f->mesh()->vertices())
                    positions.push_back(vx.position);
                m->setMesh(positions, f->mesh()->indices());
            } else {
                Log::warningf("'{}': a mesh collider needs a mesh on the same object", go->name());
            }
            col = m;
        }
        // Both flags are set only when given; otherwise the collider keeps its own defaults.
        if (c["trigger"].isBool()) col->setIsTrigger(c["trigger"].raw()->get<bool>());
        if (c["enabled"].isBool()) col->setEnabled(c["enabled"].raw()->get<bool>());
    }
}

// --- audio and animation ------------------------------------------------------------------------------

AudioClipPtr loadClip(const std::string& path) {
    return Resources::load<AudioClip>(path);
}

// An apply function returns nothing, so a problem is logged with the object's name and does not
// stop the caller.
void applyAudio(GameObject* go, const JsonNode& v) {
    std::string err;
    addAudioSourcesFromJson(*go, *v.raw(), loadClip, err);
    if (!err.empty()) Log::errorf("'{}': audio: {}", go->name(), err);
}

// A trial parse whose result is dropped. The verdict is whether error is empty afterwards, so the
// caller must pass in an empty string.
bool validateAnimation(const JsonNode& v, std::string& error) {
    if (!v.isObject()) return (error = "expected an object", false);
    parseAnimationSpec(*v.raw(), error);
    return error.empty();
}

void applyAnimation(GameObject* go, const JsonNode& v) {
    // Parsed once per distinct member; every instance shares the clips.
    static std::map<std::string, AnimationSpec> cache;
    std::string key = v.raw()->dump();
    auto it = cache.find(key);
    if (it == cache.end()) {
        std::string err;
        // The spec is stored even when parsing reports an error, so the message is logged for the
        // first object only and later ones get the same spec without it.
        it = cache.emplace(key, parseAnimationSpec(*v.raw(), err)).first;
        if (!err.empty()) Log::errorf("'{}': animation: {}", go->name(), err);
    }
    auto* a = go->getComponent<Animation>();
    if (!a) a = go->addComponent<Animation>();
    applyAnimationSpec(*a, it->second);
}

} // namespace

// The flag makes repeated calls do nothing, which matters because every HeadlessHarness calls this
// in its constructor.
void registerStandardTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::registerLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& full, const std::string&) {
        return AudioClip::loadFile(full);
    });
    Resources::registerLoader<Texture>(
        {".png"}, [](const std::string& full, const std::string&) { return Texture::loadPng(full); });
    registerTemplateMember("mesh", {validateMesh, applyMesh});
    registerTemplateMember("material", {validateMaterial, applyMaterial});
    registerTemplateMember("colliders", {validateColliders, applyColliders});
    // The lambda only adapts the signature: the audio check takes the raw JSON, while a template
    // member's validator receives a JsonNode.
    registerTemplateMember(
        "audio", {[](const JsonNode& v, std::string& e) { return validateAudioSourcesJson(*v.raw(), e); },
                  applyAudio});
    registerTemplateMember("animation", {validateAnimation, applyAnimation});
}

} // namespace engine
