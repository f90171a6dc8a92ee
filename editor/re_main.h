// REMain: the level editor's scene controller (the one component of the scene "Editor"). It owns the
// editor's level data (every segment and tile known, and the workspace of those being edited), the
// selection, the queue of changes asked for while the GUI is drawn, the per-frame update, the two level
// files, the level server's replies, the log capture, and the live-device tester that downloads the
// server's levels and starts a test run on them.
//
// The test-run switches it sets for the game scene are its own statics by name (REMain::IsInTestingMode),
// shared with the game through TestRunSwitches.
//
// Tester states: Downloading (a download in flight) -> Download button (no record yet; a failed download
// lands here too) -> Speed and Play (after the first record). Records are saved when the server confirms
// the upload of the very text they hold; a record the server has not confirmed stays changed, and the
// tester names it with why.
#pragma once

#include "editor/re_base_instance.h"
#include "editor/re_data_store.h"
#include "editor/re_log.h"
#include "editor/re_segment_instance.h"
#include "editor/re_tile_data.h"
#include "editor/re_tile_instance.h"
#include "foundation/test_run_switches.h"

#include "track/camera/smooth_follow.h"

#include "engine/core/clock.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class REMain : public engine::GuiBehaviour, public TestRunSwitches {
public:
    static constexpr const char* TYPE_NAME = "REMain";
    static constexpr const char* TempFileName = "tempeditorfile";
    static constexpr const char* LevelDataFileName = "Assets/Resources/JSON/LevelData/ServerData";
    static constexpr float WorkspaceSpacing = 79.98f; // two tile lengths
    static constexpr size_t MaxStatusLines = 8;

    static inline REMain* Instance = nullptr;

    std::vector<std::shared_ptr<RESegmentInstance>> m_MasterSegments;
    std::vector<std::shared_ptr<RETileData>> m_MasterTiles;
    std::vector<std::shared_ptr<RESegmentInstance>> m_WorkspaceSegments;
    std::vector<std::shared_ptr<RETileInstance>> m_WorkspaceTiles;
    engine::Vec2 m_WorkspaceHierarchyScrollVector{0, 0};
    std::vector<std::shared_ptr<REBaseInstance>> m_SelectedHierarchyObjects;
    // Changes asked for during the GUI pass; run at the start of the next update, last queued first.
    std::vector<std::function<void()>> PendingGUIOperations;
    bool RequiresRefresh = false;
    bool m_PolyWarning = false;
    engine::Vec2 m_ScreenSize{0, 0};
    bool m_HasEverDownloaded = false;
    engine::DateTime m_LastUpdateTime;
    // Captured log messages, oldest first, at most RESettings::MaxDebugLogs; kept across scene loads.
    static inline std::deque<RELog> DebugLogs;
    std::weak_ptr<REBaseInstance> m_ScheduledSelectableObj;
    bool HasInteractedWithGUILastFrame = false;

    // A download of this editor session succeeded: only then do saves upload and creations go ahead, so a
    // create after a failed download never overwrites other people's records on the server.
    bool m_DownloadSucceeded = false;
    // What went wrong lately, shown on screen as well as logged (oldest first).
    std::deque<std::string> m_StatusLines;

    // --- Scene entry points -----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;
    // After the camera renders: the guide lines of the selected objects.
    void OnPostRender();

    // --- Level data -------------------------------------------------------------------------------------
    void Load();
    void Load(const std::string& filename);
    void Save(const std::string& filename) { Save(filename, true); }
    void Save(const std::string& filename, bool saveOnline);
    static void SaveForStandaloneBuild();
    void StartTest();
    const std::vector<std::shared_ptr<RESegmentInstance>>& GetMasterSegmentList() const {
        return m_MasterSegments;
    }
    const std::vector<std::shared_ptr<RETileData>>& GetMasterTileList() const { return m_MasterTiles; }
    std::shared_ptr<RETileData> GetTileByName(const std::string& name) const;
    // Creation refuses an empty name and waits for a successful download (none, with a status line, and
    // the reason in *why for the dialog that asked).
    std::shared_ptr<RESegmentInstance> CreateNewSegment(const std::string& name, std::string* why = nullptr);
    std::shared_ptr<RESegmentInstance> CreateNewSegment();
    void CreateNewSegmentInWorkspace(const std::string& name, std::string* why = nullptr);
    std::shared_ptr<RETileInstance> CreateNewTile(const std::string& name, std::string* why = nullptr);
    std::shared_ptr<RETileInstance> CreateNewTile();
    void CreateNewTileInWorkspace(const std::string& name, std::string* why = nullptr);
    void CreateNewTileInSegment(const std::shared_ptr<RESegmentInstance>& segment, const std::string& name,
                                std::string* why = nullptr);
    void AddToWorkspace(const std::shared_ptr<RESegmentInstance>& segment);
    void AddToWorkspace(const std::shared_ptr<RETileInstance>& tile);
    void AddToWorkspace(const std::shared_ptr<RETileData>& record);
    void AddToSegment(const std::shared_ptr<RETileData>& record);
    void AddNewTileWithDataToSegment(const std::shared_ptr<RETileData>& record,
                                     const std::shared_ptr<RESegmentInstance>& segment);
    void RemoveFromWorkspace(const std::shared_ptr<RESegmentInstance>& segment);
    void RemoveFromWorkspace(const std::shared_ptr<RETileInstance>& tile);
    void DeleteSegment(const std::shared_ptr<RESegmentInstance>& segment);
    void DeleteTile(const std::shared_ptr<RETileData>& record);
    void OverwriteTileData(const std::shared_ptr<RETileData>&, const std::shared_ptr<RETileData>&) {}
    void ParseTile(engine::JsonNode node);
    void ParseSegment(engine::JsonNode node) { ParseSegment("", node); }
    void ParseSegment(const std::string& name, engine::JsonNode node);

    // --- Selection --------------------------------------------------------------------------------------
    void SetSelectedHeirarchyObject(const std::shared_ptr<REBaseInstance>& obj);
    bool IsObjectSelected(const std::shared_ptr<REBaseInstance>& obj) const;
    void UnselectObjectIfSelected(const std::shared_ptr<REBaseInstance>& obj);
    void UnselectAllObjects();
    // Unselects root and whatever stands under it (before it leaves the scene or the lists).
    void UnselectObjectAndChildren(const REBaseInstance* root);
    bool IsInMasterList(const std::shared_ptr<RESegmentInstance>& segment) const;
    bool IsInMasterList(const std::shared_ptr<RETileData>& record) const;
    // The segments of the master list that use the tile record, as "'S1', 'S2'" (empty: none).
    std::string SegmentsUsingTile(const std::shared_ptr<RETileData>& record) const;
    void ScheduleSelectHeirarchyObject(std::weak_ptr<REBaseInstance> obj) {
        m_ScheduledSelectableObj = std::move(obj);
    }

    // --- Level-server handlers --------------------------------------------------------------------------
    void OnTileLoad(const std::string& name, const std::string& tileData);
    void OnSegmentLoad(const std::string& name, const std::string& segmentData);
    void OnRenameSuccess(const std::string& src, const std::string& dest, bool isTile);
    void OnDeleteResponse(const std::string& name, bool isTile);

    // --- Log capture ------------------------------------------------------------------------------------
    static void InitDebugLogging();
    // Moves what the log hook queued (from any thread) into DebugLogs; the main thread only.
    static void DrainDebugLogs();

    // --- Camera, keys and panels --------------------------------------------------------------------------
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<csSmoothFollow> m_SmoothFollowCamera;
    engine::Ref<engine::GameObject> m_CameraTarget;
    engine::Vec3 m_CameraTargetPosition{0, 0, 0};
    engine::Vec3 m_CameraTargetTargetPosition{0, 0, 0};
    float m_CameraZoom = 1;
    float m_CameraHeight = 1;
    void InitCameraSettings();
    void UpdateCamera(float dt);
    void UpdateGrid(float dt);
    void SetCameraTarget(engine::Vec3 position);
    // Each true while the pointer is over the panel's column.
    bool DrawToolbox();
    bool DrawHierarchy();
    void DrawPolyCountWarning();
    void DrawInspectorWindow(const std::shared_ptr<REBaseInstance>& object);
    // The desktop editing panels and the editor windows, once a download has succeeded.
    void DrawEditingPanels();

    // A warning line in the log and on screen.
    void Warn(const std::string& text);
    // Back to launch: the switches, the captured logs and the editor's class-wide values.
    static void ResetStatics();
    // Registers ResetStatics with the static-state registry (the composition root calls it).
    static void registerStatics();

private:
    void OnUploadFinished(const REDataStore::UploadResult& result);
    void OnDownloadFinished(bool ok, int records, const std::string& why);
    bool CanUpload(const char* what, std::string* why = nullptr);
    void Refuse(const std::string& reason, std::string* why);
    void DrawTester();
    std::string SpeedLabel();

    std::vector<engine::ScopedConnection> m_Connections;
    int m_PostRenderHook = 0;
    bool m_QuitWarned = false;
    std::string m_SpeedText;
    std::string m_PlayText;
    float m_SpeedShown = -1;
    engine::DateTime m_PlayTimeShown;
};
