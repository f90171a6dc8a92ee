// Loading by resource path.
//
// A path has no extension ("Obstacles/Bench"); the requested type picks the file: templates
// ".prefab.json", text ".json" ".txt" ".xml", and whatever other modules register (textures ".png",
// sounds ".wav" ".ogg", fonts ".ttf"). Loading the same path again gives the same object while the cache
// holds it; unloadUnused drops what nothing else refers to. A missing resource gives none and one log line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

struct TextAsset {
    std::string path; // the resource path it was loaded by
    std::string text;
};

class Resources {
public:
    // fullPath is the file on disk, resourcePath what the caller asked for.
    template <typename T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::string& fullPath, const std::string& resourcePath)>;

    template <typename T> static void registerLoader(std::vector<std::string> extensions, Loader<T> loader) {
        registerErased(typeid(T), std::move(extensions),
                       [loader = std::move(loader)](const std::string& full, const std::string& res) {
                           return std::static_pointer_cast<void>(loader(full, res));
                       });
    }

    template <typename T> static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(typeid(T), path));
    }
    static std::shared_ptr<TextAsset> loadText(std::string_view path) { return load<TextAsset>(path); }

    // The file a path maps to for a type, or empty when none exists.
    static std::string resolve(std::type_index type, std::string_view path);
    static bool exists(std::type_index type, std::string_view path) { return !resolve(type, path).empty(); }

    // Drops cached resources that nothing outside the cache refers to; returns how many went.
    static size_t unloadUnused();
    static size_t cachedCount();
    static void clearCache();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&, const std::string&)>;
    static void registerErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader);
    static std::shared_ptr<void> loadErased(std::type_index type, std::string_view path);
};

} // namespace engine
