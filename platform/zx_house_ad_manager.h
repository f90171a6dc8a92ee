// ZXHouseAdManager: the house-ad list, reached through PluginInterface::HouseAdInstance().
//
// The list is an XML document from the maker's ad server (the setting house_ad_url, else the Keys value
// "HouseAds/AndroidLink"; with neither nothing is downloaded). It is merged into the run's list, cached as
// HouseAds/advertCache.xml with one picture per advert beside it, and handed out by slot with a rotation
// per advert type. The boot loader and the region lookup force a download; the death screen reads
// `downloaded`; the renderers call GetAdFromSlot. Pictures are fetched one at a time by the per-frame step.
//
// Only a reply that parses whole replaces the cache; a picture that keeps failing is given up after a few
// tries with growing waits, so the others are still fetched.
#pragma once

#include "platform/plugin_interface.h"
#include "platform/zx_house_ad.h"

#include "engine/core/component.h"
#include "engine/core/routine.h"

#include <map>
#include <string>
#include <vector>

class PluginInterface::ZXHouseAdManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXHouseAdManager";
    static constexpr int MINUTES_BEFORE_XML_REFRESH = 60;
    // Tries of one picture per run, and the wait before the second (doubling after each failure).
    static constexpr int IMAGE_TRIES = 3;
    static constexpr double IMAGE_RETRY_WAIT = 2.0;
    // A list larger than this is no list of ours.
    static constexpr size_t MAX_LIST_BYTES = 1024 * 1024;

    struct HouseAdUrls {
        // The base address of the house-ad server; empty when none is configured.
        static std::string GetUrlForCurrentPlatform();
    };

    std::function<void()> OnAdsFetched;
    EventAdData<ZXHouseAdManager> advertDataUpdated;
    EventAdImage<ZXHouseAdManager> advertImageDownloaded;

    std::vector<HouseAdPtr> m_AdvertList;
    bool m_AdvertListExists = false;
    std::string m_XmlSrc;
    bool m_IsDownloadingNewXML = false;
    bool m_IsDownloadingImage = false;
    std::string cachePath;
    std::vector<std::shared_ptr<ZXHouseAdSlot>> m_AdSlots;
    bool m_AdSlotsExist = false;
    std::string xmlCacheFilePath;
    bool downloaded = false;
    std::string m_CountryCode = "XX";
    int downloadRequests = 0; // GetXMLFromServer calls in this run

    virtual void AdvertDataUpdated();
    virtual void AdvertImageDownloaded(const std::string& slotId);

    void GetXMLFromServer(bool force);
    void LoadXmlFromCache();
    bool RequiresXmlUpdate() const;
    void ParseXmlFile();

    HouseAdPtr GetAdFromSlot(const std::string& slot, AdvertType adType);
    std::shared_ptr<ZXHouseAdSlot> GetAdsWithSlotID(const std::string& slot);
    HouseAdPtr GetAdvertAtSlot(const std::string& slot) { return GetAdvertAtSlot(slot, false); }
    HouseAdPtr GetAdvertAtSlot(const std::string& slot, bool allowNullImage);
    static HouseAdImage GetLocalImage(const std::string& path);

    // The picture file of an advert: cachePath joined with its safe name; empty when it would not stay
    // directly inside the cache folder.
    std::string ImagePath(const ZXHouseAd& ad);
    // Network fetches of the picture of that slot id and time started in this run.
    int ImageFetches(const ZXHouseAd& ad) const;

    void Update() override;

private:
    void EnsureCachePath();
    engine::Routine DownloadXmlFromServer();
    engine::Routine DownloadXML(std::string url);
    engine::Routine DownloadImageForAdvert(HouseAdPtr advert);
    engine::Routine DownloadImageToAdvert(HouseAdPtr advert, std::string file);
    void ImageFailed(const ZXHouseAd& ad, const std::string& why);

    house_ads::ImageRetries m_imageTries{IMAGE_TRIES, IMAGE_RETRY_WAIT}; // by picture file name
};
