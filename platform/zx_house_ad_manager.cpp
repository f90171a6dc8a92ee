/*
 * Keeps the run's list of house adverts current and hands adverts out by slot. A request loads the
 * cached document first and then downloads a new one if forced or if the cached one is too old; a
 * reply replaces the cache only once it parses, and both sources pass through ParseXmlFile into
 * the same merged list. Update then gets missing pictures one at a time, from disk where possible
 * and otherwise from the web. Slots are built from the list on request and kept until a list
 * download ends. Two flags prevent overlapping list downloads and overlapping picture downloads.
 */
#include "platform/zx_house_ad_manager.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "engine/data/safe_name.h"
#include "engine/net/http.h"
#include "engine/prefs/prefs.h"
#include "engine/services/android_bridge.h"
#include "engine/services/settings.h"

namespace {

constexpr const char* TIME_KEY = "TimeOfLastAdvertUpdate";
constexpr const char* XML_KEY = "HOUSEADXML";

std::string TrimSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// The body as 7-bit ASCII: other bytes become "?".
std::string Ascii(std::string_view body) {
    std::string out(body);
    // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
    // never compare above 127. Bytes are replaced one by one, so a two-byte UTF-8 character
    // becomes two question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return out;
}

} // namespace

std::string PluginInterface::ZXHouseAdManager::HouseAdUrls::GetUrlForCurrentPlatform() {
    std::string url = engine::Settings::getString(engine::settings::HouseAdUrl);
    if (url.empty()) url = PluginInterface::GetKey("HouseAds/AndroidLink");
    // DownloadXmlFromServer appends /true to this address, so a slash left at the end would be
    // doubled.
    return TrimSlashes(std::move(url));
}

void PluginInterface::ZXHouseAdManager::AdvertDataUpdated() {
    advertDataUpdated.emit();
}

void PluginInterface::ZXHouseAdManager::AdvertImageDownloaded(const std::string& slotId) {
    advertImageDownloaded.emit(slotId);
}

// LoadXmlFromCache and DownloadXML call this before they use either path. The folder is worked out
// only while cachePath is empty, so one that is already set is kept.
void PluginInterface::ZXHouseAdManager::EnsureCachePath() {
    if (cachePath.empty()) cachePath = house_ads::CacheFolder();
    xmlCacheFilePath = cachePath + "advertCache.xml";
}

std::string PluginInterface::ZXHouseAdManager::ImagePath(const ZXHouseAd& ad) {
    EnsureCachePath();
    // Slot ids come from the server: the name is made safe so the file stays directly in HouseAds/.
    return house_ads::PicturePath(ad);
}

int PluginInterface::ZXHouseAdManager::ImageFetches(const ZXHouseAd& ad) const {
    return m_imageTries.Fetches(house_ads::ImageFileName(ad));
}

void PluginInterface::ZXHouseAdManager::GetXMLFromServer(bool force) {
    ++downloadRequests;
    // The cache is loaded whether or not a download follows, so there can be adverts to show while
    // it runs or after it fails.
    LoadXmlFromCache();
    // force skips the check for an address as well as the age check; DownloadXML then turns an
    // empty address away.
    if (force || (RequiresXmlUpdate() && !HouseAdUrls::GetUrlForCurrentPlatform().empty()))
        startRoutine(DownloadXmlFromServer());
}

void PluginInterface::ZXHouseAdManager::LoadXmlFromCache() {
    EnsureCachePath();
    if (engine::Files::fileExists(xmlCacheFilePath))
        if (auto text = engine::Files::readText(xmlCacheFilePath)) m_XmlSrc = *text;
    // m_XmlSrc keeps its earlier text when the file is absent or cannot be read, so this stops
    // only when there is no text from either source.
    if (m_XmlSrc.empty()) {
        engine::Log::info("ZXHouseAdManager: XML Cache Not Found");
        return;
    }
    engine::Log::info(m_XmlSrc);
    ParseXmlFile();
    // The list is announced before its pictures are read, so a listener may meet adverts whose
    // image is still empty.
    AdvertDataUpdated();
    for (const HouseAdPtr& ad : m_AdvertList) {
        ad->image = GetLocalImage(ImagePath(*ad));
        AdvertImageDownloaded(ad->slotId);
    }
}

bool PluginInterface::ZXHouseAdManager::RequiresXmlUpdate() const {
    const std::string stored = engine::Prefs::getString(TIME_KEY);
    if (stored.empty()) return true;
    engine::DateTime last;
    // An unreadable time, or one ahead of now (a clock set back), cannot say the list is fresh.
    if (!engine::DateTime::parse(stored, last)) return true;
    const int64_t age = engine::Clock::now().toEpochSeconds() - last.toEpochSeconds();
    // The list counts as fresh only from an age of 0 up to, but not including, the limit in
    // seconds.
    return age < 0 || age >= MINUTES_BEFORE_XML_REFRESH * 60;
}

void PluginInterface::ZXHouseAdManager::ParseXmlFile() {
    auto read = house_ads::ParseList(m_XmlSrc, [](const std::string& id) {
        return PluginInterface::MFCheckInstalledPackages::CheckInstalledPackage(id);
    });
    // A text that does not parse leaves the list and m_AdvertListExists as they were.
    if (!read) return;
    m_AdvertListExists = true;
    house_ads::Merge(m_AdvertList, *read);
}

engine::Routine PluginInterface::ZXHouseAdManager::DownloadXmlFromServer() {
    if (m_IsDownloadingNewXML) co_return;
    // Set before the first wait, so a second request during those two seconds ends at once. Update
    // also starts no pictures while this is set.
    m_IsDownloadingNewXML = true;
    co_await engine::waitSeconds(2.0);
    const std::string base = HouseAdUrls::GetUrlForCurrentPlatform();
    engine::Log::infof("ZXHouseAdManager: downloading the advert list from {}", base);
    engine::RoutineHandle fetch = startRoutine(DownloadXML(base + "/true"));
    co_await engine::waitRoutine(fetch);
    engine::Log::info(m_XmlSrc);
    // A failed download leaves m_XmlSrc alone, so the earlier text is parsed again here; Merge
    // keeps entries whose time is unchanged, together with their pictures.
    if (!m_XmlSrc.empty()) {
        ParseXmlFile();
    } else {
        engine::Log::errorf("Advert XML source was empty! From link: {}/true", base);
    }
    // The cached slots point at adverts that the merge may have replaced, so they are dropped and
    // built again when next asked for.
    m_AdSlots.clear();
    m_AdSlotsExist = true;
    // Cleared before the callback, so a handler that asks for the list again is not turned away.
    m_IsDownloadingNewXML = false;
    if (OnAdsFetched) OnAdsFetched();
}

engine::Routine PluginInterface::ZXHouseAdManager::DownloadXML(std::string url) {
    // An empty base address arrives here as /true, because the caller has already added the
    // suffix.
    if (url.empty() || url == "/true") {
        engine::Log::error("ZXHouseAdManager: Xml download string was empty");
        co_return;
    }
    engine::HttpRequestSpec spec = engine::HttpRequestSpec::get(url);
    spec.options.maxBodyBytes = MAX_LIST_BYTES;
    engine::HttpRequestPtr request = engine::Http::send(std::move(spec));
    co_await engine::waitFor(request);
    if (!request->succeeded()) {
        engine::Log::errorf("Xml Download Error({}): {}", url, request->error());
        co_return;
    }
    std::string text = Ascii(request->text());
    // A cut or broken reply must not replace the cache, its time or the downloaded flag.
    if (!house_ads::ParseList(text)) {
        engine::Log::errorf("Xml Download Error({}): the reply is not a whole advert list", url);
        co_return;
    }
    // The parse above was only a test and its result is dropped. DownloadXmlFromServer parses this
    // text again with the installed check and merges it.
    m_XmlSrc = std::move(text);
    for (const auto& [name, value] : request->headers().all())
        if (name == "IP_COUNTRY") m_CountryCode = value;
    downloaded = true;
    engine::Prefs::setString(TIME_KEY, engine::Clock::now().toString());
    engine::Prefs::save();
    engine::Prefs::setString(XML_KEY, m_XmlSrc);
    EnsureCachePath();
    engine::Files::createFolders(cachePath);
    if (!engine::Files::writeText(xmlCacheFilePath, m_XmlSrc))
        engine::Log::errorf("ZXHouseAdManager: could not write {}", xmlCacheFilePath);
    AdvertDataUpdated();
}

std::shared_ptr<ZXHouseAdSlot> PluginInterface::ZXHouseAdManager::GetAdsWithSlotID(const std::string& slot) {
    auto made = std::make_shared<ZXHouseAdSlot>();
    made->Name = slot;
    if (!m_AdSlotsExist) {
        m_AdSlotsExist = true;
        return made;
    }
    for (const auto& cached : m_AdSlots)
        if (cached->Name == slot) return cached;
    if (m_AdvertListExists) {
        std::vector<HouseAdPtr> matching;
        // The slot name may stand anywhere in the slot id: main matches both main_small and
        // exit_main. Adverts of installed games are left out in this first pass.
        for (const HouseAdPtr& ad : m_AdvertList)
            if (ad->slotId.find(slot) != std::string::npos && !ad->gameInstalled) matching.push_back(ad);
        // When every matching game is installed, they are all taken after all, so the slot does
        // not end up empty for that reason.
        if (matching.empty())
            for (const HouseAdPtr& ad : m_AdvertList)
                if (ad->slotId.find(slot) != std::string::npos) matching.push_back(ad);
        for (const HouseAdPtr& ad : matching) {
            engine::Log::infof("ZXHouseAdManager: slot {} has {}", slot, ad->adURL);
            if (ad->defaultAd) {
                made->DefaultAdvert = ad;
            } else {
                made->AddAdvert(ad);
            }
        }
    }
    // The rotation runs from the end of the list: adverts read as A, B, C are handed out as C, B,
    // A.
    made->Reverse();
    m_AdSlots.push_back(made);
    return made;
}

HouseAdPtr PluginInterface::ZXHouseAdManager::GetAdFromSlot(const std::string& slot, AdvertType adType) {
    return GetAdsWithSlotID(slot)->GetNextAdvert(adType);
}

HouseAdPtr PluginInterface::ZXHouseAdManager::GetAdvertAtSlot(const std::string& slot, bool allowNullImage) {
    if (m_AdvertListExists) {
        for (const HouseAdPtr& ad : m_AdvertList) {
            if (ad->slotId.find(slot) == std::string::npos) continue;
            // Only the first match counts. If it has no picture the search ends here, even when a
            // later match has one.
            if (!allowNullImage && !ad->image) {
                engine::Log::infof("ZXHouseAdManager: ZXHouseAd slot found for id '{}' but no image has "
                                   "downloaded yet.",
                                   slot);
                return nullptr;
            }
            return ad;
        }
    }
    engine::Log::infof("ZXHouseManager: Failed to find a matching ZXHouseAd slot for Id '{}'.", slot);
    return nullptr;
}

HouseAdImage PluginInterface::ZXHouseAdManager::GetLocalImage(const std::string& path) {
    // A file that is not there is an ordinary case and gives no log line; only one that exists but
    // does not load is reported.
    if (path.empty() || !engine::Files::fileExists(path)) return nullptr;
    std::string why;
    HouseAdImage image = house_ads::LoadImageFile(path, &why);
    if (!image)
        engine::Log::errorf("ZXHouseAdManager.GetLocalImage() - Error loading image: {} ({})", path, why);
    return image;
}

void PluginInterface::ZXHouseAdManager::ImageFailed(const ZXHouseAd& ad, const std::string& why) {
    engine::Log::errorf("Image Download error: {}", why);
    // FetchPicture has counted the failure before this runs. Asking about a time 1e9 seconds
    // ahead, over 30 years, puts ordinary waits behind, so a refusal means the tries are used up.
    if (!m_imageTries.MayTry(house_ads::ImageFileName(ad), engine::Time::realtimeAsDouble() + 1e9))
        engine::Log::warningf("ZXHouseAdManager: the picture of {} keeps failing; not tried again this run",
                              ad.slotId);
}

void PluginInterface::ZXHouseAdManager::Update() {
    if (m_IsDownloadingNewXML || m_IsDownloadingImage || !m_AdvertListExists) return;
    for (const HouseAdPtr& ad : m_AdvertList) {
        // Pictures that are waiting or given up are skipped, so a failing one does not hold back
        // those after it in the list.
        if (!ad->active || ad->image ||
            !m_imageTries.MayTry(house_ads::ImageFileName(*ad), engine::Time::realtimeAsDouble()))
            continue;
        startRoutine(DownloadImageForAdvert(ad));
        return;
    }
}

engine::Routine PluginInterface::ZXHouseAdManager::DownloadImageForAdvert(HouseAdPtr advert) {
    if (m_IsDownloadingImage || !advert->active || advert->image) co_return;
    m_IsDownloadingImage = true;
    const std::string file = ImagePath(*advert);
    // A usable cached file ends the work without a request. One that does not load gives null, so
    // the picture is fetched again and written to the same path.
    if (HouseAdImage local = GetLocalImage(file)) {
        advert->image = std::move(local);
        m_IsDownloadingImage = false;
        co_return;
    }
    co_await engine::waitRoutine(startRoutine(DownloadImageToAdvert(advert, file)));
    // Reached after success and failure alike, because FetchPicture reports a failure through its
    // callback and then ends. If the flag stayed set, Update would start no more pictures.
    m_IsDownloadingImage = false;
}

engine::Routine PluginInterface::ZXHouseAdManager::DownloadImageToAdvert(HouseAdPtr advert,
                                                                         std::string file) {
    // Named first: GCC 12 mishandles temporaries of a lambda inside a co_await expression.
    std::function<void(const std::string&)> failed = [this, advert](const std::string& why) {
        ImageFailed(*advert, why);
    };
    std::function<void()> fetched = [this, slotId = advert->slotId] { AdvertImageDownloaded(slotId); };
    engine::RoutineHandle fetch =
        startRoutine(house_ads::FetchPicture(advert, std::move(file), &m_imageTries, failed, fetched));
    // Waiting here keeps m_IsDownloadingImage set in the caller until the fetch has ended.
    co_await engine::waitRoutine(fetch);
}
