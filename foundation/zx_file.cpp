/*
 * Keeps texts in a single map that all the methods reach through store().
 */
#include "foundation/zx_file.h"

#include "engine/core/log.h"

#include <map>

namespace {
// A function-local store, so nothing depends on the order in which statics are made.
std::map<std::string, std::string, std::less<>>& store() {
    // The transparent comparator std::less<> lets find() take a string_view without building a
    // string first.
    static std::map<std::string, std::string, std::less<>> files;
    return files;
}
} // namespace

void ZXFile::WriteAllText(std::string_view path, std::string_view contents) {
    auto& files = store();
    auto it = files.find(path);
    if (it == files.end())
        files.emplace(std::string(path), std::string(contents));
    else
        it->second.assign(contents);
}

std::string ZXFile::ReadAllText(std::string_view path) {
    auto& files = store();
    auto it = files.find(path);
    // A stored empty text returns the same value as a missing one, but without the error; Exists
    // tells them apart beforehand.
    if (it == files.end()) {
        engine::Log::errorf("ZXFile.ReadAllText: no text stored under \"{}\"", path);
        return {};
    }
    return it->second;
}

bool ZXFile::Exists(std::string_view path) {
    return store().find(path) != store().end();
}

void ZXFile::Clear() {
    store().clear();
}
