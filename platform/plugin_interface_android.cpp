/*
 * Passes calls by class and function name to the engine's Android bridge and returns its results
 * unchanged, so failures reach the caller. CallNativeCode first asks for the class's "instance",
 * while CallStaticNativeCode goes directly to the function.
 */
#include "platform/plugin_interface.h"

#include "engine/core/log.h"

engine::BridgeResult PluginInterfaceAndroid::CallNativeCode(std::string_view javaClass,
                                                            std::string_view functionName,
                                                            std::span<const engine::BridgeValue> args) {
    engine::AndroidBridge& bridge = engine::AndroidBridge::instance();
    // The Android side hands out its one object through a static "instance"; without it there is nothing
    // to call the method on.
    engine::BridgeResult object = bridge.call(javaClass, "instance", std::span<const engine::BridgeValue>{});
    // The failed lookup itself is returned, so the caller sees that error and the named function
    // is never called.
    if (!object.ok) return object;
    return bridge.call(javaClass, functionName, args);
}

engine::BridgeResult PluginInterfaceAndroid::CallStaticNativeCode(std::string_view javaClass,
                                                                  std::string_view functionName,
                                                                  std::span<const engine::BridgeValue> args) {
    return engine::AndroidBridge::instance().call(javaClass, functionName, args);
}

// The bridge is asked directly, without a PluginInterfaceAndroid object.
bool PluginInterface::MFCheckInstalledPackages::CheckInstalledPackage(const std::string& bundleID) {
    return engine::AndroidBridge::instance().isPackageInstalled(bundleID);
}
