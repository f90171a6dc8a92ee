// One house advert (ZXHouseAd), the adverts of one slot with the shared rotation (ZXHouseAdSlot), and the
// pure steps of the list: reading the XML document and merging it into the run's list. The manager
// (zx_house_ad_manager.h) downloads and caches; the renderers (zx_ad_renderer.h) show.
#pragma once

#include "engine/core/routine.h"
#include "engine/core/signal.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SpriteAtlas;
}

enum class AdvertType : int { Small = 0, FullScreen = 1, Inactive = 2 };

// The callback types of the managers' events: listeners connect, only the manager named raises them.
template <typename Owner> using EventAdData = engine::OwnedSignal<Owner>;
template <typename Owner> using EventAdImage = engine::OwnedSignal<Owner, const std::string&>;

// A picture shown by the UI: one atlas whose one frame ("advert") is the whole image.
using HouseAdImage = std::shared_ptr<engine::SpriteAtlas>;

struct ZXHouseAd {
    bool HD = false;
    bool active = false;
    bool defaultAd = false;
    bool gameInstalled = false;
    int updateTime = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string slotId;
    std::string adURL;
    std::string imageURL;
    HouseAdImage image;

    // Opens the advertised game's store page.
    void AdvertPressed() const;
};

using HouseAdPtr = std::shared_ptr<ZXHouseAd>;

class ZXHouseAdSlot {
public:
    std::string Name;
    HouseAdPtr DefaultAdvert;
    std::vector<HouseAdPtr> m_AdList;

    // One rotation cursor per advert type for the whole game, shared by every slot.
    static inline int currentAdIndex[2] = {0, 0};
    static inline bool isFirstAdSet[2] = {false, false};

    void AddAdvert(HouseAdPtr ad) { m_AdList.push_back(std::move(ad)); }
    void Reverse();
    // The next advert of the rotation; none (logged) for an empty slot or a type without a cursor.
    HouseAdPtr GetNextAdvert(AdvertType adType);

    static void ResetStatics();
};

namespace house_ads {

// The frame name of a picture's atlas.
inline constexpr std::string_view IMAGE_FRAME = "advert";

// Whether the advertised game is installed (the manager asks the Android side).
using InstalledCheck = std::function<bool(const std::string& packageId)>;

// Reads every "ad" element of the document in order. None when the text is not a whole XML document (so a
// cut or broken download never replaces what is cached). An entry with a non-numeric time or position, or
// without a slot id, is left out with one log line; a document without "ad" elements is an empty list.
std::optional<std::vector<HouseAdPtr>> ParseList(std::string_view xml, const InstalledCheck& installed = {});

// Merges newly read adverts into the run's list: an entry of the same slot id and time is kept (with its
// picture), one of the same slot id and another time is replaced in place, others are appended; nothing
// is removed. When one document holds two entries of one slot id, the later one wins.
void Merge(std::vector<HouseAdPtr>& list, const std::vector<HouseAdPtr>& read);

// slotId + updateTime + ".png": the picture's file name before it is made safe.
std::string ImageFileName(const ZXHouseAd& ad);

// The tries of each picture in this run: a picture that keeps failing waits longer after each failure and
// is passed over after `tries`, so one bad picture never holds up the others.
class ImageRetries {
public:
    ImageRetries(int tries, double firstWait) : m_tries(tries), m_firstWait(firstWait) {}
    bool MayTry(const std::string& name, double now) const;
    // Counts a failure; true when the picture is now given up.
    bool Failed(const std::string& name, double now);
    void Fetched(const std::string& name) { ++m_entries[name].fetches; }
    int Fetches(const std::string& name) const;

private:
    struct Entry {
        int failures = 0;
        int fetches = 0;
        double nextTry = 0.0;
    };
    int m_tries;
    double m_firstWait;
    std::map<std::string, Entry> m_entries;
};

// The cache folder of the lists and pictures: the data folder's "HouseAds/" (with its slash).
std::string CacheFolder();
// The picture file of an advert, directly in the cache folder under a safe name made from the
// downloaded ids; empty when no such name can be made.
std::string PicturePath(const ZXHouseAd& ad);
// Fetches the advert's picture over http(s), checks it, makes it the advert's image and writes it to
// `file`. Any failure (no file name, another scheme, the request, a reply that is no picture or too small)
// is counted in `tries` and handed to `failed` with the reason; `fetched` runs after a picture is kept.
engine::Routine FetchPicture(HouseAdPtr advert, std::string file, ImageRetries* tries,
                             std::function<void(const std::string& why)> failed,
                             std::function<void()> fetched);

// Decodes a picture; none when it does not decode or is 20 pixels or smaller either way.
HouseAdImage DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);
// The picture of a cache file; none when absent or refused (as DecodeImage).
HouseAdImage LoadImageFile(const std::string& path, std::string* why = nullptr);
// Writes the picture as PNG.
bool WriteImageFile(const std::string& path, const HouseAdImage& image);

} // namespace house_ads
