#include "platform/native_manager.h"

#include "foundation/save_data.h"

#include "engine/core/log.h"

void PluginInterface::NativeManagerAndroid::Awake() {
    engine::Log::info("ZX game services awake");
    hasRated = SaveData::AskedToRate() != 0;
}

long long PluginInterface::NativeManagerAndroid::SecondsSince1970(const engine::DateTime& when) {
    return static_cast<long long>(when.toEpochSeconds());
}

void PluginInterface::NativeManagerAndroid::SetNotification(int id, const engine::DateTime& when,
                                                            const std::string& title,
                                                            const std::string& contents) {
    engine::Log::info("Start Notification code");
    if (when <= engine::Clock::now().addSeconds(60)) return;
    engine::Log::info("Call Native Notification code");
    CallPlugin("startNotification", {std::to_string(id), std::to_string(SecondsSince1970(when)), title, contents});
}

void PluginInterface::NativeManagerAndroid::OpenStoreToApp(const std::string& appLink) {
    CallPlugin("openStoreToApp", {appLink});
}
