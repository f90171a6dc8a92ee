// The readers of the house-ad servers' replies: the house-ad XML list (read and merged into a list that
// already holds adverts), the more-games JSON list and the region lookup's reply. The first byte picks
// the reader; the rest is the reply.
#include "platform/more_games.h"
#include "platform/privacy_settings.h"
#include "platform/zx_house_ad.h"

#include "engine/core/log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool quiet = [] {
        engine::Log::setConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::vector<HouseAdPtr> list;
        if (auto read =
                house_ads::ParseList(text, [](const std::string& id) { return id.size() % 2 == 0; })) {
            house_ads::Merge(list, *read);
            house_ads::Merge(list, *read);
            for (const HouseAdPtr& ad : list)
                (void)house_ads::ImageFileName(*ad);
        }
        break;
    }
    case 1:
        (void)MGJsonHelper::FromJson(text);
        break;
    default:
        (void)privacy::ParseRegionReply(std::string(text));
        break;
    }
    return 0;
}
