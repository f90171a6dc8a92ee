/*
 * Passes reminders and store pages to the Android plugin by method name. Every call goes through
 * CallPlugin, which turns a failure into a log line, so callers are not told of it.
 */
#include "platform/native_manager.h"

#include "foundation/save_data.h"

#include "engine/core/log.h"

void PluginInterface::NativeManagerAndroid::Awake() {
    engine::Log::info("ZX game services awake");
    // Read once; a later change in the save data does not reach this flag by itself.
    hasRated = SaveData::AskedToRate() != 0;
}

long long PluginInterface::NativeManagerAndroid::SecondsSince1970(const engine::DateTime& when) {
    return static_cast<long long>(when.toEpochSeconds());
}

void PluginInterface::NativeManagerAndroid::SetNotification(int id, const engine::DateTime& when,
                                                            const std::string& title,
                                                            const std::string& contents) {
    engine::Log::info("Start Notification code");
    // Past times and those up to 60 seconds ahead are dropped without an error: 60 seconds ahead
    // is refused, 61 goes through.
    if (when <= engine::Clock::now().addSeconds(60)) return;
    engine::Log::info("Call Native Notification code");
    // The time goes as decimal text, the id as a 64-bit integer: one day after the epoch is sent
    // as "86400".
    CallPlugin("startNotification", {engine::BridgeValue{static_cast<int64_t>(id)},
                                     engine::BridgeValue{std::to_string(SecondsSince1970(when))},
                                     engine::BridgeValue{title}, engine::BridgeValue{contents}});
}

void PluginInterface::NativeManagerAndroid::OpenStoreToApp(const std::string& appLink) {
    CallPlugin("openStoreToApp", {engine::BridgeValue{appLink}});
}

void PluginInterface::NativeManagerAndroid::CallPlugin(const char* method,
                                                       std::initializer_list<engine::BridgeValue> args) {
    const engine::BridgeResult result =
        engine::AndroidBridge::instance().call(engine::android_bridge::PluginClass, method, args);
    if (!result.ok) engine::Log::warningf("ZX game services: {} failed: {}", method, result.error);
}
