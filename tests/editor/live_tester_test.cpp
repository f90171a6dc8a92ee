// The live-device tester against the in-process level server: its states, the test files Play writes, and
// what becomes of records whose uploads fail, come late or overtake each other.
#include "editor_fixture.h"

#include "foundation/temp_data.h"
#include "player/game_player.h"

using namespace editor_test;

namespace {

// Makes the server hold its answer back for ms milliseconds. The tests below set it, let a request
// leave, then clear it: a request already waiting keeps its delay, while later ones are answered
// at once.
testserver::Fault delay(int ms) {
    testserver::Fault f;
    f.kind = testserver::Fault::Kind::Delay;
    f.delayMs = ms;
    return f;
}

} // namespace

TEST_F(EditorFixture, DelayedDownloadShowsOnlyDownloadingThenSpeedAndPlay) {
    // Set before the boot, because the editor starts its download by itself.
    server->setFault("/kz/api", delay(400));
    ASSERT_TRUE(harness->boot("Editor"));
    harness->step(3);
    EXPECT_TRUE(REDataStore::IsDownloadingNewData);
    EXPECT_TRUE(shows("Downloading"));
    // Holds while "Downloading" is on screen, so shows() must not be satisfied by a part of a
    // longer text.
    EXPECT_FALSE(shows("Download"));
    EXPECT_FALSE(shows("Play"));
    EXPECT_FALSE(shows("TestingSpeed"));
    ASSERT_TRUE(downloaded());
    harness->step(2);
    EXPECT_FALSE(shows("Downloading"));
    EXPECT_TRUE(shows("TestingSpeed"));
    EXPECT_TRUE(shows("Play"));
    EXPECT_TRUE(shows("Speed: Incrementing"));
    ASSERT_EQ(main()->m_MasterTiles.size(), 2u);
    ASSERT_EQ(main()->m_MasterSegments.size(), 1u);
    // A freshly downloaded record counts as unchanged. The check at the end, that Play uploads
    // nothing, depends on this.
    for (const auto& t : main()->m_MasterTiles)
        EXPECT_FALSE(t->IsDirty()) << t->Name;
    EXPECT_FALSE(main()->m_MasterSegments[0]->IsDirty());
    EXPECT_EQ(main()->m_MasterSegments[0]->m_Tiles.size(), 3u);

    // A scene object kept past the editor asks nothing of it: its handle reads empty once the run starts.
    std::shared_ptr<RETileInstance> kept = main()->m_MasterSegments[0]->m_Tiles[0];
    ASSERT_TRUE(kept->Editor());
    server->clearFaults();
    // Drops the download's own requests from the count, so that the zero expected below speaks of
    // Play alone.
    server->resetHits();
    click("Play");
    harness->step(2);
    EXPECT_TRUE(REMain::IsInTestingMode);
    EXPECT_EQ(REMain::Instance, nullptr);
    EXPECT_FALSE(kept->Editor());
    bool ranAtOnce = false;
    kept->Queue([&ranAtOnce] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "with no editor a queued change runs at once";
    // Compares the whole text, so field order and spacing count too: a record must come back
    // exactly as the server sent it.
    EXPECT_EQ(ZXFile::ReadAllText("tempeditorfile_segments.json"),
              "{\"Version\":1,\"Level\":\"default\",\"Segments\":[" + SEGMENT_S1 + "]}");
    EXPECT_EQ(ZXFile::ReadAllText("tempeditorfile_tiles.json"),
              "{\"Version\":1,\"Tiles\":[" + TILE_A + "," + TILE_B + "]}");
    // Gives an unwanted upload some steps to show up before the requests are counted.
    harness->step(10);
    EXPECT_EQ(server->hits("/kz/api"), 0) << "nothing was changed, so nothing is uploaded";
}

TEST_F(EditorFixture, AFailedDownloadLeavesTheDownloadButtonAndSaysWhy) {
    testserver::Fault down;
    down.kind = testserver::Fault::Kind::Status;
    down.status = 503;
    server->setFault("/kz/api", down);
    ASSERT_TRUE(harness->boot("Editor"));
    // True here although the download fails: downloaded() tells that it has ended, and
    // m_DownloadSucceeded tells whether it worked.
    ASSERT_TRUE(downloaded());
    harness->step(2);
    EXPECT_TRUE(shows("Download"));
    EXPECT_TRUE(statusMentions("Download failed: the level server answered HTTP 503"));
    // Nothing may be created or uploaded before a download has succeeded.
    EXPECT_EQ(main()->CreateNewSegment("New"), nullptr);
    EXPECT_TRUE(main()->m_MasterSegments.empty());

    server->clearFaults();
    click("Download");
    ASSERT_TRUE(downloaded());
    harness->step(2);
    EXPECT_TRUE(shows("Play"));
    EXPECT_TRUE(main()->m_DownloadSucceeded);
}

TEST_F(EditorFixture, ASaveWhileTheServerIsDownKeepsTheRecordsChangedAndNamed) {
    struct Case {
        const char* name;
        testserver::Fault::Kind kind;
        bool stopServer;
    };
    // Four ways for a save to fail. The last sets no fault and stops the server instead.
    const Case cases[] = {{"503", testserver::Fault::Kind::Status, false},
                          {"reset", testserver::Fault::Kind::Reset, false},
                          {"malformed", testserver::Fault::Kind::Malformed, false},
                          {"stopped", testserver::Fault::Kind::None, true}};
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = main()->GetTileByName("A");
        ASSERT_TRUE(tile);
        // Alternates Run3, Run4, Run3, Run4 over the four rounds, so each round's text differs
        // from the one saved before it and a leftover text on the server can't pass for the new
        // one.
        tile->SetType(++round % 2 ? enCellType::Run3 : enCellType::Run4);
        tile->SetIsDirty(true);
        const std::string edited = tile->ConstructJSONString();
        // Read before the server is stopped: its replacement must listen where the editor already
        // sends its requests.
        const int port = server->port();
        if (c.stopServer) {
            server->stop();
        } else {
            testserver::Fault f;
            f.kind = c.kind;
            f.status = 503;
            server->setFault("/kz/api", f);
        }
        // The same message appears in each round, so the old lines must go for the check below to
        // prove anything about this save.
        main()->m_StatusLines.clear();
        main()->Save(REMain::TempFileName, true);
        ASSERT_TRUE(requestsDone());
        EXPECT_TRUE(tile->IsDirty());
        EXPECT_TRUE(statusMentions("Not saved: tile 'A'"));
        EXPECT_TRUE(REDataStore::Instance().FindUnsaved(true, "A"));

        if (c.stopServer) {
            // Copied before the assignment below destroys the old server.
            testserver::Config config = server->config();
            config.port = port;
            server = std::make_unique<testserver::TestServer>(config);
            ASSERT_TRUE(server->start());
        }
        server->clearFaults();
        // The tile isn't edited again, so this second save has to send the text that failed
        // before.
        main()->Save(REMain::TempFileName, true);
        ASSERT_TRUE(requestsDone());
        harness->step(1);
        EXPECT_FALSE(tile->IsDirty());
        EXPECT_EQ(serverText(true, "A"), edited);
        EXPECT_FALSE(REDataStore::Instance().FindUnsaved(true, "A"));
    }
}

TEST_F(EditorFixture, TwoSavesOfOneRecordEndWithTheNewerTextOnTheServer) {
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    auto tile = main()->GetTileByName("A");
    server->setFault("/kz/api", delay(500));
    tile->SetType(enCellType::Run3);
    main()->Save(REMain::TempFileName, true);
    // Lets the first upload leave while the delay is set. Clearing the fault sooner would leave no
    // slow request for the second save to overtake.
    harness->step(2);
    server->clearFaults();
    tile->SetType(enCellType::Run5);
    const std::string newer = tile->ConstructJSONString();
    main()->Save(REMain::TempFileName, true);
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    // Waits again in case the steps above sent a further upload.
    ASSERT_TRUE(requestsDone());
    EXPECT_EQ(serverText(true, "A"), newer);
    EXPECT_FALSE(tile->IsDirty());
}

TEST_F(EditorFixture, AnUploadDelayedPastPlayStaysNotSavedWithItsEdits) {
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    harness->step(2);
    auto tile = main()->GetTileByName("A");
    tile->SetType(enCellType::Run4);
    // Kept as text, since the next editor session is compared with it through its own tile object.
    const std::string edited = tile->ConstructJSONString();
    // Long enough that the upload is still waiting when the next editor session has downloaded, even on a
    // machine busy with other work.
    server->setFault("/kz/api", delay(8000));
    // Play uploads changed records itself; no Save is called here.
    click("Play");
    ASSERT_TRUE(REMain::IsInTestingMode);
    server->clearFaults(); // the upload already waits; the next download answers at once
    harness->step(20);
    // The flag is static and outlives the scene change, so it is reset by hand before the editor
    // is loaded again.
    REMain::IsInTestingMode = false;
    engine::SceneManager::loadScene("Editor");
    ASSERT_TRUE(downloaded());
    harness->step(2);
    ASSERT_TRUE(main());
    auto again = main()->GetTileByName("A");
    ASSERT_TRUE(again);
    // The upload is still waiting, so the server can't have supplied the edited text. It has to
    // come from what the editor kept of the unsaved record across the scenes.
    EXPECT_TRUE(again->IsDirty());
    EXPECT_EQ(again->ConstructJSONString(), edited);
    EXPECT_TRUE(statusMentions("tile 'A'"));
    // When the late answer comes, the record holds that very text and is saved.
    ASSERT_TRUE(requestsDone(20));
    harness->step(1);
    EXPECT_FALSE(again->IsDirty());
    EXPECT_EQ(serverText(true, "A"), edited);
}

TEST_F(EditorFixture, AWrongTokenIsRefusedAndNeverLogged) {
    // Must come before the boot, whose download already sends the token. The last argument
    // replaces a value that is already set.
    setenv("TIBBET_LEVEL_SERVER_TOKEN", "Wr0ng-t0ken-77", 1);
    engine::LogCapture log;
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    harness->step(3);
    EXPECT_TRUE(statusMentions("refused the access token"));
    EXPECT_TRUE(shows("Download"));
    // Looks for both the token that was sent and the one the tests' server is set up with.
    for (const auto& m : log.messages()) {
        EXPECT_EQ(m.text.find("Wr0ng-t0ken-77"), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find(TOKEN), std::string::npos) << m.text;
    }
    // The editor's own message list is a second place where the token could turn up.
    for (const auto& m : REMain::DebugLogs)
        EXPECT_EQ(m.Message.find("Wr0ng-t0ken-77"), std::string::npos) << m.Message;
}

// With no server set the editor's own store answers; the token set for a remote server goes nowhere.
TEST_F(EditorFixture, AServerThatIsNotConfiguredIsSentNothing) {
    unsetenv("TIBBET_LEVEL_SERVER_URL");
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    harness->step(2);
    EXPECT_TRUE(main()->m_DownloadSucceeded);
    EXPECT_FALSE(statusMentions("not configured"));
    // The test server is still running, so a request sent to it would be counted.
    EXPECT_EQ(server->hits("/kz/api"), 0);
}

TEST_F(EditorFixture, TheTestSpeedHoldsInTheRunAndItsLowestValueRamps) {
    for (float speed : {0.5f, 0.3f}) {
        SCOPED_TRACE(speed);
        // The first round leaves the flag set, and the second has to start in the editor.
        REMain::IsInTestingMode = false;
        ASSERT_TRUE(harness->boot("Editor"));
        ASSERT_TRUE(downloaded());
        harness->step(2);
        REMain::TestingSpeed = speed;
        harness->step(2);
        click("Play");
        ASSERT_TRUE(REMain::IsInTestingMode);
        harness->step(240);
        ASSERT_TRUE(GamePlayer::m_GamePlayer) << "the game scene runs the editor's levels";
        EXPECT_FLOAT_EQ(REMain::TestingSpeed, speed);
        // 0.5 takes the first branch and must stay fixed; 0.3 is the same float as the literal,
        // fails the comparison and must ramp.
        if (speed > 0.3f) {
            EXPECT_FALSE(REMain::IsIncrementingSpeed);
            EXPECT_FLOAT_EQ(TempData::PlayerRunSpeed, speed);
        } else {
            EXPECT_TRUE(REMain::IsIncrementingSpeed);
            const float before = TempData::PlayerRunSpeed;
            harness->step(600);
            EXPECT_GT(TempData::PlayerRunSpeed, before) << "the normal speed ramp runs";
        }
    }
}

TEST_F(EditorFixture, ARecordEditedWhileItsUploadWaitsStaysNotSavedWhenTheServerConfirms) {
    ASSERT_TRUE(harness->boot("Editor"));
    ASSERT_TRUE(downloaded());
    harness->step(2);
    auto tile = main()->GetTileByName("A");
    ASSERT_TRUE(tile);
    ASSERT_EQ(main()->m_MasterSegments.size(), 1u);
    // A reference into the editor's list, valid while this session lasts; the test doesn't press
    // Play.
    RESegmentInstance& segment = *main()->m_MasterSegments[0];
    tile->SetType(enCellType::Run4);
    segment.SetMaxSpawn(7);
    // Both texts are taken before the second round of edits, as these are what the waiting uploads
    // carry.
    const std::string uploadedTile = tile->ConstructJSONString();
    const std::string uploadedSegment = segment.ConstructJSONString();
    server->setFault("/kz/api", delay(400));
    main()->Save(REMain::TempFileName, true);
    harness->step(2);
    server->clearFaults();
    // Edited after the upload left, not saved again: the confirmed text is no longer the record's.
    tile->SetType(enCellType::Run5);
    segment.SetMaxSpawn(9);
    ASSERT_TRUE(requestsDone());
    harness->step(2);
    EXPECT_EQ(serverText(true, "A"), uploadedTile);
    EXPECT_EQ(serverText(false, "S1"), uploadedSegment);
    // The server confirmed Run4 but the tile now holds Run5. A confirmation clears the changed
    // mark only if its text is still the record's, otherwise the later edit would be lost
    // unnoticed.
    EXPECT_TRUE(tile->IsDirty());
    EXPECT_TRUE(segment.IsDirty());

    // Two saves in a row: the first one's confirmation leaves the second text waiting, not saved.
    server->setFault("/kz/api", delay(400));
    main()->Save(REMain::TempFileName, true);
    harness->step(2);
    tile->SetType(enCellType::Run3);
    const std::string newest = tile->ConstructJSONString();
    main()->Save(REMain::TempFileName, true);
    // Waits until the first of the two uploads, with Run5, has replaced the Run4 text. The delay
    // stays set, so the second one takes its own 400 ms; the sleep below must stay well under
    // that.
    ASSERT_TRUE(stepUntilReal([&] { return serverText(true, "A") != uploadedTile; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the first reply reaches the editor
    harness->step(3);
    // Guards the checks that follow: had the second text arrived already, they would say nothing
    // about the time between the two confirmations.
    ASSERT_NE(serverText(true, "A"), newest); // the second upload is still delayed
    // Points at the store's own entry, so it is read before the wait below, after which the entry
    // is gone.
    const REDataStore::Unsaved* waiting = REDataStore::Instance().FindUnsaved(true, "A");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->text, newest);
    EXPECT_TRUE(tile->IsDirty());
    server->clearFaults();
    ASSERT_TRUE(requestsDone());
    harness->step(1);
    EXPECT_EQ(serverText(true, "A"), newest);
    EXPECT_FALSE(tile->IsDirty());
    EXPECT_FALSE(REDataStore::Instance().FindUnsaved(true, "A"));
}
