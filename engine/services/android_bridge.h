// The Android bridge: calls Android-side code by class and method name and gives a value or an error.
//
//     engine::BridgeResult r = engine::AndroidBridge::instance().call(
//         engine::android_bridge::PluginClass, "openStoreToApp", {engine::BridgeValue{"com.example.game"}});
//
// Here the Android side is a table of handlers (TableAndroidBridge); an unknown class or method is an
// error. DesktopAndroidBridge registers what the game calls: the plugin methods "startNotification" and
// "openStoreToApp", the installed-package check (the game's own package id and the setting
// android_installed_packages) and the OS level (android_sdk_int). RecordingAndroidBridge is the same table
// that also records every call, for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace android_bridge {
// The game's plugin: startNotification(id, title, text, delay seconds, channel) -> id, or the game's own
// form startNotification(id, local fire time in seconds since 1970 as text, title, text);
// openStoreToApp(package id).
inline constexpr std::string_view PluginClass = "com.tibbetrun.plugins.NativePlugin";
// getLaunchIntentForPackage(package id) -> bool (a launch intent exists).
inline constexpr std::string_view PackageManagerClass = "android.content.pm.PackageManager";
// SDK_INT() -> integer.
inline constexpr std::string_view BuildVersionClass = "android.os.Build$VERSION";
} // namespace android_bridge

using BridgeValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

struct BridgeResult {
    bool ok = false;
    BridgeValue value;
    std::string error;

    static BridgeResult success(BridgeValue v = {}) { return {true, std::move(v), {}}; }
    static BridgeResult failure(std::string why) { return {false, {}, std::move(why)}; }
    // The value as the type, or the fallback when it failed or is of another type.
    bool asBool(bool fallback = false) const;
    int64_t asInt(int64_t fallback = 0) const;
    std::string asString(std::string_view fallback = {}) const;
};

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    static AndroidBridge& instance();
    static void setBackend(std::unique_ptr<AndroidBridge> backend);

    virtual BridgeResult call(std::string_view javaClass, std::string_view method,
                              std::span<const BridgeValue> args) = 0;
    BridgeResult call(std::string_view javaClass, std::string_view method,
                      std::initializer_list<BridgeValue> args = {}) {
        return call(javaClass, method, std::span<const BridgeValue>(args.begin(), args.size()));
    }

    // The two questions the game asks, through call().
    bool isPackageInstalled(std::string_view packageId);
    int sdkInt();
};

// A table of handlers by class and method.
class TableAndroidBridge : public AndroidBridge {
public:
    using Handler = std::function<BridgeResult(std::span<const BridgeValue> args)>;
    // Replaces a handler of the same class and method.
    void add(std::string_view javaClass, std::string_view method, Handler handler);
    bool has(std::string_view javaClass, std::string_view method) const;
    BridgeResult call(std::string_view javaClass, std::string_view method,
                      std::span<const BridgeValue> args) override;
    using AndroidBridge::call;

private:
    std::map<std::pair<std::string, std::string>, Handler, std::less<>> m_handlers;
};

// The desktop's Android side: the plugin methods forward to LocalNotifications and UrlOpener.
class DesktopAndroidBridge : public TableAndroidBridge {
public:
    DesktopAndroidBridge();
};

class RecordingAndroidBridge final : public DesktopAndroidBridge {
public:
    struct Call {
        std::string javaClass;
        std::string method;
        std::vector<BridgeValue> args;
    };
    BridgeResult call(std::string_view javaClass, std::string_view method,
                      std::span<const BridgeValue> args) override;
    using AndroidBridge::call;
    const std::vector<Call>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    std::vector<Call> m_calls;
};

class NullAndroidBridge final : public AndroidBridge {
public:
    BridgeResult call(std::string_view javaClass, std::string_view method,
                      std::span<const BridgeValue> args) override;
    using AndroidBridge::call;
};

} // namespace engine
