// The more-games page: the publisher's other games as picture tiles in two columns; a tile opens the
// game's store page. The list ("slots" of MFHouseAd records) comes from the more-games host (the setting
// more_games_host, else the Keys value "MoreGames/Host"; with neither nothing is downloaded) at
// "/ad/71.json", once per installation: a list that parses whole is cached as HouseAds/moreGames.json and
// read from there at later starts. Pictures are fetched one at a time and cached beside the house ads'.
#pragma once

#include "platform/zx_house_ad.h"

#include "menus/imenu.h"

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class SpriteImage;
class Transform;
} // namespace engine

struct MFHouseAd {
    bool hd = false;
    bool active = false;
    bool defaultad = false;
    int updatetime = 0;
    float x = 0.0f;
    float y = 0.0f;
    std::string slotid;
    std::string adurl;
    std::string imgurl;
};

struct MGJsonHelper {
    // The "slots" array of the document; none when the text is not a whole JSON object with that array.
    // Members that are missing or of another type keep their defaults; other members are ignored.
    static std::optional<std::vector<MFHouseAd>> FromJson(std::string_view json);
};

namespace Mossfen {
struct MFHelpers {
    static bool IsOdd(int value) { return (value & 1) != 0; }
    static float Choose(const std::vector<float>& probs);
    template <typename T> static void Move(std::vector<T>& list, int oldIndex, int newIndex) {
        if (oldIndex < 0 || newIndex < 0 || static_cast<size_t>(oldIndex) >= list.size()) return;
        T item = std::move(list[static_cast<size_t>(oldIndex)]);
        list.erase(list.begin() + oldIndex);
        list.insert(list.begin() + std::min<size_t>(static_cast<size_t>(newIndex), list.size()),
                    std::move(item));
    }
};
} // namespace Mossfen

class MossfenMoreGamesRenderer : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "MossfenMoreGamesRenderer";

    std::string slotName;
    HouseAdPtr advert;
    engine::Ref<engine::Button> adButton;
    engine::Ref<engine::SpriteImage> adImage;

    void Click();
    void SetAdvert(HouseAdPtr ad);
    // Puts the game's picture on the tile (when it has one).
    void ShowPicture();

    void Start() override;
    void OnEnable() override { ShowPicture(); }

private:
    engine::ScopedConnection m_click;
};

class MossfenMoreGamesManager : public IMenu {
public:
    static constexpr const char* TYPE_NAME = "MossfenMoreGamesManager";
    // Makes one tile (holding a MossfenMoreGamesRenderer) under the parent.
    using TileTemplate = std::function<engine::GameObject*(engine::Transform* parent)>;
    static constexpr size_t MAX_LIST_BYTES = 512 * 1024;

    std::string packageName = "com.tibbetrun.skyhopper";
    TileTemplate houseAdTemplate;
    TileTemplate houseAdTemplateNew;
    std::vector<HouseAdPtr> adverts;
    engine::Ref<engine::GameObject> adParent;
    engine::Ref<engine::Button> Back;
    std::vector<MFHouseAd> m_AdList;
    std::vector<MFHouseAd> tempAdList;
    int numberOfGames = 0;
    engine::Ref<engine::GameObject> houseAd;
    float adPosX = 0.0f;
    float adPosY = -400.0f;
    bool downloadedJson = false;
    bool cacheExists = false;
    std::string cachePath;
    std::string jsonCacheFilePath;
    std::string adString;
    bool isDownloadingNew = false;
    bool isDownloadingImg = false;
    int downloadAttempts = 0;
    int imgDownloadAttempts = 0;
    bool settingUp = false;
    bool gotImages = false;
    EventAdImage<MossfenMoreGamesManager> advertImageDownloaded;

    MossfenMoreGamesManager();

    void Show() override;
    virtual void AdvertImageDownloaded(const std::string& slotId);

    void BackButtonOnClick();
    void GetMoreGames(bool force);
    void LoadFromCache();
    void SetUp();
    // "<host>/ad/71.json"; empty without a host.
    static std::string ListUrl();
    int ImageFetches(const ZXHouseAd& ad) const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine PeriodicallyTryGettingJSON();
    engine::Routine DownloadFromServer();
    engine::Routine DownloadJSON(std::string fileName);
    engine::Routine DownloadImageForAdvert(HouseAdPtr advert);
    engine::Routine DownloadImageToAd(HouseAdPtr advert, std::string savePath);
    HouseAdImage GetLocalImage(const std::string& path);
    std::string ImagePath(const ZXHouseAd& ad);
    void EnsureCachePath();
    void ImageFailed(const ZXHouseAd& ad, const std::string& why);

    house_ads::ImageRetries m_imageTries{3, 2.0};
    bool m_started = false;
};
