// PluginInterface: the one way the game reaches its platform services, and the "Keys" resource.
//
// Static members only. Each manager is a component on an object of its own, made on first use, named as
// below and kept across scene loads, so the boot scene and the game scene share one of each:
//   AdsInstance()      "GoogleAdManager"   MossfenAdManager (banner, interstitial, rewarded)
//   HouseAdInstance()  "ZXHouseAdManager"  ZXHouseAdManager
//   NativeInstance()   "ZXNativeManager"   NativeManagerAndroid, through its base NativeManager
//
// GetKey("HouseAds/AndroidLink") reads the packaged "Keys" JSON by "/"-separated member names. Keys holds
// packaged values only; machine-specific values and secrets come from the settings.
#pragma once

#include "engine/data/json.h"
#include "engine/services/android_bridge.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class PluginInterfaceAndroid;

class PluginInterface {
public:
    class MossfenAdManager;
    class ZXHouseAdManager;
    class NativeManager;
    class NativeManagerAndroid;
    class NativeManagerIOS;
    class MFCheckInstalledPackages;

    virtual ~PluginInterface() = default;

    static MossfenAdManager* AdsInstance();
    static ZXHouseAdManager* HouseAdInstance();
    static NativeManager* NativeInstance();
    static PluginInterfaceAndroid* Instance();

    static void LoadKeys();
    // The text at the path; a path the resource does not hold (or no resource) reads as empty, with one
    // log line naming the path.
    static std::string GetKey(std::string_view path);
    // The array at the path; absent (an empty array to iterate) when there is none.
    static engine::JsonNode GetArray(std::string_view path);
    static std::string GetPackageName();
    static bool KeysLoaded();

    // Forgets the managers and the keys (they are made again on next use). Registered with the
    // static-state registry by registerStatics().
    static void ResetToLaunch();
    // Registers every static of the platform folder with engine::StaticState.
    static void registerStatics();
};

// The Android form of the access point: a plain object that calls Android-side code by name through the
// engine's Android bridge (plugin_interface_android.cpp). A failed call is passed on in the result.
class PluginInterfaceAndroid : public PluginInterface {
public:
    // The object that the class's static "instance" gives, then its method.
    engine::BridgeResult CallNativeCode(std::string_view javaClass, std::string_view functionName,
                                        std::span<const engine::BridgeValue> args = {});
    engine::BridgeResult CallStaticNativeCode(std::string_view javaClass, std::string_view functionName,
                                              std::span<const engine::BridgeValue> args = {});
    template <typename T>
    T CallNativeCode(std::string_view javaClass, std::string_view functionName,
                     std::span<const engine::BridgeValue> args = {}) {
        return As<T>(CallNativeCode(javaClass, functionName, args));
    }
    template <typename T>
    T CallStaticNativeCode(std::string_view javaClass, std::string_view functionName,
                           std::span<const engine::BridgeValue> args = {}) {
        return As<T>(CallStaticNativeCode(javaClass, functionName, args));
    }

private:
    template <typename T> static T As(const engine::BridgeResult& r) {
        if constexpr (std::is_same_v<T, bool>)
            return r.asBool();
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(r.asInt());
        else if constexpr (std::is_same_v<T, std::string>)
            return r.asString();
        else
            return T{};
    }
};

// Whether a package can be launched on this device; any failure reads as not installed.
class PluginInterface::MFCheckInstalledPackages {
public:
    static bool CheckInstalledPackage(const std::string& bundleID);
};
