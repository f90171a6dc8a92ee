/*
 * Routes calls addressed by Android class and method name to the installed backend, and supplies
 * the desktop's answers to them. A call enters through AndroidBridge::instance(); the table
 * backends find a handler by the class and method pair and run it on the arguments. The answer is
 * a BridgeResult, whose readers turn a failure or a value of another type into a fallback. The
 * desktop handlers read their arguments by position through argString and argInt and pass the work
 * on to notifications, store links and settings.
 */
#include "engine/services/android_bridge.h"

#include "engine/core/clock.h"
#include "engine/services/notifications.h"
#include "engine/services/settings.h"
#include "engine/services/url_opener.h"

#include <sstream>

namespace engine {
namespace {

// Built on first use, so callers do not depend on the order of static initialisation. It starts as
// a NullAndroidBridge and setBackend never stores null, so instance() can dereference it
// unchecked.
std::unique_ptr<AndroidBridge>& backend() {
    static std::unique_ptr<AndroidBridge> b = std::make_unique<NullAndroidBridge>();
    return b;
}

// Null means the argument is absent or not text; an empty string still gives a pointer. The
// pointer is into the caller's arguments and lasts only as long as they do.
const std::string* argString(std::span<const BridgeValue> args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

// Accepts a double as well, cut towards zero (2.9 gives 2). Booleans and numeric text count as
// absent.
std::optional<int64_t> argInt(std::span<const BridgeValue> args, size_t i) {
    if (i >= args.size()) return std::nullopt;
    if (const auto* n = std::get_if<int64_t>(&args[i])) return *n;
    if (const auto* d = std::get_if<double>(&args[i])) return static_cast<int64_t>(*d);
    return std::nullopt;
}

// Compares whole items, trimmed of spaces and tabs: "a.b, c.d" contains "c.d" but not "c". Blank
// items are skipped, so an empty id is never listed.
bool listed(const std::string& list, std::string_view id) {
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        auto b = item.find_first_not_of(" \t");
        auto e = item.find_last_not_of(" \t");
        if (b != std::string::npos && item.substr(b, e - b + 1) == id) return true;
    }
    return false;
}

} // namespace

bool BridgeResult::asBool(bool fallback) const {
    if (!ok) return fallback;
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    return fallback;
}

// Stricter than argInt: a double value gives the fallback, so handlers must answer with an
// int64_t.
int64_t BridgeResult::asInt(int64_t fallback) const {
    if (!ok) return fallback;
    if (const auto* n = std::get_if<int64_t>(&value)) return *n;
    return fallback;
}

std::string BridgeResult::asString(std::string_view fallback) const {
    if (ok)
        if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return std::string(fallback);
}

AndroidBridge& AndroidBridge::instance() {
    return *backend();
}

// The old backend is destroyed here, so a reference taken from instance() earlier must not be used
// afterwards.
void AndroidBridge::setBackend(std::unique_ptr<AndroidBridge> next) {
    backend() = next ? std::move(next) : std::make_unique<NullAndroidBridge>();
}

bool AndroidBridge::isPackageInstalled(std::string_view packageId) {
    // Any failure of the question reads as a game that is not installed.
    return call(android_bridge::PackageManagerClass, "getLaunchIntentForPackage",
                {BridgeValue{std::string(packageId)}})
        .asBool(false);
}

// A failed call gives 0, which is below every real API level.
int AndroidBridge::sdkInt() {
    return static_cast<int>(call(android_bridge::BuildVersionClass, "SDK_INT").asInt(0));
}

void TableAndroidBridge::add(std::string_view javaClass, std::string_view method, Handler handler) {
    m_handlers[{std::string(javaClass), std::string(method)}] = std::move(handler);
}

bool TableAndroidBridge::has(std::string_view javaClass, std::string_view method) const {
    return m_handlers.count({std::string(javaClass), std::string(method)}) != 0;
}

BridgeResult TableAndroidBridge::call(std::string_view javaClass, std::string_view method,
                                      std::span<const BridgeValue> args) {
    auto it = m_handlers.find(std::pair<std::string, std::string>(javaClass, method));
    // The table is scanned only on a miss, to tell a misspelt method from a class nobody
    // registered.
    if (it == m_handlers.end()) {
        bool classKnown = false;
        for (const auto& [key, h] : m_handlers)
            if (key.first == javaClass) classKnown = true;
        return BridgeResult::failure(classKnown ? "no method " + std::string(method) + " in " +
                                                      std::string(javaClass)
                                                : "no class " + std::string(javaClass));
    }
    return it->second(args);
}

DesktopAndroidBridge::DesktopAndroidBridge() {
    // Two forms share this name. Four arguments with only digits in the second, as in (7,
    // "1700000000", title, text), are the fire-time form; anything else, as in (7, title, text,
    // 60), is read as the delay form. At most 18 digits are accepted, so std::stoll cannot
    // overflow.
    add(android_bridge::PluginClass, "startNotification", [](std::span<const BridgeValue> args) {
        // The game's own form: (id, the local fire time in seconds since 1970 as text, title, text).
        if (const std::string* when = argString(args, 1);
            args.size() == 4 && when && !when->empty() &&
            when->find_first_not_of("0123456789") == std::string::npos && when->size() < 19) {
            auto id = argInt(args, 0);
            const std::string* title = argString(args, 2);
            const std::string* text = argString(args, 3);
            if (!id || !title || !text)
                return BridgeResult::failure("startNotification(id, fire time, title, text)");
            LocalNotification n;
            n.id = static_cast<int>(*id);
            n.title = *title;
            n.text = *text;
            n.fireTimeUtc = Clock::localToUtc(DateTime::fromEpochSeconds(std::stoll(*when)));
            // The cast picks the int64_t alternative of BridgeValue, the only one asInt reads.
            return BridgeResult::success(static_cast<int64_t>(LocalNotifications::instance().schedule(n)));
        }
        auto id = argInt(args, 0);
        const std::string* title = argString(args, 1);
        const std::string* text = argString(args, 2);
        auto delay = argInt(args, 3);
        if (!id || !title || !text || !delay)
            return BridgeResult::failure("startNotification(id, title, text, delay seconds[, channel])");
        LocalNotification n;
        n.id = static_cast<int>(*id);
        n.title = *title;
        n.text = *text;
        n.fireTimeUtc = Clock::utcNow().addSeconds(*delay);
        // The channel is optional: when it is missing or not text, the notification keeps its
        // default one.
        if (const std::string* channel = argString(args, 4)) n.channel = *channel;
        return BridgeResult::success(static_cast<int64_t>(LocalNotifications::instance().schedule(n)));
    });
    add(android_bridge::PluginClass, "openStoreToApp", [](std::span<const BridgeValue> args) {
        const std::string* app = argString(args, 0);
        if (!app) return BridgeResult::failure("openStoreToApp(package id)");
        return BridgeResult::success(UrlOpener::openStoreLink("market://details?id=" + *app));
    });
    // Answers with a bool rather than an intent, since isPackageInstalled reads it through asBool.
    add(android_bridge::PackageManagerClass, "getLaunchIntentForPackage",
        [](std::span<const BridgeValue> args) {
            const std::string* id = argString(args, 0);
            if (!id) return BridgeResult::failure("getLaunchIntentForPackage(package id)");
            bool own = *id == Settings::getString(settings::PackageId, "com.tibbetrun.game");
            return BridgeResult::success(
                own || listed(Settings::getString(settings::AndroidInstalledPackages), *id));
        });
    add(android_bridge::BuildVersionClass, "SDK_INT", [](std::span<const BridgeValue>) {
        return BridgeResult::success(Settings::getInt(settings::AndroidSdkInt, 30));
    });
}

BridgeResult RecordingAndroidBridge::call(std::string_view javaClass, std::string_view method,
                                          std::span<const BridgeValue> args) {
    // Recorded before the lookup, so calls that fail are kept too. The arguments are copied
    // because the span may point at a temporary list that ends with the call.
    m_calls.push_back({std::string(javaClass), std::string(method), {args.begin(), args.end()}});
    return TableAndroidBridge::call(javaClass, method, args);
}

BridgeResult NullAndroidBridge::call(std::string_view javaClass, std::string_view method,
                                     std::span<const BridgeValue>) {
    return BridgeResult::failure("no Android bridge for " + std::string(javaClass) + "." +
                                 std::string(method));
}

} // namespace engine
