/*
 * Runs the editor's main controller, which holds the master lists of tiles and segments, the
 * workspace shown in the scene and the selection, and moves records between JSON files, the level
 * server and the screen. Awake connects the reply handlers before Start calls Load, so replies
 * find a listener. Records from file and server both enter through ParseTile and ParseSegment,
 * tiles first, because segments look their tiles up in the master list. Buttons queue work in
 * PendingGUIOperations and Update runs it early in a frame. Save writes the files and uploads
 * changed records, which stay changed until OnUploadFinished matches the confirmed text.
 */
#include "editor/re_main.h"

#include "editor/base_window.h"
#include "editor/re_coin_instances.h"
#include "editor/re_dialogs.h"
#include "editor/re_explorer_windows.h"
#include "editor/re_model_tools.h"
#include "editor/re_obstacle_instance.h"
#include "editor/re_powerup_instance.h"
#include "editor/re_segment_record.h"
#include "editor/re_server_settings.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"
#include "foundation/zx_debug.h"
#include "foundation/zx_file.h"
#include "track/level/segment_manager.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// The log hook may be called from any thread: it only queues, under this lock.
struct LogQueue {
    // Guards pending and redactor, which the hook uses on whatever thread logs. Code holding it
    // must not log, since the hook would then try to lock the same mutex again on the same thread.
    std::mutex mutex;
    std::vector<RELog> pending;
    // The handle from engine::Log::addHook; 0 means no hook is installed.
    int hook = 0;
    // The level-server settings as last read by InitDebugLogging; each captured message goes
    // through its redact before it is queued, so the log window never receives the raw text.
    RELevelServerSettings redactor;
};
// A function-local static is built on first use, and C++ makes that construction thread-safe, so
// the first message may come from any thread.
LogQueue& logQueue() {
    static LogQueue q;
    return q;
}

// These two overloads let the one generic lambda in Save read the name of either record type, as
// the two classes spell the field differently.
const std::string& recordName(const RESegmentInstance& s) {
    return s.m_Name;
}
const std::string& recordName(const RETileData& t) {
    return t.Name;
}

// For the shared_ptr lists used here, == compares the object pointed to, not its fields: two
// records with the same name still count as different items.
template <typename List, typename T> bool contains(const List& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// --- Scene entry points ---------------------------------------------------------------------------------

void REMain::Awake() {
    // Each handler captures this, so the connections are kept in m_Connections and must be cleared
    // before the controller goes away. OnDestroy does that, and StartTest does it earlier to stop
    // listening while a test runs.
    REDataStore& store = REDataStore::Instance();
    m_Connections.emplace_back(
        store.OnTileLoad.connect([this](const std::string& n, const std::string& d) { OnTileLoad(n, d); }));
    m_Connections.emplace_back(store.OnSegmentLoad.connect(
        [this](const std::string& n, const std::string& d) { OnSegmentLoad(n, d); }));
    m_Connections.emplace_back(store.OnRenameSuccess.connect(
        [this](const std::string& s, const std::string& d, bool t) { OnRenameSuccess(s, d, t); }));
    m_Connections.emplace_back(
        store.OnDeleteResponse.connect([this](const std::string& n, bool t) { OnDeleteResponse(n, t); }));
    m_Connections.emplace_back(
        store.OnUploadFinished.connect([this](const REDataStore::UploadResult& r) { OnUploadFinished(r); }));
    m_Connections.emplace_back(store.OnDownloadFinished.connect(
        [this](bool ok, int records, const std::string& why) { OnDownloadFinished(ok, records, why); }));
    m_Connections.emplace_back(store.OnRequestFailed.connect(
        [this](const std::string& what, const std::string& why) { Warn(what + " refused: " + why); }));
    // The editor's keys are its own: no swipes or taps made up from the arrows and the mouse.
    engine::Input::state().setDesktopEmulation(false);
    RESettings::InstallFonts();
}

// The controller is installed as the current instance before anything is loaded or captured. Load
// is skipped in testing mode. Log capture starts after Load, so on a first start the messages
// logged by Load itself do not reach the log window.
void REMain::Start() {
    m_InstanceInstall.emplace(this);
    m_StoreReportsInstall.emplace(this);
    InitCameraSettings();
    // The guides of the selection are drawn after the main camera has drawn the scene.
    if (engine::Renderer* r = engine::Renderer::current())
        m_PostRenderHook = r->addPostRenderHook([this](const engine::CameraView&, const void* camera) {
            if (camera == engine::Camera::main()) OnPostRender();
        });
    // Uploads the server never confirmed (a test run left before they came back, or they failed): the
    // download below keeps their texts, and they show as not saved.
    for (const std::string& line : REDataStore::Instance().DescribeUnsaved())
        Warn("Not saved: " + line);
    if (!IsInTestingMode) Load();
    InitDebugLogging();
    RunEdit::BaseWindow::ReportRefreshRequired();
}

void REMain::OnDestroy() {
    // Read before the install is reset, because afterwards the slot no longer points here. After
    // StartTest it is already false, so the windows, which StartTest has destroyed, are not
    // destroyed a second time.
    const bool current = Instance.get() == this;
    m_InstanceInstall.reset();
    m_StoreReportsInstall.reset();
    if (current) {
        // Leaving the editor other than by a test run (which discards them first), as at quitting: the
        // windows hold scene objects of this scene, and must go before the engine's own tables do.
        RunEdit::BaseWindow::DestroyAllWindows();
    }
    // The hook's lambda holds this, so it must be removed while the renderer still exists. A
    // handle of 0 means Start found no renderer and added nothing.
    if (m_PostRenderHook)
        if (engine::Renderer* r = engine::Renderer::current()) r->removePostRenderHook(m_PostRenderHook);
    m_PostRenderHook = 0;
    m_Connections.clear();
    m_Self.reset();
}

void REMain::OnPostRender() {
    if (IsInTestingMode) return;
    for (const auto& o : m_SelectedHierarchyObjects)
        o->_OnPostRender();
}

// The numbered steps depend on their order: queued operations change the lists first, then clicks
// settle the selection, then the workspace is laid out, so a change made by an operation is placed
// and measured in the same frame.
void REMain::Update() {
    if (IsInTestingMode) return;
    // Captured messages are drained on every frame outside testing mode, but the log window opens
    // by itself only when an error or exception is among them.
    if (DrainDebugLogs()) OpenLogWindow();
    const float dt = engine::Time::deltaTime();

    // 1. Queued operations, last queued first; what they queue waits for the next frame.
    const size_t queued = PendingGUIOperations.size();
    // With three queued, indices 2, 1 and 0 run in that order. If one of them queues another, it
    // lands at index 3, and erasing the first three leaves it at index 0 for the next frame.
    for (size_t i = queued; i-- > 0;) {
        // Moved out before the call, since an operation that queues another can make the vector
        // reallocate and would otherwise destroy the function while it is running.
        std::function<void()> op = std::move(PendingGUIOperations[i]);
        if (op) op();
    }
    PendingGUIOperations.erase(PendingGUIOperations.begin(),
                               PendingGUIOperations.begin() + static_cast<long>(queued));

    // 2. The orbit camera.
    UpdateCamera(dt);

    // A click on a model selects its object at once (its selector does), unless it was on a panel.
    if (engine::Input::getMouseButtonDown(engine::MouseButton::Left) && !engine::Gui::pointerOverPanel() &&
        !HasInteractedWithGUILastFrame)
        REModelTools::ClickSelect(engine::Input::mousePosition());

    // 3. A clicked scene part selects its object unless the click was on a panel.
    if (!HasInteractedWithGUILastFrame)
        if (auto o = m_ScheduledSelectableObj.lock()) SetSelectedHeirarchyObject(o);
    // Dropped even when the click was not used, so a click that a panel took cannot select the
    // scene object on a later frame.
    m_ScheduledSelectableObj.reset();
    HasInteractedWithGUILastFrame = false;

    // 4. The workspace laid out again.
    if (RequiresRefresh) {
        // Segments take the first slots along x and tiles the ones after them: with two segments
        // and one tile, the segments stand at 0 and 1 times WorkspaceSpacing and the tile at 2
        // times. Removing an item therefore closes the gap at the next refresh.
        for (size_t i = 0; i < m_WorkspaceSegments.size(); ++i) {
            m_WorkspaceSegments[i]->_Refresh();
            m_WorkspaceSegments[i]->_SetPosition(
                engine::Vec3(static_cast<float>(i) * WorkspaceSpacing, 0, 0));
        }
        for (size_t j = 0; j < m_WorkspaceTiles.size(); ++j) {
            m_WorkspaceTiles[j]->_Refresh();
            m_WorkspaceTiles[j]->_SetPosition(
                engine::Vec3(static_cast<float>(m_WorkspaceSegments.size() + j) * WorkspaceSpacing, 0, 0));
        }
        RequiresRefresh = false;
    }

    // 5. Poly counts of the workspace segments; a changed count marks the segment changed.
    for (const auto& s : m_WorkspaceSegments)
        s->SetMaxPolyCount(s->GetMaxPolys(RESettings::NumTilesToCheckForLimits));

    // 6. Keyboard editing of the selection.
    if (!m_SelectedHierarchyObjects.empty()) {
        // A copy is walked, so that an object's _Update may change the selection without
        // invalidating this loop.
        auto selected = m_SelectedHierarchyObjects;
        for (const auto& o : selected)
            o->_Update(dt);
    }

    // 7. Grid and test-speed keys.
    UpdateGrid(dt);

    // 8. Screen size.
    engine::Vec2 size(static_cast<float>(engine::App::screenWidth()),
                      static_cast<float>(engine::App::screenHeight()));
    if (size.x != m_ScreenSize.x || size.y != m_ScreenSize.y) {
        m_ScreenSize = size;
        RunEdit::BaseWindow::ReportResolutionChange();
        for (const auto& o : m_SelectedHierarchyObjects)
            o->_OnScreenSizeChanged();
    }

    // 9. Escape quits, but never out of a field being edited, and not at once over unsaved work.
    if (engine::Input::getKeyDown(engine::Key::Escape) && !engine::Gui::editingText()) {
        // Work counts as unsaved if a request is running, the store holds an unconfirmed upload,
        // or a master record is marked changed. In that case the first Escape only warns and the
        // next one quits.
        bool unsaved = REDataStore::RequestsInProgress > 0 || REDataStore::Instance().HasUnsaved();
        for (const auto& t : m_MasterTiles)
            unsaved |= t->IsDirty();
        for (const auto& s : m_MasterSegments)
            unsaved |= s->IsDirty();
        if (unsaved && !m_QuitWarned) {
            m_QuitWarned = true;
            Warn("There are records not saved or requests in flight: press Escape again to quit");
        } else {
            engine::App::quit();
        }
    }
}

// --- Level data -----------------------------------------------------------------------------------------

void REMain::Load() {
    // Starts the download from the level server, then also reads the local level files if both
    // exist.
    ZXDebug::Log("Load");
    REDataStore::Instance().Load();
    Load(LevelDataFileName);
}

void REMain::Load(const std::string& filename) {
    const std::string tiles = filename + "_tiles.json";
    const std::string segments = filename + "_segments.json";
    // Both files are needed, because segments refer to tiles held in the other one. Both are also
    // parsed before any record is added, so one broken file leaves the master lists untouched.
    if (!ZXFile::Exists(tiles) || !ZXFile::Exists(segments)) {
        ZXDebug::Log("Tile/Segment file doesn't exist");
        return;
    }
    auto tileDoc = engine::JsonDocument::parse(ZXFile::ReadAllText(tiles));
    auto segDoc = engine::JsonDocument::parse(ZXFile::ReadAllText(segments));
    if (!tileDoc.ok() || !segDoc.ok()) {
        Warn("Error Loading [" + filename + "]: " + (tileDoc.ok() ? segDoc.error() : tileDoc.error()));
        return;
    }
    // Tiles must go in before segments: ParseSegment hands m_MasterTiles to the record parser,
    // which takes the segment's tiles from that list.
    for (engine::JsonNode t : tileDoc.root()["Tiles"])
        ParseTile(t);
    for (engine::JsonNode s : segDoc.root()["Segments"])
        ParseSegment(s);
}

// The files receive every master record, changed or not, while the server is sent only the changed
// ones. Without a successful download the files are still written, and only the upload is refused.
void REMain::Save(const std::string& filename, bool saveOnline) {
    ZXDebug::Log("Save");
    // CanUpload warns the user when it refuses, so it is asked only when an upload is wanted; a
    // purely local save gives no warning.
    const bool upload = saveOnline && CanUpload("saved");
    REDataStore& store = REDataStore::Instance();
    // A record stays changed until the server confirms the very text sent (OnUploadFinished).
    auto file = [&](std::string head, const auto& records, bool isTile) {
        for (size_t i = 0; i < records.size(); ++i) {
            const auto& r = *records[i];
            std::string text = r.ConstructJSONString();
            // The text uploaded is the same string that goes into the file. OnUploadFinished later
            // compares it with a freshly built one, so ConstructJSONString must give the same text
            // for an unchanged record.
            if (upload && r.IsDirty()) store.Add(recordName(r), text, isTile);
            if (i) head += ',';
            head += text;
        }
        return head + "]}";
    };
    // The file name endings and the "Segments" and "Tiles" keys must agree with those Load reads,
    // or the saved files come back as missing or empty.
    ZXFile::WriteAllText(
        filename + "_segments.json",
        file("{\"Version\":1,\"Level\":\"default\",\"Segments\":[", m_MasterSegments, false));
    ZXFile::WriteAllText(filename + "_tiles.json", file("{\"Version\":1,\"Tiles\":[", m_MasterTiles, true));
}

void REMain::SaveForStandaloneBuild() {
    // Writes only the local level files and uploads nothing; without a current controller it does
    // nothing.
    if (Instance) Instance->Save(LevelDataFileName, false);
}

// The single gate for sending records: it opens once a download has succeeded. The reason for a
// refusal goes to the status lines and, when the caller passes a string, into why as well, so a
// dialog can show it.
bool REMain::CanUpload(const char* what, std::string* why) {
    if (m_DownloadSucceeded) return true;
    Refuse(std::string("Records not ") + what +
               " to the level server: they stay changed until a download from it succeeds",
           why);
    return false;
}

void REMain::Refuse(const std::string& reason, std::string* why) {
    Warn(reason);
    if (why) *why = reason;
}

// The order matters: Save runs while the lists and store are in use, the testing flag then makes
// Update and OnPostRender return at once, and the windows go while this controller is still the
// installed instance. Only after that are the installs released and the game scene loaded.
void REMain::StartTest() {
    YBSegmentManager::EditorReset();
    // Replies that come while the game runs are kept by the client; this controller hears no more.
    m_Connections.clear();
    Save(TempFileName, true);
    IsInTestingMode = true;
    RunEdit::BaseWindow::DestroyAllWindows();
    m_InstanceInstall.reset();
    m_StoreReportsInstall.reset();
    m_Self.reset();
    engine::SceneManager::loadScene("main");
}

// An exact, case-sensitive match that returns the first hit, or null when no tile has the name.
std::shared_ptr<RETileData> REMain::GetTileByName(const std::string& name) const {
    for (const auto& t : m_MasterTiles)
        if (t->Name == name) return t;
    return nullptr;
}

std::shared_ptr<RESegmentInstance> REMain::CreateNewSegment(const std::string& name, std::string* why) {
    // The comma expression reports the refusal first and then returns null, so callers test only
    // the pointer.
    if (name.empty()) return Refuse("A segment needs a name", why), nullptr;
    if (!CanUpload("created", why)) return nullptr;
    auto seg = std::make_shared<RESegmentInstance>(EditorHandle());
    m_MasterSegments.push_back(seg);
    seg->SetName(name);
    // Saves the whole set, not just the new segment: every record still marked changed is sent
    // along with it.
    Save(TempFileName, true);
    return seg;
}

std::shared_ptr<RESegmentInstance> REMain::CreateNewSegment() {
    // The count is taken before the new segment is added, so with three segments present the next
    // one is "New Segment 3".
    return CreateNewSegment("New Segment " + std::to_string(m_MasterSegments.size()));
}

void REMain::CreateNewSegmentInWorkspace(const std::string& name, std::string* why) {
    if (auto s = CreateNewSegment(name, why)) AddToWorkspace(s);
}

// The record joins the master list, but the returned instance is in no list yet: the caller must
// put it in the workspace or a segment, or it is gone when the pointer is dropped.
std::shared_ptr<RETileInstance> REMain::CreateNewTile(const std::string& name, std::string* why) {
    if (name.empty()) return Refuse("A tile needs a name", why), nullptr;
    if (!CanUpload("created", why)) return nullptr;
    auto record = std::make_shared<RETileData>();
    m_MasterTiles.push_back(record);
    record->Name = name;
    Save(TempFileName, true);
    return std::make_shared<RETileInstance>(record, EditorHandle());
}

std::shared_ptr<RETileInstance> REMain::CreateNewTile() {
    return CreateNewTile("New Tile " + std::to_string(m_MasterTiles.size()));
}

void REMain::CreateNewTileInWorkspace(const std::string& name, std::string* why) {
    if (auto t = CreateNewTile(name, why)) AddToWorkspace(t);
}

void REMain::CreateNewTileInSegment(const std::shared_ptr<RESegmentInstance>& segment,
                                    const std::string& name, std::string* why) {
    if (!segment) return;
    if (auto t = CreateNewTile(name, why)) {
        segment->AddTileToSegment(t);
        segment->_Expanded = true;
    }
}

// Adding a segment that is already shown is harmless: it is logged, the selection stays as it was
// and only a new layout is asked for.
void REMain::AddToWorkspace(const std::shared_ptr<RESegmentInstance>& segment) {
    if (!segment || !IsInMasterList(segment)) return; // deleted meanwhile
    if (contains(m_WorkspaceSegments, segment)) {
        ZXDebug::Log("Workspace already contains this segment: " + segment->m_Name);
    } else {
        m_WorkspaceSegments.push_back(segment);
        segment->SetEditor(EditorHandle());
        // The segment has already been pushed, so its slot is size minus one: the third segment
        // goes to 2 times WorkspaceSpacing. Workspace tiles may stand in that slot until
        // RequiresRefresh moves them along.
        segment->_AddToScene(
            nullptr,
            engine::Vec3(static_cast<float>(m_WorkspaceSegments.size() - 1) * WorkspaceSpacing, 0, 0));
        SetSelectedHeirarchyObject(segment);
    }
    RequiresRefresh = true;
}

void REMain::AddToWorkspace(const std::shared_ptr<RETileInstance>& tile) {
    if (!tile) return;
    m_WorkspaceTiles.push_back(tile);
    tile->CurrentParent = nullptr;
    tile->SetEditor(EditorHandle());
    // The tile is already in its list, so with two segments and this as the first tile the slot is
    // 2 + 1 - 1 = 2, the same place the refresh in Update gives it.
    tile->_AddToScene(
        nullptr, engine::Vec3(static_cast<float>(m_WorkspaceSegments.size() + m_WorkspaceTiles.size() - 1) *
                                  WorkspaceSpacing,
                              0, 0));
    SetSelectedHeirarchyObject(tile);
    RequiresRefresh = true;
}

void REMain::AddToWorkspace(const std::shared_ptr<RETileData>& record) {
    if (record && IsInMasterList(record))
        AddToWorkspace(std::make_shared<RETileInstance>(record, EditorHandle()));
}

// Works only when exactly one object is selected and it is a segment; otherwise the call quietly
// does nothing. The segment gets a new instance that refers to the shared tile record.
void REMain::AddToSegment(const std::shared_ptr<RETileData>& record) {
    if (!record || !IsInMasterList(record)) return; // deleted meanwhile
    if (m_SelectedHierarchyObjects.size() != 1) return;
    if (auto seg = std::dynamic_pointer_cast<RESegmentInstance>(m_SelectedHierarchyObjects.front()))
        AddNewTileWithDataToSegment(record, seg);
}

void REMain::AddNewTileWithDataToSegment(const std::shared_ptr<RETileData>& record,
                                         const std::shared_ptr<RESegmentInstance>& segment) {
    if (record && segment)
        segment->AddTileToSegment(std::make_shared<RETileInstance>(record, EditorHandle()));
}

namespace {
// Out of the workspace list and the scene when the list holds it.
template <typename T> void takeOut(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    auto it = std::find(list.begin(), list.end(), item);
    // An item that is not in the list was not shown from it, so its scene objects are left alone.
    if (it == list.end()) return;
    list.erase(it);
    item->_RemoveFromScene();
}
} // namespace

void REMain::RemoveFromWorkspace(const std::shared_ptr<RESegmentInstance>& segment) {
    // Deselected first, so that the selection no longer holds the segment or anything under it
    // when its scene objects are removed.
    UnselectObjectAndChildren(segment.get());
    takeOut(m_WorkspaceSegments, segment);
    RequiresRefresh = true;
}

void REMain::RemoveFromWorkspace(const std::shared_ptr<RETileInstance>& tile) {
    UnselectObjectAndChildren(tile.get());
    takeOut(m_WorkspaceTiles, tile);
    RequiresRefresh = true;
}

void REMain::DeleteSegment(const std::shared_ptr<RESegmentInstance>& segment) {
    if (!segment) return;
    UnselectObjectAndChildren(segment.get());
    // Its models go too (as Remove From Workspace does), so nothing in the scene selects what was dropped.
    if (contains(m_WorkspaceSegments, segment)) {
        segment->_RemoveFromScene();
        RequiresRefresh = true;
    }
    std::erase(m_WorkspaceSegments, segment);
    std::erase(m_MasterSegments, segment);
}

void REMain::DeleteTile(const std::shared_ptr<RETileData>& record) {
    if (!record) return;
    // Several workspace instances can share one record, so all of them are removed. Walking
    // backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = m_WorkspaceTiles.size(); i-- > 0;) {
        // A copy of the pointer, which keeps the instance alive after the erase for the two calls
        // that follow.
        auto t = m_WorkspaceTiles[i];
        if (t->data != record) continue;
        m_WorkspaceTiles.erase(m_WorkspaceTiles.begin() + static_cast<long>(i));
        UnselectObjectAndChildren(t.get());
        t->_RemoveFromScene();
        RequiresRefresh = true;
    }
    std::erase(m_MasterTiles, record);
}

void REMain::ParseTile(engine::JsonNode node) {
    std::string why;
    // An unreadable record is reported and skipped, so the rest of the file or download still
    // loads. As a repeated name is dropped too, a caller that must know whether a tile was added
    // has to compare list sizes, as OnTileLoad does.
    auto tile = RETileData::CreateFromJSONNode(node, &why);
    if (!tile) {
        Warn("A tile record could not be read: " + why);
        return;
    }
    tile->SetIsDirty(false);
    if (GetTileByName(tile->Name)) return; // the first copy of a name stands
    m_MasterTiles.push_back(std::move(tile));
}

// Copies the parsed record into an editor instance and gives each tile its own RETileInstance over
// the shared tile data. Unlike ParseTile it makes no check for a repeated name, so each call adds
// one segment at the end of the list.
void REMain::ParseSegment(const std::string& name, engine::JsonNode node) {
    auto record = RESegmentRecord::Parse(name, node, m_MasterTiles);
    auto seg = std::make_shared<RESegmentInstance>(EditorHandle());
    seg->SetName(record->m_Name);
    seg->m_MaxPolyCount = record->m_MaxPolyCount;
    seg->m_ShouldTest = record->m_ShouldTest;
    if (seg->m_ShouldTest) ZXDebug::Log("Segment to test: " + seg->m_Name);
    seg->m_SegmentLocation = record->m_SegmentLocation;
    seg->m_IsEditorDevVersion = record->m_IsEditorDevVersion;
    seg->m_MinSpawn = record->m_MinSpawn;
    seg->m_MaxSpawn = record->m_MaxSpawn;
    for (const auto& tile : record->m_Tiles)
        seg->AddTileToSegment(std::make_shared<RETileInstance>(tile, EditorHandle()), false);
    seg->_UpdateGUIWidgets();
    m_MasterSegments.push_back(seg);
    // Comes last, so any changed mark left by the setup above is cleared; a freshly loaded segment
    // must not be uploaded as an edit.
    seg->SetIsDirty(false);
}

// --- Selection ------------------------------------------------------------------------------------------

void REMain::SetSelectedHeirarchyObject(const std::shared_ptr<REBaseInstance>& obj) {
    if (!obj) return;
    auto add = [this](const std::shared_ptr<REBaseInstance>& o) {
        m_SelectedHierarchyObjects.push_back(o);
        o->_Selected = true;
        o->_OnGainedFocusInHeirarchy();
    };
    if (REUtility::CommandControlHeld()) {
        if (IsObjectSelected(obj))
            UnselectObjectIfSelected(obj);
        else
            add(obj);
        return;
    }
    if (IsObjectSelected(obj) && m_SelectedHierarchyObjects.size() < 2) return;
    UnselectAllObjects();
    add(obj);
}

bool REMain::IsObjectSelected(const std::shared_ptr<REBaseInstance>& obj) const {
    return contains(m_SelectedHierarchyObjects, obj);
}

void REMain::UnselectObjectIfSelected(const std::shared_ptr<REBaseInstance>& obj) {
    if (!obj) return;
    if (IsObjectSelected(obj)) {
        obj->_Selected = false;
        obj->_OnLostFocusInHeirarchy();
    }
    std::erase(m_SelectedHierarchyObjects, obj);
}

void REMain::UnselectAllObjects() {
    // The list is emptied before the focus callbacks run, so they see an empty selection and
    // cannot disturb this loop. The clear is there because a moved-from vector has no guaranteed
    // contents.
    auto selected = std::move(m_SelectedHierarchyObjects);
    m_SelectedHierarchyObjects.clear();
    for (const auto& o : selected) {
        o->_Selected = false;
        o->_OnLostFocusInHeirarchy();
    }
}

namespace {
// Whether obj is root or stands under it (a segment's tiles, a tile's children, an obstacle's coin sets).
bool standsUnder(const REBaseInstance* obj, const REBaseInstance* root) {
    // Compares addresses, then goes down by the root's real type: segment to tiles, tile to its
    // powerups, obstacles, coins, coin sets and curves, obstacle to its coin sets. A new kind of
    // child must be added here, or it stays selected after its parent is removed.
    if (obj == root) return true;
    if (auto* seg = dynamic_cast<const RESegmentInstance*>(root)) {
        for (const auto& t : seg->m_Tiles)
            if (standsUnder(obj, t.get())) return true;
        return false;
    }
    if (auto* tile = dynamic_cast<const RETileInstance*>(root)) {
        auto in = [obj](const auto& list) {
            return std::any_of(list.begin(), list.end(),
                               [obj](const auto& c) { return standsUnder(obj, c.get()); });
        };
        return in(tile->EditorPowerups) || in(tile->EditorObstacles) || in(tile->EditorCoins) ||
               in(tile->EditorCoinSets) || in(tile->EditorCoinCurves);
    }
    if (auto* obstacle = dynamic_cast<const REObstacleInstance*>(root))
        return std::any_of(obstacle->EditorCoinSets.begin(), obstacle->EditorCoinSets.end(),
                           [obj](const auto& c) { return c.get() == obj; });
    return false;
}
} // namespace

void REMain::UnselectObjectAndChildren(const REBaseInstance* root) {
    if (!root) return;
    // A copy, because UnselectObjectIfSelected erases from the member list during the loop.
    auto selected = m_SelectedHierarchyObjects;
    for (const auto& o : selected)
        if (standsUnder(o.get(), root)) UnselectObjectIfSelected(o);
}

bool REMain::IsInMasterList(const std::shared_ptr<RESegmentInstance>& segment) const {
    return contains(m_MasterSegments, segment);
}

bool REMain::IsInMasterList(const std::shared_ptr<RETileData>& record) const {
    return contains(m_MasterTiles, record);
}

// Gives text such as 'A', 'B' for messages, or an empty string when no segment uses the tile. A
// segment that holds the tile several times is named once.
std::string REMain::SegmentsUsingTile(const std::shared_ptr<RETileData>& record) const {
    std::string names;
    for (const auto& s : m_MasterSegments)
        if (std::any_of(s->m_Tiles.begin(), s->m_Tiles.end(),
                        [&](const auto& t) { return t->data == record; })) {
            if (!names.empty()) names += ", ";
            names += "'" + s->m_Name + "'";
        }
    return names;
}

// --- Level-server handlers ------------------------------------------------------------------------------

void REMain::OnTileLoad(const std::string& name, const std::string& tileData) {
    // An upload the server has not confirmed holds newer edits than the server's copy: keep those.
    const REDataStore::Unsaved* unsaved = REDataStore::Instance().FindUnsaved(true, name);
    const std::string& text = unsaved ? unsaved->text : tileData;
    auto doc = engine::JsonDocument::parse(text);
    if (!doc.ok() || !doc.root().isObject()) {
        Warn("Tile record '" + name + "' could not be read; the download goes on without it");
        return;
    }
    // ParseTile may add nothing, for an unreadable record or a name already listed. Only growth of
    // the list proves that back() is this tile; otherwise another record would be marked changed.
    size_t before = m_MasterTiles.size();
    ParseTile(doc.root());
    if (unsaved && m_MasterTiles.size() > before) m_MasterTiles.back()->SetIsDirty(true);
    m_HasEverDownloaded = true;
    m_LastUpdateTime = engine::Clock::now();
}

void REMain::OnSegmentLoad(const std::string& name, const std::string& segmentData) {
    const REDataStore::Unsaved* unsaved = REDataStore::Instance().FindUnsaved(false, name);
    const std::string& text = unsaved ? unsaved->text : segmentData;
    auto doc = engine::JsonDocument::parse(text);
    if (!doc.ok() || !doc.root().isObject()) {
        Warn("Segment record '" + name + "' could not be read; the download goes on without it");
        return;
    }
    ParseSegment(name, doc.root());
    // ParseSegment has just added this segment at the end and cleared its mark. Setting the mark
    // again makes the next uploading Save send the unconfirmed text.
    if (unsaved) m_MasterSegments.back()->SetIsDirty(true);
    m_HasEverDownloaded = true;
    m_LastUpdateTime = engine::Clock::now();
}

void REMain::OnRenameSuccess(const std::string& src, const std::string& dest, bool isTile) {
    if (isTile) {
        auto tile = GetTileByName(src);
        if (!tile) return;
        tile->Name = dest;
        // The record holds its name: it goes up again under the new one, else the server keeps the old
        // name inside it and the next download drops the tile from every segment naming it.
        tile->SetIsDirty(true);
        // Segments refer to the tile by name in their own records, so each one holding it is
        // marked changed and goes up in the same Save.
        for (const auto& s : m_MasterSegments)
            for (const auto& t : s->m_Tiles)
                if (t->data == tile) s->SetIsDirty(true);
        Save(TempFileName, true);
        return;
    }
    for (const auto& s : m_MasterSegments)
        if (s->m_Name == src) {
            s->SetName(dest);
            return;
        }
}

void REMain::OnDeleteResponse(const std::string& name, bool isTile) {
    if (isTile) {
        DeleteTile(GetTileByName(name));
        return;
    }
    for (const auto& s : m_MasterSegments)
        if (s->m_Name == name) {
            DeleteSegment(s);
            return;
        }
}

void REMain::OnUploadFinished(const REDataStore::UploadResult& result) {
    // The record keeps its changed mark, so the next Save that uploads sends it again.
    if (!result.ok) {
        Warn("Not saved: " + std::string(result.isTile ? "tile '" : "segment '") + result.name +
             "': " + result.why);
        return;
    }
    // Saved only when the record still holds the text the server confirmed.
    if (result.isTile) {
        // If the tile was edited after sending, its text now differs from the confirmed one and it
        // stays changed, so the newer edit is not taken for saved.
        if (auto t = GetTileByName(result.name); t && t->ConstructJSONString() == result.text)
            t->SetIsDirty(false);
        return;
    }
    for (const auto& s : m_MasterSegments)
        if (s->m_Name == result.name && s->ConstructJSONString() == result.text) s->SetIsDirty(false);
}

void REMain::OnDownloadFinished(bool ok, int records, const std::string& why) {
    if (!ok) {
        Warn("Download failed: " + why);
        return;
    }
    // This opens CanUpload even when the server sent no records, so a first tile or segment can be
    // created on an empty server. A later failed download does not close it again.
    m_DownloadSucceeded = true;
    if (records == 0) Warn("The level server has no records");
}

// The text goes to the engine log, which the capture hook also feeds to the log window, and to the
// short on-screen list, where the oldest lines drop off beyond MaxStatusLines.
void REMain::Warn(const std::string& text) {
    engine::Log::warning(text);
    m_StatusLines.push_back(text);
    while (m_StatusLines.size() > MaxStatusLines)
        m_StatusLines.pop_front();
}

// --- Windows --------------------------------------------------------------------------------------------

void REMain::OpenRenameDialog(const std::string& originalName, bool isTile) {
    auto d = RunEdit::BaseWindow::GetWindow<RunEdit::RenameDialog>(EditorHandle());
    d->IsTile = isTile;
    d->OriginalName = originalName;
    d->Open();
}

// The dialog holds the target segment only weakly, so leaving it open does not keep a deleted
// segment alive.
void REMain::OpenCreateTileDialog(std::weak_ptr<RESegmentInstance> segmentToAddTo) {
    auto d = RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>(EditorHandle());
    d->SegmentToAddTo = std::move(segmentToAddTo);
    d->Open();
}

void REMain::OpenTileExplorer() {
    RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>(EditorHandle())->Open();
}

void REMain::OpenLogWindow() {
    RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>(EditorHandle())->Open();
}

// --- Log capture ----------------------------------------------------------------------------------------

void REMain::InitDebugLogging() {
    LogQueue& q = logQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.redactor = ReadLevelServerSettings();
    }
    // The queue outlives the controller, so an earlier editor session may have left its hook in
    // place; without this removal each message would be captured twice.
    if (q.hook) engine::Log::removeHook(q.hook);
    q.hook = engine::Log::addHook([](const engine::LogMessage& m) {
        LogQueue& lq = logQueue();
        std::lock_guard<std::mutex> lock(lq.mutex);
        RELog entry;
        switch (m.level) {
        case engine::LogLevel::Info:
            entry.LType = RELogType::Log;
            break;
        case engine::LogLevel::Warning:
            entry.LType = RELogType::Warning;
            break;
        case engine::LogLevel::Error:
            entry.LType = RELogType::Error;
            break;
        case engine::LogLevel::Exception:
            entry.LType = RELogType::Exception;
            break;
        }
        entry.Message =
            lq.redactor.redact(entry.LType == RELogType::Exception ? m.text + "\n" + m.stack : m.text);
        // Bounds the queue while nothing drains it, as during a test run: the oldest message makes
        // room for the new one.
        if (lq.pending.size() >= static_cast<size_t>(RESettings::MaxDebugLogs))
            lq.pending.erase(lq.pending.begin());
        lq.pending.push_back(std::move(entry));
    });
}

bool REMain::DrainDebugLogs() {
    LogQueue& q = logQueue();
    std::vector<RELog> arrived;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.pending.empty()) return false;
        // The swap keeps the lock short: logging threads wait only for this exchange, not for the
        // work on DebugLogs below.
        arrived.swap(q.pending);
    }
    bool open = false;
    for (RELog& entry : arrived) {
        open |= entry.LType == RELogType::Error || entry.LType == RELogType::Exception;
        DebugLogs.push_back(std::move(entry));
    }
    while (DebugLogs.size() > static_cast<size_t>(RESettings::MaxDebugLogs))
        DebugLogs.pop_front();
    return open;
}

void REMain::ResetStatics() {
    ResetTestSwitches();
    engine::Slot<REMain>::reset();
    DebugLogs.clear();
    LogQueue& q = logQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.pending.clear();
    }
    if (q.hook) engine::Log::removeHook(q.hook);
    // Back to 0, so that the next InitDebugLogging does not try to remove a handle that is already
    // gone.
    q.hook = 0;
    RESettings::ResetEditorValues();
    RunEdit::BaseWindow::DestroyAllWindows();
    REDataStore::Reset();
}

void REMain::registerStatics() {
    engine::StaticState::add("REMain", &REMain::ResetStatics);
}

// --- The live-device tester -----------------------------------------------------------------------------

void REMain::OnGUI() {
    // The tester while there is nothing to edit; once a download has succeeded, the editing panels
    // (their "Test" plays the levels as "Play! " does).
    const bool editing = !m_WorkspaceSegments.empty() || !m_WorkspaceTiles.empty();
    // The tester and the panels can show together: after a download with an empty workspace, the
    // play controls are drawn with the editing panels over them. While a download runs only the
    // tester is drawn.
    if (!editing || REDataStore::IsDownloadingNewData || !m_HasEverDownloaded) DrawTester();
    if ((m_HasEverDownloaded || m_DownloadSucceeded) && !REDataStore::IsDownloadingNewData)
        DrawEditingPanels();
}

std::string REMain::SpeedLabel() {
    // The slider's left end, 0.3, stands for rising speed rather than a fixed one. A value of 0.45
    // reads "Speed: 0.450", and 0.3 itself reads "Speed: Incrementing", matching
    // IsIncrementingSpeed in DrawTester.
    if (TestingSpeed > 0.3f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Speed: %.3f", static_cast<double>(TestingSpeed));
        return buf;
    }
    return "Speed: Incrementing";
}

void REMain::DrawTester() {
    const float W = static_cast<float>(engine::App::screenWidth());
    const float H = static_cast<float>(engine::App::screenHeight());
    if (REDataStore::IsDownloadingNewData) {
        engine::gui::beginArea(engine::GuiRect{0, 0, W, H}, "Tester", false);
        REUtility::Label("Downloading");
        engine::gui::endArea();
    } else if (!m_HasEverDownloaded) {
        // Only until a download has succeeded: after one (an empty server sends no record) the editing
        // panels stand over this spot, and a click beside them must not fetch the records a second time
        // into the lists that already hold them.
        if (!m_DownloadSucceeded && engine::gui::button(engine::GuiRect{0, 0, W, H}, "Download"))
            PendingGUIOperations.push_back([] { REDataStore::Instance().Load(); });
    } else {
        // The bar runs 0.3 to 0.8 with a thumb 0.1 wide, so its value runs 0.3 to 0.7 and the thumb covers
        // a fifth of it.
        TestingSpeed = engine::gui::slider(engine::GuiRect{0.2f * W, 0.2f * H, 0.6f * W, 0.3f * H},
                                           "TestingSpeed", TestingSpeed, 0.3f, 0.7f, 0.1f / 0.5f);
        IsIncrementingSpeed = !(TestingSpeed > 0.3f);
        // Texts are made again only when what they show changes.
        if (TestingSpeed != m_SpeedShown || m_SpeedText.empty()) {
            m_SpeedShown = TestingSpeed;
            m_SpeedText = SpeedLabel();
        }
        engine::gui::label(engine::GuiRect{0.2f * W, 0.3f * H, 0.6f * W, 0.3f * H}, m_SpeedText);
        if (m_PlayText.empty() || m_PlayTimeShown != m_LastUpdateTime) {
            m_PlayTimeShown = m_LastUpdateTime;
            m_PlayText = "Play! " + m_LastUpdateTime.toString() + "###Play";
        }
        // Rounded down to a whole pixel: a height of 1081 gives 540, so the button covers rows 540
        // to 1080.
        const float half = static_cast<float>(static_cast<int>(H / 2));
        if (engine::gui::button(engine::GuiRect{0, half, W, half}, m_PlayText))
            PendingGUIOperations.push_back([this] { StartTest(); });
    }
    // What went wrong lately, over everything else, at the foot of the screen beside the toolbox so it
    // never hides the toolbox's buttons; outside texts are drawn as text, never as formats.
    const float lineHeight = 18.0f * engine::Gui::scale();
    const float x = RESettings::ToolboxScreenWidth() + 8.0f;
    // The block grows upwards from 8 pixels above the bottom edge. At scale 1 with a height of 600
    // and three lines, top is 600 - 8 - 54 = 538, and the lines start at 538, 556 and 574.
    const float top = H - 8.0f - lineHeight * static_cast<float>(m_StatusLines.size());
    for (size_t i = 0; i < m_StatusLines.size(); ++i)
        engine::gui::textOutlined(engine::Vec2(x, top + lineHeight * static_cast<float>(i)), m_StatusLines[i],
                                  engine::Color(1, 0.85f, 0.2f, 1), engine::Color::black());
}
