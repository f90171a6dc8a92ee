/*
 * Loads objects by type and extensionless path and shares them through a cache. registerErased
 * stores the extensions and loader for a type; loadErased looks in the cache, has resolve find the
 * file, runs the loader and keeps the result. All of it lives in one static Registry that takes no
 * lock, so calls from several threads need their own guard.
 */
#include "engine/resources/resources.h"

#include "engine/core/app.h"
#include "engine/core/log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

struct TypeEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&, const std::string&)> loader;
};

struct Registry {
    std::map<std::type_index, TypeEntry> types;
    // The type is part of the key, so one path can hold a text and another kind of object side by
    // side.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    bool builtins = false;
};

std::shared_ptr<TextAsset> loadTextFile(const std::string& full, const std::string& res) {
    std::ifstream f(full, std::ios::binary);
    if (!f) return nullptr;
    std::ostringstream ss;
    ss << f.rdbuf();
    auto t = std::make_shared<TextAsset>();
    t->path = res;
    t->text = ss.str();
    return t;
}

Registry& reg() {
    static Registry r;
    // The flag limits this to the first call, so a loader registered later for TextAsset is not
    // overwritten.
    if (!r.builtins) {
        r.builtins = true;
        r.types[typeid(TextAsset)] =
            TypeEntry{{".json", ".txt", ".xml"}, [](const std::string& f, const std::string& p) {
                          return std::static_pointer_cast<void>(loadTextFile(f, p));
                      }};
    }
    return r;
}

// Resource paths come from our own data, but keep them inside the resources folder all the same.
bool safeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    std::filesystem::path p{std::string(path)};
    // Whole path parts are compared: "a/../b" is refused, "a..b" is allowed.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

void Resources::registerErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader) {
    reg().types[type] = TypeEntry{std::move(extensions), std::move(loader)};
}

std::string Resources::resolve(std::type_index type, std::string_view path) {
    auto it = reg().types.find(type);
    if (it == reg().types.end() || !safeRelative(path)) return {};
    std::error_code ec;
    // The first extension with a file wins: for text, ".json" is taken before ".txt".
    for (const std::string& ext : it->second.extensions) {
        std::filesystem::path full = std::filesystem::path(App::resourcesPath()) / (std::string(path) + ext);
        // The error_code overload does not throw on a file system error; the file just counts as
        // absent.
        if (std::filesystem::is_regular_file(full, ec)) return full.string();
    }
    return {};
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, std::string_view path) {
    Registry& r = reg();
    auto key = std::make_pair(type, std::string(path));
    if (auto c = r.cache.find(key); c != r.cache.end()) return c->second;
    auto t = r.types.find(type);
    if (t == r.types.end()) {
        Log::errorf("No loader for the type asked for resource '{}'", path);
        return nullptr;
    }
    std::string full = resolve(type, path);
    if (full.empty()) {
        Log::warningf("Resource not found: '{}'", path);
        return nullptr;
    }
    std::shared_ptr<void> obj = t->second.loader(full, std::string(path));
    if (!obj) {
        Log::errorf("Resource '{}' could not be loaded ({})", path, full);
        return nullptr;
    }
    // Only successes are cached, so a failed path is tried again on the next load.
    r.cache.emplace(std::move(key), obj);
    return obj;
}

size_t Resources::unloadUnused() {
    size_t n = 0;
    auto& cache = reg().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means the cache is the sole owner. An object held by another cached one can
        // be freed only after that holder has gone, which may take a further call.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t Resources::cachedCount() {
    return reg().cache.size();
}
void Resources::clearCache() {
    // Objects still held elsewhere live on, but the next load of their path makes a new one.
    reg().cache.clear();
}

} // namespace engine
