/*
 * Does the work on the advert list that needs no manager: choosing a slot's next advert, reading
 * and merging the list, pacing picture retries, and fetching, decoding and storing pictures.
 * ParseList makes entries without pictures, Merge decides which of them enter the running list,
 * and FetchPicture later fills in the image and writes the file that LoadImageFile can read back.
 * The picture's file name is also the key under which its failures are counted. The place in the
 * rotation lives in static cursors, so slots share one position for each advert type.
 */
#include "platform/zx_house_ad.h"

#include "platform/zx_ad_renderer.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "engine/data/image.h"
#include "engine/data/safe_name.h"
#include "engine/data/xml.h"
#include "engine/net/http.h"
#include "engine/ui/sprite_atlas.h"

#include <algorithm>
#include <unordered_map>

void ZXHouseAd::AdvertPressed() const {
    ZXHouseAdInterface::OpenHouseAdUrl(adURL, slotId);
}

void ZXHouseAdSlot::Reverse() {
    std::reverse(m_AdList.begin(), m_AdList.end());
}

HouseAdPtr ZXHouseAdSlot::GetNextAdvert(AdvertType adType) {
    const int t = static_cast<int>(adType);
    // Only the two shown kinds have a cursor; a renderer left at Inactive gets nothing.
    if (t < 0 || t > 1) {
        engine::Log::errorf("ZXHouseAdSlot: no rotation for advert type {}", t);
        return nullptr;
    }
    // Taken by reference, because the increment in the return statement must move the shared
    // cursor.
    int& c = currentAdIndex[t];
    if (!isFirstAdSet[t]) {
        isFirstAdSet[t] = true;
        c = 0;
    }
    if (m_AdList.empty()) {
        engine::Log::error("ZXHouseAdSlot: Advert list was empty");
        return nullptr;
    }
    // Slots of different lengths share the cursor, so it can lie past the end of this list. If a
    // longer slot left it at 4, a slot of two adverts starts again at 0 and leaves it at 1.
    if (c < 0 || static_cast<size_t>(c) >= m_AdList.size()) c = 0;
    return m_AdList[static_cast<size_t>(c++)];
}

void ZXHouseAdSlot::ResetStatics() {
    currentAdIndex[0] = currentAdIndex[1] = 0;
    isFirstAdSet[0] = isFirstAdSet[1] = false;
}

namespace house_ads {

namespace {

// An empty value reads as 0, as the list has always written it; anything else must be a number.
template <typename T> bool ReadNumber(const engine::XmlElement& e, std::string_view name, T& out) {
    const auto value = e.attribute(name);
    // An absent attribute passes as well, and out keeps the value it came with, which is 0 for the
    // fields read here.
    if (!value || value->empty()) return true;
    const auto number = engine::parseXmlNumber<T>(*value);
    if (!number) return false;
    out = *number;
    return true;
}

} // namespace

std::optional<std::vector<HouseAdPtr>> ParseList(std::string_view xml, const InstalledCheck& installed) {
    const engine::XmlDocument doc = engine::XmlDocument::parse(xml);
    if (!doc.ok()) {
        engine::Log::errorf("ZXHouseAdManager: the advert list does not parse: {}", doc.error());
        return std::nullopt;
    }
    std::vector<HouseAdPtr> out;
    int index = 0;
    for (const engine::XmlElement& e : doc.elementsByName("ad")) {
        // Counted before the checks, so the number in the warning is the element's place in the
        // document, starting at 1, with skipped entries included.
        ++index;
        auto ad = std::make_shared<ZXHouseAd>();
        const auto slot = e.attribute("slotid");
        const bool numbersOk = ReadNumber(e, "updatetime", ad->updateTime) && ReadNumber(e, "x", ad->x) &&
                               ReadNumber(e, "y", ad->y);
        if (!slot || slot->empty() || !numbersOk) {
            engine::Log::warningf("ZXHouseAdManager: advert {} of the list skipped: {}", index,
                                  numbersOk ? "no slotid" : "a time or position that is not a number");
            continue;
        }
        ad->slotId = std::string(*slot);
        ad->adURL = std::string(e.attributeOr("adurl", ""));
        ad->imageURL = std::string(e.attributeOr("imgurl", ""));
        ad->HD = e.attributeOr("hd", "") == "true";
        ad->active = e.attributeOr("active", "") == "1";
        // Without a checker, as when DownloadXML only tests whether a reply parses, this stays
        // false.
        ad->gameInstalled = installed && !ad->adURL.empty() && installed(ad->adURL);
        out.push_back(std::move(ad));
    }
    return out;
}

void Merge(std::vector<HouseAdPtr>& list, const std::vector<HouseAdPtr>& read) {
    // The list holds each slot id once (only this merge adds to it), so an index by slot id finds the one
    // entry the walk in list order would: a large list merges in one pass.
    std::unordered_map<std::string, size_t> bySlot;
    bySlot.reserve(list.size() + read.size());
    for (size_t i = 0; i < list.size(); ++i)
        bySlot.try_emplace(list[i]->slotId, i);
    for (const HouseAdPtr& ad : read) {
        // list.size() is the index the advert gets if it is new, so the map stays in step while
        // the list grows.
        auto [it, fresh] = bySlot.try_emplace(ad->slotId, list.size());
        if (fresh) {
            list.push_back(ad);
        } else if (list[it->second]->updateTime != ad->updateTime) {
            // Another update time also means another picture file name, so the old picture is not
            // carried over and the new entry starts without one.
            list[it->second] = ad;
        }
    }
}

bool ImageRetries::MayTry(const std::string& name, double now) const {
    auto it = m_entries.find(name);
    // An unknown name may be tried at once. A known one needs both a failure count below the limit
    // and its waiting time to be over.
    return it == m_entries.end() || (it->second.failures < m_tries && now >= it->second.nextTry);
}

bool ImageRetries::Failed(const std::string& name, double now) {
    Entry& e = m_entries[name];
    ++e.failures;
    // The wait doubles with each failure: a first wait of 10 seconds is followed by 20 and then
    // 40. The cap of 16 keeps the shift within the range of an int however many failures are
    // counted.
    e.nextTry = now + m_firstWait * static_cast<double>(1 << std::min(e.failures - 1, 16));
    return e.failures >= m_tries;
}

int ImageRetries::Fetches(const std::string& name) const {
    auto it = m_entries.find(name);
    return it == m_entries.end() ? 0 : it->second.fetches;
}

std::string ImageFileName(const ZXHouseAd& ad) {
    // Slot id main_small with update time 12 gives main_small12.png. A changed time therefore
    // never finds the file of the earlier picture.
    return ad.slotId + std::to_string(ad.updateTime) + ".png";
}

std::string CacheFolder() {
    // Trailing slashes are removed first, so a data path with or without one gives the same
    // folder.
    std::string root = engine::Files::dataPath();
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root + "/HouseAds/";
}

std::string PicturePath(const ZXHouseAd& ad) {
    std::string folder = CacheFolder();
    // CacheFolder ends in a slash, so there is always a character to remove here.
    folder.pop_back();
    return engine::joinSafeName(folder, ImageFileName(ad)).value_or("");
}

// The advert and the file name are taken by value because the routine lives on after the call that
// made it, and url below refers into the advert held here. tries is a plain pointer, so its owner
// must outlive the routine.
engine::Routine FetchPicture(HouseAdPtr advert, std::string file, ImageRetries* tries,
                             std::function<void(const std::string& why)> failed,
                             std::function<void()> fetched) {
    const std::string name = ImageFileName(*advert);
    const std::string& url = advert->imageURL;
    auto fail = [&](const std::string& why) {
        if (tries) tries->Failed(name, engine::Time::realtimeAsDouble());
        if (failed) failed(why);
    };
    if (file.empty()) {
        fail("the picture's name does not make a file name: " + advert->slotId);
        co_return;
    }
    // Only web addresses are fetched: a downloaded list must not make the game read local files.
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        fail("not a web address: " + url);
        co_return;
    }
    // Counted before the reply is known, so Fetches includes requests that fail; the refusals
    // above send nothing and are not counted.
    if (tries) tries->Fetched(name);
    engine::HttpRequestPtr request = engine::Http::get(url);
    co_await engine::waitFor(request);
    if (!request->succeeded()) {
        fail(request->error());
        co_return;
    }
    const auto bytes = request->bytes();
    std::string why;
    HouseAdImage image = DecodeImage(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &why);
    request.reset();
    if (!image) {
        fail(url + ": " + why);
        co_return;
    }
    // The advert gets its picture before the file is written, and a failed write is only logged:
    // it costs the cached copy, not the picture in this run.
    advert->image = image;
    engine::Files::createFolders(CacheFolder());
    WriteImageFile(file, image);
    if (fetched) fetched();
}

HouseAdImage DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::string error;
    auto image = engine::decodeImage(bytes, engine::DEFAULT_MAX_IMAGE_DIMENSION, &error);
    if (!image) {
        if (why) *why = error.empty() ? "not an image" : error;
        return nullptr;
    }
    // Both sides must be over 20 pixels: 21x21 passes, while 400x20 is refused.
    if (image->width <= 20 || image->height <= 20) {
        if (why)
            *why = "the picture is " + std::to_string(image->width) + "x" + std::to_string(image->height);
        return nullptr;
    }
    auto atlas = std::make_shared<engine::SpriteAtlas>("HouseAd", image->width, image->height);
    atlas->addFrame({std::string(IMAGE_FRAME), 0, 0, image->width, image->height});
    // Moves the pixels out of image, so it has to follow the lines that read its width and height.
    atlas->setPixels(std::move(*image));
    return atlas;
}

HouseAdImage LoadImageFile(const std::string& path, std::string* why) {
    if (!engine::Files::fileExists(path)) {
        if (why) *why = "no file";
        return nullptr;
    }
    std::string error;
    auto bytes = engine::Files::readBytes(path, &error);
    if (!bytes) {
        if (why) *why = error;
        return nullptr;
    }
    return DecodeImage(*bytes, why);
}

bool WriteImageFile(const std::string& path, const HouseAdImage& image) {
    if (!image) return false;
    std::string error;
    if (engine::writePngFile(path, image->pixels(), &error)) return true;
    engine::Log::errorf("ZXHouseAdManager: could not write {}: {}", path, error);
    return false;
}

} // namespace house_ads
