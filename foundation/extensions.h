// Extension helpers on colours, materials, transforms and lists, and ZXUtils::Generic's general helpers.
#pragma once

#include "foundation/editor_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Material;
}

class ColorExtension {
public:
    // "RRGGBB" (alpha 1) or "RRGGBBAA", each pair over 255. Any other length, or a character that is no
    // hex digit, prints what was wrong and gives opaque white.
    static engine::Color Hex(std::string_view hex);
    static engine::Color Inverse(const engine::Color& value) {
        return {1 - value.r, 1 - value.g, 1 - value.b, value.a};
    }
    static engine::Color Inverse(const engine::Color& value, float alpha) {
        return {1 - value.r, 1 - value.g, 1 - value.b, alpha};
    }
};

class MaterialExtension {
public:
    // Gives `material` everything of `toCopy`: shading, blend and every property.
    static void CopyMaterial(engine::Material& material, const engine::Material& toCopy);
};

class TransformExtension {
public:
    // The direct children from the last to the first; with includeInactive only those whose own active
    // flag is set, without it all of them.
    static std::vector<engine::Transform*> AllChildren(const engine::Transform& transform,
                                                       bool includeInactive);
    // The T of each child that AllChildren lists, where it has one.
    template <typename T>
    static std::vector<T*> AllChildrenOfType(const engine::Transform& transform, bool includeInactive) {
        std::vector<T*> out;
        for (engine::Transform* child : AllChildren(transform, includeInactive))
            if (T* c = child->gameObject()->getComponent<T>()) out.push_back(c);
        return out;
    }
};

class IListExtension {
public:
    // An element at a uniformly random index; none for an empty list.
    template <typename T> static T* GetRandom(std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[static_cast<size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
    }
    template <typename T> static const T* GetRandom(const std::vector<T>& list) {
        return GetRandom(const_cast<std::vector<T>&>(list));
    }
    template <typename T> static std::vector<T> CreateArrayWithDefault(int length, const T& defaultVal) {
        return std::vector<T>(static_cast<size_t>(std::max(0, length)), defaultVal);
    }
    // Fisher-Yates in place; a list of one draws no random number.
    template <typename T> static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

namespace ZXUtils {

class Generic {
public:
    enum class UpdateMode { Normal, Physics, UnscaledTime };

    // "hh'h'mm'm'ss's'": 3725 s gives 01h02m05s; whole days are not shown.
    static std::string SecondsToTimeFormat(double time);
    static void SetLayer(engine::Transform* transform, int layer);
    static void DestroyChildren(engine::Transform* transform);
    static int Platform() { return 0; }
    static std::string FixURL(std::string_view url);
    static float GetDT(UpdateMode updateMode);
    // The values first..last of an enumeration, ascending.
    template <typename M> static std::vector<M> GetEnumValues(int first, int last) {
        std::vector<M> out;
        for (int v = first; v <= last; ++v)
            out.push_back(static_cast<M>(v));
        return out;
    }
    template <typename M> static M* GetComponentOfType(engine::GameObject* item, engine::Ref<M>& member) {
        if (M* m = member.get()) return m;
        M* found = item ? item->getComponent<M>() : nullptr;
        member = found;
        return found;
    }
    // The type's name, then "name: value" per field (C++ has no reflection: the caller lists them).
    static void PrintObject(std::string_view typeName,
                            const std::vector<std::pair<std::string, std::string>>& fields);
};

} // namespace ZXUtils
