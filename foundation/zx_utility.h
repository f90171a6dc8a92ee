// ZXUtility: the shared stateless helpers: the key scramble routine of the save store, URL escaping,
// rounding, number and text layout, a Bezier point, tweens and scripted planes.
//
// The scramble routine is part of the save format: changing it loses every secure value already stored.
#pragma once

#include "engine/core/math.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Material;
class Template;
} // namespace engine

class ZXUtility {
public:
    static constexpr float TARGET_DPI = 300.0f;
    // Quarter turns about y written with 0.7 exactly (glm takes w first).
    static inline const engine::Quat Quaternion90DegreesY{0.7f, 0.0f, 0.7f, 0.0f};
    static inline const engine::Quat Quaternion180DegreesY{0.0f, 0.0f, 1.0f, 0.0f};
    static inline const engine::Quat Quaternion270DegreesY{-0.7f, 0.0f, 0.7f, 0.0f};

    static std::string ScrambleStringFlip(std::string_view src);
    // The same scramble written into `out` (one character for each of src's); false, with nothing
    // written, when it has no room.
    static bool ScrambleStringFlipInto(std::string_view src, std::span<char> out, size_t& written);
    static std::string ScrambleString(std::string_view src);

    // Percent-escapes what may not stand in a URI (blanks, quotes, "%", "<", ">", non-ASCII as UTF-8
    // bytes); reserved characters such as "&", "=", "/" and "?" stay. Text that is not UTF-8 is logged
    // and returned unchanged.
    static std::string URLEscape(std::string_view url);
    static int RoundFloatToInt(float val);
    static engine::Vec3 Bezier(std::span<const engine::Vec3> curvePoints, float t);

    static std::string NumberWithCommas(int val);
    static int RoundToNumber(int val, int target);
    static std::string ShortenName(std::string_view name, int length);
    static int RoundUp(float val);
    // Halves go to the even neighbour; negative digits round to tens, hundreds...; digits outside
    // -15..15 throw std::out_of_range.
    static double Round(double value, int digits);
    static std::string WordWrap(std::string_view text, int width);
    static int BreakLine(std::string_view text, int pos, int max);

    static bool IsIOSDeviceGash() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
    static bool IsIOSDeviceIPad() { return false; }
    static float TouchInputModifier();
    static float CurrentDPI(); // m_CurrentDPI: read once from DeviceProfiles::GetDeviceDPI

    // Scene helpers: the UI toolkit's tweens with the ease-in-out curve, started and returned at once.
    static void TweenPositionEaseInOut(engine::GameObject* obj, float duration, const engine::Vec3& position);
    static void TweenScaleEaseInOut(engine::GameObject* obj, float duration, const engine::Vec3& scale);

    // "New_Plane_Fom_Script": a quad of half-size `size` at z 0.01 facing -z, with a renderer.
    static engine::GameObject* CreatePlane(float size);
    // A plane whose material shows the texture resource (none when it is no texture); none, logged, on
    // failure.
    static engine::GameObject* CreatePlaneWithTexture(const std::string& textureName);
    static engine::GameObject* CreateBillboardWithMaterial(std::shared_ptr<engine::Material> mat, float size);
    static engine::GameObject* Instantiate(const engine::Template& tmpl);
};

namespace ZXSharedScripts {

// The older copy of the helpers: the same scramble routine; tweens that do nothing; a URL escape that
// form-escapes each path part of an "http://" address.
class Utility {
public:
    static std::string ScrambleStringFlip(std::string_view src) { return ZXUtility::ScrambleStringFlip(src); }
    static std::string ScrambleString(std::string_view src) { return ZXUtility::ScrambleString(src); }
    static std::string URLEscape(std::string_view url);
    static int RoundFloatToInt(float val) { return ZXUtility::RoundFloatToInt(val); }
    static std::string NumberWithCommas(int val) { return ZXUtility::NumberWithCommas(val); }
    static int RoundToNumber(int val, int target) { return ZXUtility::RoundToNumber(val, target); }
    static std::string ShortenName(std::string_view name, int length) {
        return ZXUtility::ShortenName(name, length);
    }
    static int RoundUp(float val) { return ZXUtility::RoundUp(val); }
    static double Round(double value, int digits) { return ZXUtility::Round(value, digits); }
    static std::string WordWrap(std::string_view text, int width) { return ZXUtility::WordWrap(text, width); }
    static int BreakLine(std::string_view text, int pos, int max) {
        return ZXUtility::BreakLine(text, pos, max);
    }
    static bool IsIOSDeviceLowEnd() { return false; }
    static bool IsIOSDeviceRetina5Inch() { return false; }
    static void TweenPositionEaseInOut(engine::GameObject*, float, const engine::Vec3&) {}
    static void TweenScaleEaseInOut(engine::GameObject*, float, const engine::Vec3&) {}
    static engine::GameObject* CreatePlane(float size) { return ZXUtility::CreatePlane(size); }
    static engine::GameObject* CreatePlaneWithTexture(const std::string& textureName) {
        return ZXUtility::CreatePlaneWithTexture(textureName);
    }
    static engine::GameObject* CreateBillboardWithMaterial(std::shared_ptr<engine::Material> mat,
                                                           float size) {
        return ZXUtility::CreateBillboardWithMaterial(std::move(mat), size);
    }
    static engine::GameObject* Instantiate(const engine::Template& tmpl) {
        return ZXUtility::Instantiate(tmpl);
    }
};

} // namespace ZXSharedScripts
