// REMain: the level editor's scene controller (the one component of the scene "Editor"). It owns the
// editor's level data (every segment and tile known, and the workspace of those being edited), the
// selection, the queue of changes asked for while the GUI is drawn, the per-frame update, the two level
// files, the level server's replies, the log capture, and the live-device tester that downloads the
// server's levels and starts a test run on them.
//
// Its windows and scene objects reach it through the handle it gives them (REEditorContext) when it makes,
// opens or places them; Instance is for the scene-level callers outside the editor, filled from Start
// until the scene goes or a test run begins.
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
#include "editor/re_editor_context.h"
#include "editor/re_local_level_store.h"
#include "editor/re_log.h"
#include "editor/re_segment_instance.h"
#include "editor/re_tile_data.h"
#include "editor/re_tile_instance.h"
#include "foundation/test_run_switches.h"

#include "track/camera/smooth_follow.h"

#include "engine/core/clock.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/core/slot.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class REMain : public engine::GuiBehaviour,
               public TestRunSwitches,
               public REEditorContext,
               public RELevelStoreReports {
public:
    static constexpr const char* TYPE_NAME = "REMain";
    static constexpr const char* TempFileName = "tempeditorfile";
    static constexpr const char* LevelDataFileName = "Assets/Resources/JSON/LevelData/ServerData";
    static constexpr float WorkspaceSpacing = 79.98f; // two tile lengths
    static constexpr size_t MaxStatusLines = 8;

    static inline engine::SlotRef<REMain> Instance;

    // What the editor gives its windows and scene objects: empty once its scene goes.
    REEditorHandle EditorHandle() const { return m_Self; }
    void QueueGUIOperation(std::function<void()> op) override {
        PendingGUIOperations.push_back(std::move(op));
    }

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
    const std::deque<RELog>& GetDebugLogs() const override { return DebugLogs; }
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
    const std::vector<std::shared_ptr<RESegmentInstance>>& GetMasterSegmentList() const override {
        return m_MasterSegments;
    }
    const std::vector<std::shared_ptr<RETileData>>& GetMasterTileList() const override {
        return m_MasterTiles;
    }
    std::shared_ptr<RETileData> GetTileByName(const std::string& name) const;
    // Creation refuses an empty name and waits for a successful download (none, with a status line, and
    // the reason in *why for the dialog that asked).
    std::shared_ptr<RESegmentInstance> CreateNewSegment(const std::string& name, std::string* why = nullptr);
    std::shared_ptr<RESegmentInstance> CreateNewSegment();
    void CreateNewSegmentInWorkspace(const std::string& name, std::string* why = nullptr) override;
    std::shared_ptr<RETileInstance> CreateNewTile(const std::string& name, std::string* why = nullptr);
    std::shared_ptr<RETileInstance> CreateNewTile();
    void CreateNewTileInWorkspace(const std::string& name, std::string* why = nullptr) override;
    void CreateNewTileInSegment(const std::shared_ptr<RESegmentInstance>& segment, const std::string& name,
                                std::string* why = nullptr) override;
    void AddToWorkspace(const std::shared_ptr<RESegmentInstance>& segment) override;
    void AddToWorkspace(const std::shared_ptr<RETileInstance>& tile);
    void AddToWorkspace(const std::shared_ptr<RETileData>& record) override;
    void AddToSegment(const std::shared_ptr<RETileData>& record) override;
    void AddNewTileWithDataToSegment(const std::shared_ptr<RETileData>& record,
                                     const std::shared_ptr<RESegmentInstance>& segment);
    void RemoveFromWorkspace(const std::shared_ptr<RESegmentInstance>& segment) override;
    void RemoveFromWorkspace(const std::shared_ptr<RETileInstance>& tile) override;
    void DeleteSegment(const std::shared_ptr<RESegmentInstance>& segment);
    void DeleteTile(const std::shared_ptr<RETileData>& record);
    void OverwriteTileData(const std::shared_ptr<RETileData>&, const std::shared_ptr<RETileData>&) {}
    void ParseTile(engine::JsonNode node);
    void ParseSegment(engine::JsonNode node) { ParseSegment("", node); }
    void ParseSegment(const std::string& name, engine::JsonNode node);

    // --- Selection --------------------------------------------------------------------------------------
    void SetSelectedHeirarchyObject(const std::shared_ptr<REBaseInstance>& obj) override;
    bool IsObjectSelected(const std::shared_ptr<REBaseInstance>& obj) const override;
    void UnselectObjectIfSelected(const std::shared_ptr<REBaseInstance>& obj) override;
    void UnselectAllObjects();
    void UnselectObjectAndChildren(const REBaseInstance* root) override;
    bool IsInMasterList(const std::shared_ptr<RESegmentInstance>& segment) const override;
    bool IsInMasterList(const std::shared_ptr<RETileData>& record) const;
    std::string SegmentsUsingTile(const std::shared_ptr<RETileData>& record) const override;
    void ScheduleSelectHeirarchyObject(std::weak_ptr<REBaseInstance> obj) {
        m_ScheduledSelectableObj = std::move(obj);
    }

    // --- Windows ----------------------------------------------------------------------------------------
    void OpenRenameDialog(const std::string& originalName, bool isTile) override;
    void OpenCreateTileDialog(std::weak_ptr<RESegmentInstance> segmentToAddTo) override;
    void OpenTileExplorer() override;
    void OpenLogWindow();

    // --- Level-server handlers --------------------------------------------------------------------------
    void OnTileLoad(const std::string& name, const std::string& tileData);
    void OnSegmentLoad(const std::string& name, const std::string& segmentData);
    void OnRenameSuccess(const std::string& src, const std::string& dest, bool isTile);
    void OnDeleteResponse(const std::string& name, bool isTile);

    // --- Log capture ------------------------------------------------------------------------------------
    static void InitDebugLogging();
    // Moves what the log hook queued (from any thread) into DebugLogs; the main thread only. True when an
    // error or an exception came.
    static bool DrainDebugLogs();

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
    void Warn(const std::string& text) override;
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

    // The handle the editor gives out: it owns nothing, and resetting it empties every handle given out.
    std::shared_ptr<REEditorContext> m_Self{this, [](REEditorContext*) {}};
    std::optional<engine::SlotInstall<REMain>> m_InstanceInstall;
    std::optional<engine::SlotInstall<RELevelStoreReports>> m_StoreReportsInstall;
    std::vector<engine::ScopedConnection> m_Connections;
    int m_PostRenderHook = 0;
    bool m_QuitWarned = false;
    std::string m_SpeedText;
    std::string m_PlayText;
    float m_SpeedShown = -1;
    engine::DateTime m_PlayTimeShown;
};
