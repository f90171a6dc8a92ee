// The track's cell kinds, environment themes and areas, shared by the run state, the level files and the
// track. The track's cell (stCell) and the level data's tile (ZXTile) are only named here.
#pragma once

enum class enCellType : int {
    StartTile = 0,
    Run = 1,
    Run2 = 2,
    Run3 = 3,
    Run4 = 4,
    Run5 = 5,
    CrossRoad = 6,
    AreaTransition = 7,
    CoinBurst = 8,
};

enum class enCellTheme : int { NewYork = 0 };

enum class enCellSubTheme : int { Default = 0, City1 = 1, Park1 = 2, City2 = 3, Park2 = 4, Tutorial = 5 };

class stCell;
class ZXTile;
