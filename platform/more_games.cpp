/*
 * Fills the more-games page with adverts: a JSON list, tiles built from it and their pictures.
 * Awake starts a loop that wakes once a second. While there is no list it reads the disk cache
 * and, failing that, downloads one; SetUp then turns adString into adverts and tiles, and later
 * passes fetch missing pictures one at a time until gotImages ends the loop. Show puts loaded
 * pictures on the tiles. The flags settingUp, isDownloadingNew and isDownloadingImg keep the
 * loop's repeated calls from starting the same work twice.
 */
#include "platform/more_games.h"

#include "platform/plugin_interface.h"

#include "menus/menu_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/files.h"
#include "engine/data/safe_name.h"
#include "engine/net/http.h"
#include "engine/net/reachability.h"
#include "engine/services/analytics.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite_image.h"

#include <nlohmann/json.hpp>

namespace {

// Copies a member into out when it is there with the right type, and otherwise leaves out at its
// default, so one bad field does not cost the whole list. bool is tested before the integers
// because std::is_integral is true for it too. For an integer field, a value outside 32 bits, such
// as 3000000000, is ignored.
template <typename T> void Member(const nlohmann::json& o, const char* name, T& out) {
    auto it = o.find(name);
    if (it == o.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->get<std::string>();
    } else if constexpr (std::is_integral_v<T>) {
        if (it->is_number_integer() && it->get<long long>() >= INT32_MIN && it->get<long long>() <= INT32_MAX)
            out = it->get<T>();
    } else {
        if (it->is_number()) out = it->get<T>();
    }
}

std::string TrimSlashes(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

} // namespace

// Gives nullopt for text that is not JSON or has no slots array, but an empty vector for an empty
// array: LoadFromCache and DownloadJSON use the difference to tell a broken list from a valid one.
// Parsing with exceptions off turns a syntax error into a discarded value. Entries that are not
// objects are skipped.
std::optional<std::vector<MFHouseAd>> MGJsonHelper::FromJson(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto slots = doc.find("slots");
    if (slots == doc.end() || !slots->is_array()) return std::nullopt;
    std::vector<MFHouseAd> out;
    for (const nlohmann::json& s : *slots) {
        if (!s.is_object()) continue;
        MFHouseAd r;
        Member(s, "hd", r.hd);
        Member(s, "active", r.active);
        Member(s, "defaultad", r.defaultad);
        Member(s, "updatetime", r.updatetime);
        Member(s, "x", r.x);
        Member(s, "y", r.y);
        Member(s, "slotid", r.slotid);
        Member(s, "adurl", r.adurl);
        Member(s, "imgurl", r.imgurl);
        out.push_back(std::move(r));
    }
    return out;
}

// Picks an index with a chance in proportion to its weight. With weights 1 and 3 and a draw of
// 0.5, r starts at 2, is not below 1, drops to 1 and is below 3, so the result is 1. When nothing
// matches, as with an empty list or all zeros, the result is the list's size, which is not a valid
// index.
float Mossfen::MFHelpers::Choose(const std::vector<float>& probs) {
    float total = 0.0f;
    for (float p : probs)
        total += p;
    float r = engine::Random::range(0.0f, 1.0f) * total;
    for (size_t i = 0; i < probs.size(); ++i) {
        if (r < probs[i]) return static_cast<float>(i);
        r -= probs[i];
    }
    return static_cast<float>(probs.size());
}

void MossfenMoreGamesRenderer::Start() {
    if (engine::Button* b = adButton.get()) m_click = b->onClick.connect([this] { Click(); });
}

void MossfenMoreGamesRenderer::Click() {
    engine::Log::info("MORE GAMES CLICKED");
    if (advert) advert->AdvertPressed();
}

void MossfenMoreGamesRenderer::SetAdvert(HouseAdPtr ad) {
    advert = std::move(ad);
    slotName = advert ? advert->slotId : std::string();
}

void MossfenMoreGamesRenderer::ShowPicture() {
    engine::SpriteImage* image = adImage.get();
    if (!image || !advert || !advert->image || image->atlas() == advert->image) return;
    image->setAtlas(advert->image);
    image->setSpriteName(house_ads::IMAGE_FRAME);
}

MossfenMoreGamesManager::MossfenMoreGamesManager() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

std::string MossfenMoreGamesManager::ListUrl() {
    std::string host = engine::Settings::getString(engine::settings::MoreGamesHost);
    if (host.empty()) host = PluginInterface::GetKey("MoreGames/Host");
    host = TrimSlashes(std::move(host));
    return host.empty() ? std::string() : host + "/ad/71.json";
}

void MossfenMoreGamesManager::Show() {
    engine::Analytics::instance().setCurrentScreen("More_Games", "MenuMoreGames");
    IMenu::Show();
    // Pictures may arrive while the page is closed, so they are put on the tiles at opening; a
    // tile whose picture is not loaded yet is left as it is.
    if (engine::GameObject* parent = adParent.get()) {
        std::vector<MossfenMoreGamesRenderer*> tiles;
        parent->getComponentsInChildren(tiles, true);
        for (MossfenMoreGamesRenderer* r : tiles)
            r->ShowPicture();
    }
}

void MossfenMoreGamesManager::AdvertImageDownloaded(const std::string& slotId) {
    advertImageDownloaded.emit(slotId);
}

void MossfenMoreGamesManager::BackButtonOnClick() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}

void MossfenMoreGamesManager::Awake() {
    // The cache's paths are known at load; the first try, seconds later, may come in a run.
    EnsureCachePath();
    startRoutine(PeriodicallyTryGettingJSON());
}

void MossfenMoreGamesManager::Start() {
    if (m_started) return;
    m_started = true;
    BindButtonAlways(Back.get(), [this] { BackButtonOnClick(); });
}

void MossfenMoreGamesManager::Update() {
    // An empty list would count as complete and set gotImages, and the polling loop would then not
    // fetch a list at all.
    if (adverts.empty()) return;
    bool all = true;
    for (const HouseAdPtr& ad : adverts)
        all = all && ad->image != nullptr;
    gotImages = all;
}

void MossfenMoreGamesManager::EnsureCachePath() {
    // The folder and file name are joined without a separator, so CacheFolder's result has to end
    // with one. Clearing the file path makes it follow a new folder.
    if (cachePath.empty()) {
        cachePath = house_ads::CacheFolder();
        jsonCacheFilePath.clear();
    }
    if (jsonCacheFilePath.empty()) jsonCacheFilePath = cachePath + "moreGames.json";
}

std::string MossfenMoreGamesManager::ImagePath(const ZXHouseAd& ad) {
    EnsureCachePath();
    return house_ads::PicturePath(ad);
}

int MossfenMoreGamesManager::ImageFetches(const ZXHouseAd& ad) const {
    return m_imageTries.Fetches(house_ads::ImageFileName(ad));
}

engine::Routine MossfenMoreGamesManager::PeriodicallyTryGettingJSON() {
    // The state is logged when it changes: once a second for the life of the game would fill the log (and
    // format two lines a second in frames that otherwise allocate nothing).
    int loggedAds = -1, loggedImages = -1;
    for (;;) {
        if (loggedAds != int(downloadedJson) || loggedImages != int(gotImages)) {
            engine::Log::infof("MFMGManager: gotAds = {}", downloadedJson);
            engine::Log::infof("MFMGManager: gotImages = {}", gotImages);
            loggedAds = int(downloadedJson);
            loggedImages = int(gotImages);
        }
        if (downloadedJson) {
            if (gotImages) co_return;
            const double now = engine::Time::realtimeAsDouble();
            for (const HouseAdPtr& ad : adverts)
                if (!ad->image && !isDownloadingImg &&
                    m_imageTries.MayTry(house_ads::ImageFileName(*ad), now))
                    startRoutine(DownloadImageForAdvert(ad));
        } else if (!gotImages && engine::Reachability::isReachable() && !settingUp) {
            // For the first 2 s of a download settingUp is still false, so later passes come here
            // again; isDownloadingNew turns those away in DownloadFromServer.
            GetMoreGames(true);
        }
        co_await engine::waitSeconds(1.0);
    }
}

// The cache comes first: a hit sets cacheExists, and DownloadFromServer then ends at once, so
// force reaches the network just when there is no usable cache.
void MossfenMoreGamesManager::GetMoreGames(bool force) {
    LoadFromCache();
    if (force) startRoutine(DownloadFromServer());
}

void MossfenMoreGamesManager::LoadFromCache() {
    EnsureCachePath();
    if (engine::Files::fileExists(jsonCacheFilePath)) {
        auto text = engine::Files::readText(jsonCacheFilePath);
        // A cache that does not parse is no cache: the list is fetched again.
        if (text && MGJsonHelper::FromJson(*text)) {
            adString = *text;
        } else {
            engine::Log::warning("MFMGManager: the cached list does not parse; it is fetched again");
        }
    }
    if (adString.empty()) {
        engine::Log::info("MFMGManager: JSON Cache Not Found");
        return;
    }
    downloadedJson = cacheExists = true;
    engine::Log::info("MFMGManager: CACHED BRO!");
    // SetUp has to come before the loop, since it fills adverts. A missing file leaves the image
    // null for the polling loop to deal with.
    SetUp();
    for (const HouseAdPtr& ad : adverts) {
        ad->image = GetLocalImage(ImagePath(*ad));
        AdvertImageDownloaded(ad->slotId);
    }
}

engine::Routine MossfenMoreGamesManager::DownloadFromServer() {
    if (cacheExists) co_return;
    engine::Log::info("MFMGManager: YO DOWNLOAD FROM SERVER BRO!");
    if (isDownloadingNew) co_return;
    isDownloadingNew = true;
    co_await engine::waitSeconds(2.0);
    engine::Log::infof("MFMGManager: settingUp = {}", settingUp);
    const std::string url = ListUrl();
    if (!settingUp) {
        settingUp = true;
        co_await engine::waitRoutine(startRoutine(DownloadJSON(url)));
    }
    if (!adString.empty()) {
        SetUp();
    } else {
        engine::Log::errorf("MFMGManager: JSON Source was empty! From link: {}", url);
    }
    isDownloadingNew = false;
}

// fileName is the address to fetch. It is taken by value because the routine outlives the call
// that starts it, and a reference could dangle after the first co_await. downloadedJson and
// adString change after the reply has parsed, so a failure leaves the earlier state.
engine::Routine MossfenMoreGamesManager::DownloadJSON(std::string fileName) {
    if (fileName.empty()) {
        engine::Log::error("MFMGManager: Json download string was empty");
        co_return;
    }
    engine::HttpRequestSpec spec = engine::HttpRequestSpec::get(fileName);
    spec.options.maxBodyBytes = MAX_LIST_BYTES;
    engine::HttpRequestPtr request = engine::Http::send(std::move(spec));
    co_await engine::waitFor(request);
    if (!request->succeeded()) {
        engine::Log::errorf("MFMGManager: the list did not download: {}", request->error());
        co_return;
    }
    // Only a whole list is kept: the cache is read at every later start and never fetched again.
    if (!MGJsonHelper::FromJson(request->text())) {
        engine::Log::errorf("MFMGManager: the list from {} does not parse; nothing kept", fileName);
        co_return;
    }
    downloadedJson = true;
    adString = request->text();
    engine::Log::infof("JSON = {}", adString);
    EnsureCachePath();
    engine::Files::createFolders(cachePath);
    // A failed write costs just the cache: the list in memory is still used for this run.
    if (!engine::Files::writeText(jsonCacheFilePath, adString))
        engine::Log::errorf("MFMGManager: could not write {}", jsonCacheFilePath);
}

void MossfenMoreGamesManager::SetUp() {
    // The tiles are built once per run.
    if (!adverts.empty()) return;
    engine::Log::infof("AD STRING: - : {}", adString);
    m_AdList = MGJsonHelper::FromJson(adString).value_or(std::vector<MFHouseAd>{});
    numberOfGames = static_cast<int>(m_AdList.size());
    tempAdList.clear();
    for (const MFHouseAd& r : m_AdList)
        if (r.adurl != packageName) tempAdList.push_back(r);
    for (size_t i = 0; i < tempAdList.size(); ++i) {
        const MFHouseAd& r = tempAdList[i];
        auto ad = std::make_shared<ZXHouseAd>();
        ad->HD = r.hd;
        ad->active = r.active;
        ad->defaultAd = r.defaultad;
        ad->updateTime = r.updatetime;
        ad->x = r.x;
        ad->y = r.y;
        ad->slotId = r.slotid;
        ad->adURL = r.adurl;
        ad->imageURL = r.imgurl;
        // Added before the tile is made, so an advert without a parent or template still counts
        // for gotImages and for the picture downloads.
        adverts.push_back(ad);
        engine::GameObject* parent = adParent.get();
        const TileTemplate& make = i == 0 ? houseAdTemplateNew : houseAdTemplate;
        if (!parent || !make) continue;
        engine::GameObject* tile = make(parent->transform());
        if (!tile) continue;
        houseAd = tile;
        // Two columns, 680 units a row, with i / 2 rounding down: i = 0 and 1 stand at adPosY, and
        // i = 5 stands at x 1050, y adPosY - 1360.
        const float x = i % 2 == 0 ? 380.0f : 1050.0f;
        const float y = adPosY - 680.0f * static_cast<float>(i / 2);
        tile->transform()->setLocalPosition({x, y, 0});
        tile->transform()->setLocalScale({4.5f, 4.5f, 4.5f});
        std::vector<MossfenMoreGamesRenderer*> renderers;
        tile->getComponentsInChildren(renderers, true);
        if (!renderers.empty()) {
            renderers.front()->advert = ad;
            renderers.front()->slotName = ad->slotId;
        }
    }
}

// isDownloadingImg is the single download slot, taken before the first wait and given back on both
// later exits. The file on disk is tried first, so a picture saved earlier is not fetched again.
engine::Routine MossfenMoreGamesManager::DownloadImageForAdvert(HouseAdPtr advert) {
    if (isDownloadingImg || !advert->active || advert->image) co_return;
    isDownloadingImg = true;
    const std::string file = ImagePath(*advert);
    if (HouseAdImage local = GetLocalImage(file)) {
        advert->image = std::move(local);
        isDownloadingImg = false;
        co_return;
    }
    engine::Log::infof("MFMGManager: Download Images = {}", advert->adURL);
    co_await engine::waitRoutine(startRoutine(DownloadImageToAd(advert, file)));
    isDownloadingImg = false;
}

void MossfenMoreGamesManager::ImageFailed(const ZXHouseAd& ad, const std::string& why) {
    engine::Log::infof("MFMGManager: imgDownloadAttempts = {}", imgDownloadAttempts);
    // The count is shared by all pictures: the error is logged at the 11th failure, then counting
    // starts again from 0.
    if (++imgDownloadAttempts > 10) {
        engine::Log::errorf("MFMGManager: Image Download Error: {}", why);
        imgDownloadAttempts = 0;
    }
    // Asks about a moment 1e9 seconds ahead, over 31 years, when a pause between tries would be
    // long over. A refusal there means the file has been given up, not merely delayed.
    if (!m_imageTries.MayTry(house_ads::ImageFileName(ad), engine::Time::realtimeAsDouble() + 1e9))
        engine::Log::warningf("MFMGManager: the picture of {} keeps failing; not tried again this run",
                              ad.slotId);
}

engine::Routine MossfenMoreGamesManager::DownloadImageToAd(HouseAdPtr advert, std::string savePath) {
    // Named first: GCC 12 mishandles temporaries of a lambda inside a co_await expression.
    std::function<void(const std::string&)> failed = [this, advert](const std::string& why) {
        ImageFailed(*advert, why);
    };
    engine::RoutineHandle fetch =
        startRoutine(house_ads::FetchPicture(advert, std::move(savePath), &m_imageTries, failed, {}));
    co_await engine::waitRoutine(fetch);
}

HouseAdImage MossfenMoreGamesManager::GetLocalImage(const std::string& path) {
    // No file is a normal case and gives null without a log; a file that does not load is logged.
    // Either way the null makes DownloadImageForAdvert fetch the picture.
    if (path.empty() || !engine::Files::fileExists(path)) return nullptr;
    std::string why;
    HouseAdImage image = house_ads::LoadImageFile(path, &why);
    if (!image)
        engine::Log::errorf("MFMGManager: MFMGManager.GetLocalImage() - Error loading image: {} ({})", path,
                            why);
    return image;
}
