/*
 * Builds the shared empty straight tile on first use and returns that same object afterwards.
 */
#include "track/level/level_definitions.h"

const std::shared_ptr<ZXTile>& ZXTile::StraightEmpty() {
    static const std::shared_ptr<ZXTile> tile = [] {
        auto t = std::make_shared<ZXTile>();
        t->Name = "Straight empty";
        t->Type = enCellType::Run;
        return t;
    }();
    return tile;
}
