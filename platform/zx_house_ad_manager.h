// ZXHouseAdManager: the house-ad list's manager, reached through PluginInterface::HouseAdInstance().
//
// The boot loader and the region lookup ask it for a forced download; `downloaded` tells the death screen
// whether a list is there. Until the house-ad list is built here, a download request is logged once and
// the list stays empty, so the death screen takes its no-house-ad path.
#pragma once

#include "platform/plugin_interface.h"

#include "engine/core/component.h"

class PluginInterface::ZXHouseAdManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXHouseAdManager";

    bool downloaded = false;
    int downloadRequests = 0;

    void GetXMLFromServer(bool force);
};
