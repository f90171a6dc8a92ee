/*
 * Holds independent static helpers for colours, materials, transforms, text and time steps. None
 * keeps state between calls, so they need no set-up or order. Problems with input are reported
 * through EditorDebug or met with a fallback result, not an exception of their own.
 */
#include "foundation/extensions.h"

#include "engine/core/time.h"
#include "engine/render/material.h"

#include <cmath>
#include <fmt/format.h>

namespace {
// Returns 0 to 15, or -1 as the mark for a character that is no hex digit, which Hex tests before
// using the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

engine::Color ColorExtension::Hex(std::string_view hex) {
    size_t len = hex.size();
    if (len != 6 && len != 8) {
        EditorDebug::Log("hex length: {0}", static_cast<int>(len));
        EditorDebug::Log("hex % 2 == {0}", static_cast<int>(len % 2));
        return engine::Color::white();
    }
    // Starting at 1 leaves alpha opaque when only six digits are given.
    float parts[4] = {1, 1, 1, 1};
    // Each pass reads one pair: "FF8000" gives 1, 128/255 (about 0.502) and 0. The length check
    // above keeps i below 4, within parts.
    for (size_t i = 0; i < len / 2; ++i) {
        int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            EditorDebug::LogWarning("ColorExtension.Hex: \"{0}\" is not a hex colour", std::string(hex));
            return engine::Color::white();
        }
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

void MaterialExtension::CopyMaterial(engine::Material& material, const engine::Material& toCopy) {
    material.copyFrom(toCopy);
}

std::vector<engine::Transform*> TransformExtension::AllChildren(const engine::Transform& transform,
                                                                bool includeInactive) {
    std::vector<engine::Transform*> out;
    // Taken by reference, so the child list is not copied; only the pointers that pass the filter
    // go into the result.
    const auto& children = transform.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!includeInactive || (*it)->gameObject()->activeSelf()) out.push_back(*it);
    return out;
}

namespace ZXUtils {

std::string Generic::SecondsToTimeFormat(double time) {
    // Negative times count as zero and fractions are dropped. For 90061 seconds the total is 25
    // hours, 1 minute and 1 second, shown as 01h01m01s because the hours wrap at 24.
    long long total = static_cast<long long>(std::floor(time < 0 ? 0 : time));
    long long h = (total / 3600) % 24, m = (total / 60) % 60, s = total % 60;
    return fmt::format("{:02}h{:02}m{:02}s", h, m, s);
}

// Calls setLayer on the direct children only, not on the given transform itself. A null transform
// is ignored silently, whereas DestroyChildren logs a warning.
void Generic::SetLayer(engine::Transform* transform, int layer) {
    if (!transform) return;
    for (engine::Transform* child : transform->children())
        child->gameObject()->setLayer(layer);
}

void Generic::DestroyChildren(engine::Transform* transform) {
    if (!transform) {
        EditorDebug::LogWarning("ZXUtils:/ DestroyChildren [transform == null]");
        return;
    }
    for (engine::Transform* child : transform->children())
        engine::destroy(child->gameObject());
}

std::string Generic::FixURL(std::string_view url) {
    std::string out;
    for (size_t i = 0; i < url.size(); ++i) {
        // Drops a backslash only when a slash follows, so a\/b becomes a/b; other backslashes,
        // including one at the very end, are kept.
        if (url[i] == '\\' && i + 1 < url.size() && url[i + 1] == '/') continue;
        out += url[i];
    }
    return out;
}

float Generic::GetDT(UpdateMode updateMode) {
    switch (updateMode) {
    case UpdateMode::Normal:
        return engine::Time::deltaTime();
    case UpdateMode::Physics:
        return engine::Time::fixedDeltaTime();
    // UnscaledTime lands here, as would any value outside the enumeration, so every path returns a
    // step.
    default:
        return engine::Time::unscaledDeltaTime();
    }
}

void Generic::PrintObject(std::string_view typeName,
                          const std::vector<std::pair<std::string, std::string>>& fields) {
    // The whole listing is built first and logged as one message, so other log lines cannot split
    // it.
    std::string text = "Contents of type " + std::string(typeName) + ":\n";
    for (const auto& [name, value] : fields)
        text += name + ": " + value + "\n";
    EditorDebug::Log(text);
}

} // namespace ZXUtils
