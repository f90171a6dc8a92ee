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

#include <string>
#include <string_view>

class PluginInterfaceAndroid;

class PluginInterface {
public:
    class MossfenAdManager;
    class ZXHouseAdManager;
    class NativeManager;
    class NativeManagerAndroid;
    class NativeManagerIOS;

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

// The Android form of the access point: a plain object that calls Android-side code by name.
class PluginInterfaceAndroid : public PluginInterface {};
