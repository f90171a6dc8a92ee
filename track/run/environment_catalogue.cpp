/*
 * Builds a fixed table of island records and answers requests for an island with a loaded template
 * or null. Initialise creates the records, and each one registers itself with the manager;
 * LoadEnvironment then loads those of one theme, and the helper picks a record from the set of the
 * current sub-theme. The calls must come in that order: LoadEnvironment on an empty table would
 * still mark the theme as loaded, and a repeated call would return early. The sets and the manager
 * hold plain pointers, while the record store owns the records.
 */
#include "track/run/environment_catalogue.h"

#include "foundation/temp_data.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/resources/resources.h"

#include <algorithm>

BMXEnvironmentSubSet BMXEnvironmentSet::City1, BMXEnvironmentSet::Park1, BMXEnvironmentSet::City2,
    BMXEnvironmentSet::Park2, BMXEnvironmentSet::Tutorial;

namespace {
// Records live as long as the process; they are made once by Initialise.
std::vector<std::unique_ptr<BMXEnvironmentAssetData>>& recordStore() {
    // Holding the records through unique_ptr keeps their addresses fixed while the vector grows.
    // The sets and AssetData rely on that.
    static std::vector<std::unique_ptr<BMXEnvironmentAssetData>> store;
    return store;
}
// Each call makes a separate record, even for a path already used. City1's StartTile and Straight1
// both name Island1 but load and unload as two records.
EnvRecord make(const char* path) {
    recordStore().push_back(std::make_unique<BMXEnvironmentAssetData>(enCellTheme::NewYork, path));
    return recordStore().back().get();
}
// Copies the record pointers, so it must run after the single fields are filled. Without runs the
// Run2 to Run5 lists stay empty, and PickStraight must not draw from them.
void fillArrays(BMXEnvironmentSubSet& s, bool runs) {
    s.StraightTiles = {s.Straight1};
    s.CrossroadTiles = {s.StraightCross};
    if (!runs) return;
    s.Run2Tiles = {s.Straight2};
    s.Run3Tiles = {s.Straight3};
    s.Run4Tiles = {s.Straight4};
    s.Run5Tiles = {s.Straight5};
}
// Gives a set for any value, with City1 as the fallback, so callers dereference the result without
// a check.
const BMXEnvironmentSubSet* setFor(enCellSubTheme sub) {
    switch (sub) {
    case enCellSubTheme::Park1:
        return &BMXEnvironmentSet::Park1;
    case enCellSubTheme::Park2:
        return &BMXEnvironmentSet::Park2;
    case enCellSubTheme::City2:
        return &BMXEnvironmentSet::City2;
    case enCellSubTheme::Tutorial:
        return &BMXEnvironmentSet::Tutorial;
    default:
        return &BMXEnvironmentSet::City1;
    }
}
BMXEnvironmentHelper::TemplatePtr dataOf(EnvRecord r) {
    return r ? r->ObjectData() : nullptr;
}
} // namespace

BMXEnvironmentAssetData::BMXEnvironmentAssetData(enCellTheme theme, std::string path)
    : Theme(theme), Path(std::move(path)) {
    // The manager stores this address without owning it, so a record must stay in place for as
    // long as it is registered.
    BMXEnvironmentManager::Instance().Register(this);
}

void BMXEnvironmentAssetData::Load() {
    m_data = engine::Template::load(Path);
    // A failed load is logged right here, so ObjectData stays quiet about it. A successful load
    // clears the mark, and a request after a later Unload is then logged once.
    m_reported = !m_data;
    if (!m_data) engine::Log::errorf("Environment asset failed to load: {}", Path);
}

std::shared_ptr<engine::Template> BMXEnvironmentAssetData::ObjectData() const {
    // Once per record: a missing island is asked for by every cell that would use it.
    if (!m_data && !m_reported) {
        m_reported = true;
        engine::Log::errorf("Environment asset is not loaded: {}", Path);
    }
    return m_data;
}

BMXEnvironmentManager& BMXEnvironmentManager::Instance() {
    static BMXEnvironmentManager instance;
    return instance;
}

void BMXEnvironmentManager::Register(BMXEnvironmentAssetData* record) {
    // A record listed twice would be loaded twice by LoadEnvironment.
    if (std::find(AssetData.begin(), AssetData.end(), record) == AssetData.end()) AssetData.push_back(record);
}

void BMXEnvironmentManager::Initialise() {
    // A second run would make a new batch of records and leave the old ones registered, so each
    // island would load twice.
    if (m_HasInitialised) return;
    m_HasInitialised = true;
    BMXEnvironmentSet::InitializeAll();
}

void BMXEnvironmentManager::LoadEnvironment(enCellTheme theme) {
    if (m_HasLoadedTheme && m_CurrentTheme == theme) return;
    // Must come before the flag is set below, because UnloadEnvironment clears it.
    if (m_HasLoadedTheme) UnloadEnvironment(m_CurrentTheme);
    m_HasLoadedTheme = true;
    m_CurrentTheme = theme;
    for (BMXEnvironmentAssetData* r : AssetData)
        if (r->Theme == theme) r->Load();
}

void BMXEnvironmentManager::UnloadEnvironment(enCellTheme theme) {
    m_HasLoadedTheme = false;
    for (BMXEnvironmentAssetData* r : AssetData)
        if (r->Theme == theme) r->Unload();
    // Runs after the records have dropped their templates; before that they would still count as
    // in use. A template held elsewhere through a shared pointer stays alive.
    engine::Resources::unloadUnused();
}

void BMXEnvironmentManager::ResetToLaunch() {
    BMXEnvironmentManager& m = Instance();
    m.AssetData.clear();
    m.m_HasLoadedTheme = false;
    m.m_HasInitialised = false;
    m.m_CurrentTheme = enCellTheme::NewYork;
    // The sets and AssetData point into the record store, so they are emptied together with it.
    // Otherwise they would be left with dangling pointers.
    BMXEnvironmentSet::Clear();
    recordStore().clear();
}

void BMXEnvironmentSet::Clear() {
    City1 = Park1 = City2 = Park2 = Tutorial = BMXEnvironmentSubSet{};
}

void BMXEnvironmentSet::InitializeAll() {
    {
        // Island5 serves as both the fifth straight and the crossroad, and Island6 as each way
        // out. TransitionCity1 stays null, since a set has no transition to itself.
        auto& s = City1;
        s.StartTile = make("Env/City 1/Island1");
        s.Straight1 = make("Env/City 1/Island1");
        s.Straight2 = make("Env/City 1/Island2");
        s.Straight3 = make("Env/City 1/Island3");
        s.Straight4 = make("Env/City 1/Island4");
        s.Straight5 = make("Env/City 1/Island5");
        s.StraightCross = make("Env/City 1/Island5");
        s.TransitionCity2 = make("Env/City 1/Island6");
        s.TransitionPark1 = make("Env/City 1/Island6");
        s.TransitionPark2 = make("Env/City 1/Island6");
        fillArrays(s, true);
    }
    {
        auto& s = Park1;
        s.StartTile = make("Env/Park 1/Island13");
        s.Straight1 = make("Env/Park 1/Island13");
        s.Straight2 = make("Env/Park 1/Island14");
        s.Straight3 = make("Env/Park 1/Island15");
        s.Straight4 = make("Env/Park 1/Island16");
        s.Straight5 = make("Env/Park 1/Island17");
        s.StraightCross = make("Env/Park 1/Island18");
        s.TransitionCity1 = make("Env/Park 1/Island17");
        s.TransitionCity2 = make("Env/Park 1/Island17");
        s.TransitionPark2 = make("Env/Park 1/Island17");
        fillArrays(s, true);
    }
    {
        auto& s = City2;
        s.StartTile = make("Env/City 1/Island1");
        s.Straight1 = make("Env/City 2/Island7");
        s.Straight2 = make("Env/City 2/Island8");
        s.Straight3 = make("Env/City 2/Island9");
        s.Straight4 = make("Env/City 2/Island10");
        s.Straight5 = make("Env/City 2/Island11");
        s.StraightCross = make("Env/City 2/Island11");
        s.TransitionCity1 = make("Env/City 2/Island12");
        s.TransitionPark1 = make("Env/City 2/Island12");
        s.TransitionPark2 = make("Env/City 2/Island12");
        fillArrays(s, true);
    }
    {
        // This set has no StartTile. The numbers also break the pattern here: the crossroad is
        // Island23, while Straight5 and the transitions use Island24.
        auto& s = Park2;
        s.Straight1 = make("Env/Park 2/Island19");
        s.Straight2 = make("Env/Park 2/Island20");
        s.Straight3 = make("Env/Park 2/Island21");
        s.Straight4 = make("Env/Park 2/Island22");
        s.Straight5 = make("Env/Park 2/Island24");
        s.StraightCross = make("Env/Park 2/Island23");
        s.TransitionCity1 = make("Env/Park 2/Island24");
        s.TransitionCity2 = make("Env/Park 2/Island24");
        s.TransitionPark1 = make("Env/Park 2/Island24");
        fillArrays(s, true);
    }
    {
        // The tutorial has one straight and one crossroad, so the run lists are left empty.
        auto& s = Tutorial;
        s.Straight1 = make("Env/City 1/Island1");
        s.StraightCross = make("Env/City 1/Island5");
        s.TransitionCity2 = make("Env/City 1/Island6");
        s.TransitionPark2 = make("Env/City 1/Island6");
        s.TransitionPark1 = make("Env/City 1/Island6");
        fillArrays(s, false);
    }
}

// For example, run 3 in Park1 draws from Run3Tiles and gives Island15. In the tutorial the same
// run falls back to StraightTiles and gives City 1's Island1. Run 6 uses the crossroad list in
// both cases, and any number without a list of its own counts as a straight.
EnvRecord BMXEnvironmentHelper::PickStraight(int run) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    const bool tutorial = TempData::CurrentSubTheme == enCellSubTheme::Tutorial;
    const BMXEnvironmentSubSet& s = *setFor(TempData::CurrentSubTheme);
    const std::vector<EnvRecord>* list = &s.StraightTiles;
    if (run == 6)
        list = &s.CrossroadTiles;
    else if (!tutorial && run == 2)
        list = &s.Run2Tiles;
    else if (!tutorial && run == 3)
        list = &s.Run3Tiles;
    else if (!tutorial && run == 4)
        list = &s.Run4Tiles;
    else if (!tutorial && run == 5)
        list = &s.Run5Tiles;
    // Each filled list holds a single record, so the draw has one possible result; adding records
    // in fillArrays is enough to give variety. The check below covers a draw that yields nothing.
    const EnvRecord* r = engine::Random::element(*list);
    return r ? *r : nullptr;
}

// This and the five pickers below ignore both arguments and differ only in the run number. The
// result is null when the theme has no records or the island is not loaded.
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomStraightTile(stCell*, bool) {
    return dataOf(PickStraight(1));
}
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomRun2Tile(stCell*, bool) {
    return dataOf(PickStraight(2));
}
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomRun3Tile(stCell*, bool) {
    return dataOf(PickStraight(3));
}
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomRun4Tile(stCell*, bool) {
    return dataOf(PickStraight(4));
}
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomRun5Tile(stCell*, bool) {
    return dataOf(PickStraight(5));
}
BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetRandomCrossroadTile(stCell*, bool) {
    return dataOf(PickStraight(6));
}

BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetStartTile(stCell*) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    // Sub-themes other than Park1 start on City1's tile, City2 and Park2 included.
    return dataOf(TempData::CurrentSubTheme == enCellSubTheme::Park1 ? BMXEnvironmentSet::Park1.StartTile
                                                                     : BMXEnvironmentSet::City1.StartTile);
}

EnvRecord BMXEnvironmentHelper::TransitionRecord(enCellSubTheme from, enCellSubTheme to) {
    using S = enCellSubTheme;
    // Default uses the City1 set, so it must also compare as City1. Default to City1 then gives no
    // transition, while Default to Park1 gives City1's Island6.
    if (from == S::Default) from = S::City1;
    if (to == from || to == S::Default || to == S::Tutorial) return nullptr;
    const BMXEnvironmentSubSet& s = *setFor(from);
    switch (to) {
    case S::City1:
        // Can be null even for two different sub-themes: the tutorial set has no transition to
        // City1.
        return s.TransitionCity1;
    case S::Park1:
        return s.TransitionPark1;
    case S::City2:
        return s.TransitionCity2;
    case S::Park2:
        return s.TransitionPark2;
    default:
        return nullptr;
    }
}

BMXEnvironmentHelper::TemplatePtr BMXEnvironmentHelper::GetTransition(stCell*, enCellSubTheme newTheme) {
    if (TempData::CurrentTheme != enCellTheme::NewYork) return nullptr;
    // The current sub-theme is the starting point, so ask before it is switched. Afterwards both
    // sides are equal and the result is null.
    return dataOf(TransitionRecord(TempData::CurrentSubTheme, newTheme));
}
