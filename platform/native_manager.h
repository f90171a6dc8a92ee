// The native manager: the phone's own services (notifications, store pages) and whether the player has
// been through the rate prompt. PluginInterface::NativeInstance() makes the Android form.
//
// NativeManagerAndroid calls the maker's Android plugin by method name through the engine's Android
// bridge; a call with no plugin behind it is skipped with one log line.
#pragma once

#include "platform/plugin_interface.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/services/android_bridge.h"

#include <initializer_list>
#include <string>

class PluginInterface::NativeManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXNativeManager";

    bool hasRated = false;

    virtual void RequestNotificationPermission() {}
    virtual void CancelNotifications() {}
    virtual void SetNotification(int /*id*/, const engine::DateTime& /*when*/, const std::string& /*title*/,
                                 const std::string& /*contents*/) {}
    virtual void SetNotificationRepeating(int /*id*/, const engine::DateTime& /*firstNotifStartDate*/,
                                          int /*repeatingFrequency*/, const std::string& /*title*/,
                                          const std::string& /*contents*/) {}
    virtual void OpenStoreToApp(const std::string& /*appLink*/) {}
    virtual void OpenStoreToRate() {}
};

class PluginInterface::NativeManagerAndroid : public PluginInterface::NativeManager {
public:
    void Awake() override;
    void CancelNotifications() override {}
    void SetNotification(int id, const engine::DateTime& when, const std::string& title,
                         const std::string& contents) override;
    void SetNotificationRepeating(int, const engine::DateTime&, int, const std::string&,
                                  const std::string&) override {}
    void OpenStoreToApp(const std::string& appLink) override;
    void OpenStoreToRate() override {}

    // Whole seconds from 1970-01-01 00:00 to `when` (the fraction cut off), as the plugin takes them.
    static long long SecondsSince1970(const engine::DateTime& when);

private:
    // Calls a method of the maker's plugin through the Android bridge; a failed call is logged.
    static void CallPlugin(const char* method, std::initializer_list<engine::BridgeValue> args);
};

class PluginInterface::NativeManagerIOS : public PluginInterface::NativeManager {};
