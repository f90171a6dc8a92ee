// What the run controller asks of the advert banner: its height, so screens keep clear of it. The ad
// services install their implementation when they wake and remove it when they go; until then there is no
// banner.
#pragma once

#include "engine/core/slot.h"

class AdvertBanner {
public:
    virtual ~AdvertBanner() = default;
    static AdvertBanner& seam() { return engine::Slot<AdvertBanner>::orDefault(); }

    // Height of the banner in screen pixels; 0: no banner.
    virtual float BannerPixelHeight() const { return 0; }
};
