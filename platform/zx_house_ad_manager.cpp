#include "platform/zx_house_ad_manager.h"

#include "engine/core/log.h"

void PluginInterface::ZXHouseAdManager::GetXMLFromServer(bool force) {
    if (++downloadRequests == 1)
        engine::Log::infof("ZXHouseAdManager: house-ad list requested (forced: {}); no list is served yet",
                           force ? "yes" : "no");
}
