// The editor with no level server set: its own level store in the data folder, filled from the packaged
// levels on first use and answered through the same client. A designer's whole first session: the
// packaged segments listed, a new segment saved, the game started again, the segment downloaded and
// played.
#include "editor_fixture.h"

#include "editor/level_store/level_records.h"
#include "editor/re_local_level_store.h"
#include "editor/re_segment_record.h"
#include "player/game_player.h"
#include "track/level/segment_manager.h"

#include "engine/resources/resources.h"

#include <fstream>

using namespace editor_test;

namespace {

class LocalStore : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        unsetenv("TIBBET_LEVEL_SERVER_URL");
        unsetenv("TIBBET_LEVEL_SERVER_TOKEN");
    }
    void boot() {
        ASSERT_TRUE(harness->boot("Editor"));
        ASSERT_TRUE(downloaded());
        harness->step(2);
    }
    // The game's own levels, read as the editor reads level files.
    void packaged(std::vector<std::shared_ptr<RETileData>>& tiles,
                  std::vector<std::shared_ptr<RESegmentRecord>>& segments) {
        auto t = engine::Resources::loadText("JSON/LevelData/ServerData_tiles");
        auto s = engine::Resources::loadText("JSON/LevelData/ServerData_segments");
        ASSERT_TRUE(t && s);
        ASSERT_TRUE(RELevelFiles::Read(t->text, s->text, tiles, segments));
    }
    std::filesystem::path levels() { return m_dir / "data" / "levels"; }
};

} // namespace

TEST_F(LocalStore, AFreshDataFolderListsThePackagedLevelsAndKeepsANewSegmentAcrossARestart) {
    std::vector<std::shared_ptr<RETileData>> tiles;
    std::vector<std::shared_ptr<RESegmentRecord>> segments;
    packaged(tiles, segments);
    ASSERT_GE(segments.size(), 37u);
    boot();
    EXPECT_FALSE(statusMentions("not configured"));
    EXPECT_EQ(server->hits("/kz/api"), 0) << "no remote server was asked";
    ASSERT_EQ(main()->m_MasterTiles.size(), tiles.size());
    ASSERT_EQ(main()->m_MasterSegments.size(), segments.size());
    for (const auto& s : main()->m_MasterSegments)
        EXPECT_FALSE(s->IsDirty()) << s->m_Name << ": the store holds the editor's own record texts";
    click("Segments");
    harness->step(2);
    EXPECT_TRUE(shows(segments.front()->m_Name.c_str()))
        << "the Segment Explorer lists the packaged segments";

    // A new segment of two packaged tiles, the one to test, saved through the toolbox.
    click("New Seg.");
    std::string why;
    ASSERT_TRUE(engine::GuiDriver::type("Create SegmentName", "Fresh Seg", &why)) << why;
    harness->stepUntil([] { return engine::GuiDriver::idle(); }, 30);
    harness->step(2);
    click("Create");
    std::shared_ptr<RESegmentInstance> fresh;
    for (const auto& s : main()->m_MasterSegments)
        if (s->m_Name == "Fresh Seg") fresh = s;
    ASSERT_TRUE(fresh);
    main()->AddNewTileWithDataToSegment(main()->m_MasterTiles.at(1), fresh);
    main()->AddNewTileWithDataToSegment(main()->m_MasterTiles.at(2), fresh);
    fresh->SetShouldTest(true);
    click("Save");
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    EXPECT_FALSE(fresh->IsDirty()) << "saved once the store confirmed it";
    EXPECT_TRUE(std::filesystem::exists(levels() / "segments" / "Fresh%20Seg.json"));

    // The game started again on the same data folder.
    harness.reset();
    engine::Gui::shutdown();
    resetGameStatics();
    REMain::ResetStatics();
    useScreen(640, 1136);
    registerScenes();
    boot();
    ASSERT_EQ(main()->m_MasterSegments.size(), segments.size() + 1);
    int found = 0;
    for (const auto& s : main()->m_MasterSegments)
        if (s->m_Name == "Fresh Seg") {
            ++found;
            EXPECT_EQ(s->m_Tiles.size(), 2u);
            EXPECT_FALSE(s->IsDirty());
        }
    EXPECT_EQ(found, 1);

    // Test plays it: the run's picker holds the one segment marked for testing.
    click("Play");
    harness->step(240);
    ASSERT_TRUE(REMain::IsInTestingMode);
    ASSERT_TRUE(GamePlayer::m_GamePlayer) << "the game scene runs the editor's levels";
    const auto& city = YBSegmentManager::Segments[SegmentSpawnLoc::City];
    ASSERT_EQ(city.size(), 1u);
    EXPECT_EQ(city[0]->Name, "Fresh Seg");
}

// The store's folder is filled once: a designer who deleted every record starts from an empty store, not
// from the packaged levels again; a damaged record is reported and stays on disk.
TEST_F(LocalStore, TheStoreIsFilledOnceAndADamagedRecordIsReportedAndKept) {
    std::filesystem::create_directories(levels());
    {
        levelstore::LevelRecords records(levels().string());
        ASSERT_EQ(records.add(true, "A", TILE_A), levelstore::LevelResult::Success);
    }
    std::ofstream(levels() / "segments" / "Broken.json") << "{\"n\":";
    boot();
    EXPECT_EQ(main()->m_MasterTiles.size(), 1u);
    EXPECT_TRUE(main()->m_MasterSegments.empty());
    EXPECT_TRUE(statusMentions("levels/segments/Broken.json cannot be read"));
    EXPECT_TRUE(std::filesystem::exists(levels() / "segments" / "Broken.json"));
}
