// The island catalogue: BMXEnvironmentManager keeps the island records of the five sets of
// BMXEnvironmentSet (by resource path, loaded per theme), and BMXEnvironmentHelper picks a cell's island
// by its type and the current sub-theme.
#pragma once

#include "foundation/cell_types.h"

#include "engine/resources/template.h"

#include <memory>
#include <string>
#include <vector>

class stCell;

class BMXEnvironmentAssetData {
public:
    BMXEnvironmentAssetData(enCellTheme theme, std::string path); // registers itself
    enCellTheme Theme = enCellTheme::NewYork;
    std::string Path;
    void Load();
    void Unload() { m_data.reset(); }
    bool IsLoaded() const { return m_data != nullptr; }
    // The loaded template; logs and gives none while it is not loaded.
    std::shared_ptr<engine::Template> ObjectData() const;

private:
    std::shared_ptr<engine::Template> m_data;
    mutable bool m_reported = false; // the missing template was logged since the last Load
};
using EnvRecord = BMXEnvironmentAssetData*;

class BMXEnvironmentManager {
public:
    static BMXEnvironmentManager& Instance();
    bool m_HasLoadedTheme = false;
    bool m_HasInitialised = false;
    enCellTheme m_CurrentTheme = enCellTheme::NewYork;
    std::vector<BMXEnvironmentAssetData*> AssetData;

    void Initialise();
    void LoadEnvironment(enCellTheme theme);
    void UnloadEnvironment(enCellTheme theme);
    void Register(BMXEnvironmentAssetData* record);
    // Forgets every record and set (tests).
    static void ResetToLaunch();
};

// One island set: the records of one sub-theme, made in the listed order by Initialise.
struct BMXEnvironmentSubSet {
    EnvRecord StartTile = nullptr;
    EnvRecord Straight1 = nullptr, Straight2 = nullptr, Straight3 = nullptr, Straight4 = nullptr,
              Straight5 = nullptr, StraightCross = nullptr;
    EnvRecord TransitionCity1 = nullptr, TransitionCity2 = nullptr, TransitionPark1 = nullptr,
              TransitionPark2 = nullptr;
    std::vector<EnvRecord> StraightTiles, CrossroadTiles, Run2Tiles, Run3Tiles, Run4Tiles, Run5Tiles;
};

class BMXEnvironmentSet {
public:
    static BMXEnvironmentSubSet City1, Park1, City2, Park2, Tutorial;
    static void InitializeAll();
    static void Clear();
};

class BMXEnvironmentHelper {
public:
    using TemplatePtr = std::shared_ptr<engine::Template>;
    static TemplatePtr GetRandomStraightTile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetRandomRun2Tile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetRandomRun3Tile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetRandomRun4Tile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetRandomRun5Tile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetRandomCrossroadTile(stCell* cell, bool nextIsStraight);
    static TemplatePtr GetStartTile(stCell* cell);
    static TemplatePtr GetTransition(stCell* cell, enCellSubTheme newTheme);
    // The record a pick would use (none when the pick gives none); the draw happens here.
    static EnvRecord PickStraight(int run); // run 1 = straight, 2..5, 6 = crossroad
    static EnvRecord TransitionRecord(enCellSubTheme from, enCellSubTheme to);
};
