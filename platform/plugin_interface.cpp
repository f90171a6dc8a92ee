/*
 * Makes the platform managers on demand and answers lookups in the parsed "Keys" resource. The
 * manager accessors share MakeManager, which reuses the object in a slot or fills the slot again.
 * GetKey and GetArray share Walk, which loads the resource on first need, and ReportMissing, which
 * logs a failed path. The slots and the keys live at file level, and ResetToLaunch returns them to
 * their state before first use.
 */
#include "platform/plugin_interface.h"

#include "platform/boot_loader.h"
#include "platform/consent_form.h"
#include "platform/consent_region.h"
#include "platform/mossfen_ad_manager.h"
#include "platform/native_manager.h"
#include "platform/notifications_manager.h"
#include "platform/video_reward_helper.h"
#include "platform/zx_house_ad_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/resources/resources.h"

#include <memory>
#include <set>
#include <vector>

namespace {

// The managers are components held by their game objects, so these refs only point at them. The
// Android access point is a plain object and is owned here.
engine::Ref<PluginInterface::MossfenAdManager> adInstance;
engine::Ref<PluginInterface::ZXHouseAdManager> m_HouseAdInstance;
engine::Ref<PluginInterface::NativeManager> nativeInstance;
std::unique_ptr<PluginInterfaceAndroid> instance;

// The loaded flag records that a load was attempted, not that it succeeded; reportedMissing holds
// the paths already logged.
struct Keys {
    bool loaded = false;
    engine::JsonDocument document;
    std::set<std::string, std::less<>> reportedMissing;
};
Keys& keys() {
    static Keys k;
    return k;
}

// Made is the class actually created, so a slot typed as a base class can hold a derived
// component, as NativeInstance does. A manager already marked for destruction counts as absent;
// otherwise the caller would receive one about to disappear.
template <typename T, typename Made = T> T* MakeManager(engine::Ref<T>& slot, const char* objectName) {
    T* manager = slot.get();
    if (!manager || manager->isDestroyPending()) {
        engine::GameObject* go = engine::GameObject::create(objectName);
        manager = go->addComponent<Made>();
        slot = manager;
    }
    // Runs for a reused manager too, so the name and the survival across scene loads are renewed
    // on each access.
    manager->gameObject()->setName(objectName);
    engine::dontDestroyOnLoad(manager->gameObject());
    return manager;
}

// Walks the keys by member names; absent when a name is missing.
engine::JsonNode Walk(std::string_view path, bool logSteps) {
    // A failed load also sets the flag, so a missing resource is not read again on each lookup.
    if (!keys().loaded) PluginInterface::LoadKeys();
    engine::JsonNode node = keys().document.root();
    size_t start = 0;
    while (node.exists()) {
        // For "HouseAds/AndroidLink" the first pass finds the slash at 8, takes "HouseAds" and
        // moves start to 9; the second finds no slash, takes the rest and stops. A missing member
        // ends the loop early with an absent node.
        const size_t slash = path.find('/', start);
        const std::string_view name =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        node = node[name];
        if (logSteps && node.exists() && node.raw()) engine::Log::info(node.raw()->dump());
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return node;
}

void ReportMissing(std::string_view path) {
    // The insertion succeeds only for a path not seen before, which limits the log to one line per
    // path until the reset.
    if (keys().reportedMissing.insert(std::string(path)).second)
        engine::Log::errorf("Keys: no value at \"{}\"", path);
}

} // namespace

PluginInterface::MossfenAdManager* PluginInterface::AdsInstance() {
    return MakeManager(adInstance, "GoogleAdManager");
}

PluginInterface::ZXHouseAdManager* PluginInterface::HouseAdInstance() {
    return MakeManager(m_HouseAdInstance, "ZXHouseAdManager");
}

PluginInterface::NativeManager* PluginInterface::NativeInstance() {
    return MakeManager<NativeManager, NativeManagerAndroid>(nativeInstance, "ZXNativeManager");
}

PluginInterfaceAndroid* PluginInterface::Instance() {
    if (!instance) instance = std::make_unique<PluginInterfaceAndroid>();
    return instance.get();
}

void PluginInterface::LoadKeys() {
    Keys& k = keys();
    // Set before the read, so both early returns below still count as loaded. Calling LoadKeys
    // again replaces the document.
    k.loaded = true;
    auto text = engine::Resources::loadText("Keys");
    if (!text) {
        k.document = engine::JsonDocument();
        engine::Log::error("Keys: the \"Keys\" resource is missing");
        return;
    }
    k.document = engine::JsonDocument::parse(text->text);
    if (!k.document.ok()) {
        engine::Log::errorf("Keys: \"Keys\" does not parse: {}", k.document.error());
        return;
    }
    engine::Log::info(k.document.value().dump());
}

bool PluginInterface::KeysLoaded() {
    return keys().loaded;
}

// Numbers and booleans come back as text, while an object, array or null is treated as missing.
// The caller cannot tell a missing value from an empty one.
std::string PluginInterface::GetKey(std::string_view path) {
    const engine::JsonNode node = Walk(path, false);
    if (!node.exists() || node.isObject() || node.isArray() || node.isNull()) {
        ReportMissing(path);
        return {};
    }
    return node.text();
}

engine::JsonNode PluginInterface::GetArray(std::string_view path) {
    const engine::JsonNode node = Walk(path, true);
    if (!node.isArray()) {
        ReportMissing(path);
        return {};
    }
    return node;
}

std::string PluginInterface::GetPackageName() {
    return GetKey("BaseLibrary/AndroidPackage");
}

// Forgetting the refs does not destroy the managers' objects, whereas the Android access point is
// deleted. Clearing the reported paths lets them be logged again.
void PluginInterface::ResetToLaunch() {
    adInstance.reset();
    m_HouseAdInstance.reset();
    nativeInstance.reset();
    instance.reset();
    keys().loaded = false;
    keys().document = engine::JsonDocument();
    keys().reportedMissing.clear();
}

// Pairs a name with the function that clears that class's statics; a class left out would carry
// its state into the next launch.
void PluginInterface::registerStatics() {
    engine::StaticState::add("PluginInterface", &PluginInterface::ResetToLaunch);
    engine::StaticState::add("MossfenAdManager", &MossfenAdManager::ResetStatics);
    engine::StaticState::add("ZXConsentRegion", &ZXConsentRegion::ResetToLaunch);
    engine::StaticState::add("ZXConsentForm", &ZXConsentForm::ResetStatics);
    engine::StaticState::add("VideoRewardHelper", &VideoRewardHelper::ResetStatics);
    engine::StaticState::add("LoadGame", &LoadGame::ResetStatics);
    engine::StaticState::add("ZXHouseAdSlot", &ZXHouseAdSlot::ResetStatics);
    engine::StaticState::add("NotificationsManager", &ZXPlugins::NotificationsManager::ResetStatics);
}
