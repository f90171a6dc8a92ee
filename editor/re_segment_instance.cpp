/*
 * Holds a segment as an ordered list of tiles and is both the data that gets written and the
 * object shown in the editor. A tile's place along z follows from its index alone, so adding,
 * moving or removing a tile ends in _RefreshPositions. Changes of the spawn bounds, area, flags or
 * list raise the dirty flag, which stays up until a caller clears it with SetIsDirty. The
 * inspector applies plain values at once but queues the rename and new-tile dialogs and the
 * removal from the workspace.
 */
#include "editor/re_segment_instance.h"

#include "editor/re_segment_record.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace {

// Compares pointers, not contents, and gives -1 for a tile that is not in the list.
int indexOf(const std::vector<std::shared_ptr<RETileInstance>>& tiles,
            const std::shared_ptr<RETileInstance>& t) {
    auto it = std::find(tiles.begin(), tiles.end(), t);
    return it == tiles.end() ? -1 : static_cast<int>(it - tiles.begin());
}

} // namespace

// List index and enum value are the same number, which lets the inspector cast one to the other. A
// location added after Tutorial needs a new bound here and in _DrawInspectorWindow.
const std::vector<std::string>& RESegmentInstance::m_TileTypeDropdownContent() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i <= static_cast<int>(SegmentSpawnLoc::Tutorial); ++i)
            out.emplace_back(enumName(static_cast<SegmentSpawnLoc>(i)));
        return out;
    }();
    return names;
}

RESegmentInstance::RESegmentInstance(REEditorHandle editor) {
    m_Editor = std::move(editor);
    static bool rectMade = false;
    if (!rectMade) {
        UpdateInspectorRect();
        rectMade = true;
    }
    _UpdateGUIWidgets();
}

RESegmentInstance::~RESegmentInstance() {
    if (engine::GameObject* p = RenderParent.get()) engine::destroy(p);
}

void RESegmentInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

void RESegmentInstance::SetMinSpawn(float v) {
    // An equal value returns early, so setting it again does not make a clean segment dirty.
    if (v == m_MinSpawn) return;
    m_MinSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxSpawn(float v) {
    if (v == m_MaxSpawn) return;
    m_MaxSpawn = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetMaxPolyCount(int v) {
    if (v == m_MaxPolyCount) return;
    m_MaxPolyCount = v;
    m_IsDirty = true;
}
void RESegmentInstance::SetShouldTest(bool v) {
    if (v == m_ShouldTest) return;
    m_ShouldTest = v;
    m_IsDirty = true;
}

void RESegmentInstance::SetSegmentLocation(SegmentSpawnLoc loc) {
    if (loc == m_SegmentLocation) return;
    m_SegmentLocation = loc;
    m_IsDirty = true;
    // The tiles' models follow the area: place them again.
    if (RenderParent) PlaceTiles();
}

// Puts tile i at z = i * 39.99, so the third tile starts at 79.98. CurrentParent is set first, so
// it already points to this segment when the tile is added.
void RESegmentInstance::PlaceTiles() {
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        m_Tiles[i]->CurrentParent = this;
        m_Tiles[i]->_AddToScene(RenderParent.get(), engine::Vec3(0, 0, static_cast<float>(i) * TileLength));
    }
}

void RESegmentInstance::AddTileToSegment(const std::shared_ptr<RETileInstance>& t, bool addToScene) {
    if (!t) return;
    // Appended first, because the position below uses size - 1 as the new tile's index.
    m_Tiles.push_back(t);
    t->CurrentParent = this;
    if (addToScene)
        t->_AddToScene(RenderParent.get(),
                       engine::Vec3(0, 0, static_cast<float>(m_Tiles.size() - 1) * TileLength));
    _RefreshPositions();
    m_IsDirty = true;
}

void RESegmentInstance::MoveTileUpList(const std::shared_ptr<RETileInstance>& t) {
    int i = indexOf(m_Tiles, t);
    // Rules out both the first tile, which has no predecessor, and -1 for a tile not found.
    if (i > 0) {
        std::swap(m_Tiles[i], m_Tiles[i - 1]);
        m_IsDirty = true;
    }
    _RefreshPositions();
}

void RESegmentInstance::MoveTileDownList(const std::shared_ptr<RETileInstance>& t) {
    int i = indexOf(m_Tiles, t);
    if (i >= 0 && i + 1 < static_cast<int>(m_Tiles.size())) {
        std::swap(m_Tiles[i], m_Tiles[i + 1]);
        m_IsDirty = true;
    }
    _RefreshPositions();
}

void RESegmentInstance::RemoveTileFromList(const std::shared_ptr<RETileInstance>& t) {
    int i = indexOf(m_Tiles, t);
    if (i < 0) return;
    m_Tiles.erase(m_Tiles.begin() + i);
    // The tile and its children leave the selection before their scene objects go.
    if (auto editor = Editor()) editor->UnselectObjectAndChildren(t.get());
    t->_RemoveFromScene();
    _RefreshPositions();
    m_IsDirty = true;
}

int RESegmentInstance::GetPolysAtTileIndex(int index) {
    // Out of range counts as 0, which lets GetMaxPolys run its window past the last tile.
    if (index < 0 || index >= static_cast<int>(m_Tiles.size())) return 0;
    return m_Tiles[index]->_GetPolyCountIncludingChildren();
}

// Finds the largest triangle sum of n neighbouring tiles by trying a window at each start. With
// counts 100, 300, 200 and n = 2 the sums are 400, 500 and 200, so the result is 500. An empty
// segment or an n of 0 gives 0.
int RESegmentInstance::GetMaxPolys(int n) {
    int best = 0;
    const int count = static_cast<int>(m_Tiles.size());
    for (int i = 0; i < count; ++i) {
        int sum = 0;
        for (int j = 0; j < n; ++j)
            sum += GetPolysAtTileIndex(i + j);
        best = std::max(best, sum);
    }
    return best;
}

std::string RESegmentInstance::ConstructJSONString() const {
    // One writer of the segment record: the level-data record's.
    RESegmentRecord r;
    // Each field is copied by hand, so a new segment field must be added here to be written. The
    // dirty flag stays as it is.
    r.m_Name = m_Name;
    r.m_ShouldTest = m_ShouldTest;
    r.m_IsEditorDevVersion = m_IsEditorDevVersion;
    r.m_MaxPolyCount = m_MaxPolyCount;
    r.m_SegmentLocation = m_SegmentLocation;
    r.m_MinSpawn = m_MinSpawn;
    r.m_MaxSpawn = m_MaxSpawn;
    r.m_Tiles.reserve(m_Tiles.size());
    for (const auto& t : m_Tiles)
        r.m_Tiles.push_back(t->data);
    return r.ConstructJSONString();
}

std::string RESegmentInstance::_GetHeirarchyName() {
    return m_IsEditorDevVersion ? m_Name + " [DEV]" : m_Name;
}

void RESegmentInstance::_UpdateGUIWidgets() {
    m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(m_SegmentLocation));
    m_MinSpawnText = REGeneralNumberText(m_MinSpawn);
    m_MaxSpawnText = REGeneralNumberText(m_MaxSpawn);
}

void RESegmentInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, true);
    _DrawExpandedGUI(level + 1);
}

void RESegmentInstance::_DrawExpandedGUI(int level) {
    if (!_Expanded) return;
    for (const auto& t : m_Tiles) {
        // A tile has one CurrentParent, which another segment holding the same tile would
        // overwrite, so it is set again before each draw.
        t->CurrentParent = this;
        t->_DrawGUIInHierarchy(level);
    }
}

bool RESegmentInstance::_DrawInspectorWindow() {
    _DrawInspectorHeader("Segment Inspector");
    const engine::GuiRect& r = m_InspectorWindowRect;
    engine::gui::beginArea(r, "SegmentInspector");
    engine::gui::beginHorizontal();
    REUtility::Label(m_Name);
    REUtility::Label("Polys: " + std::to_string(GetMaxPolys(RESettings::NumTilesToCheckForLimits)));
    if (engine::gui::layoutButton("Rename")) {
        std::string original = m_Name;
        // The action holds a copy of the name and a weak editor handle, so it does not touch this
        // segment and does nothing if the editor is gone.
        Queue([original, editor = EditorHandle()] {
            if (auto e = editor.lock()) e->OpenRenameDialog(original, false);
        });
    }
    engine::gui::endHorizontal();
    engine::gui::space(16);
    for (int i = 0; i < static_cast<int>(m_Tiles.size()); ++i)
        REUtility::Label("Poly Count (" + std::to_string(i) + "): " + std::to_string(GetPolysAtTileIndex(i)));
    engine::gui::space(16);
    engine::gui::beginHorizontal();
    REUtility::Label("Type:");
    int chosen = m_TypeDropDown.List(engine::GuiRect{0, 0, 100, 16}, m_TileTypeDropdownContent());
    // Only a changed choice within the enum is passed on, since a new location places all tiles
    // again.
    if (chosen != static_cast<int>(m_SegmentLocation) && chosen >= 0 &&
        chosen <= static_cast<int>(SegmentSpawnLoc::Tutorial))
        SetSegmentLocation(static_cast<SegmentSpawnLoc>(chosen));
    engine::gui::endHorizontal();
    engine::gui::space(16);
    engine::gui::beginHorizontal();
    REUtility::Label("Min Spawn:");
    bool minEditing = engine::gui::textArea("MinSpawn", m_MinSpawnText, 40);
    engine::gui::space(40);
    REUtility::Label("Max Spawn:");
    bool maxEditing = engine::gui::textArea("MaxSpawn", m_MaxSpawnText, 40);
    engine::gui::endHorizontal();
    // Each frame the texts are read; only a number of at least 0 is stored, else the field shows the value
    // again.
    auto spawn = [](std::string& text, bool editing, float current, auto set) {
        // With 3 stored, typing 7 stores 7 at once; -5 stays in the field while it is edited and
        // turns back into 3 afterwards.
        float v = 0;
        if (REParseNumber(text, v) && v >= 0) {
            if (v != current) set(v);
        } else if (!editing) {
            text = REGeneralNumberText(current);
        }
    };
    spawn(m_MinSpawnText, minEditing, m_MinSpawn, [this](float v) { SetMinSpawn(v); });
    spawn(m_MaxSpawnText, maxEditing, m_MaxSpawn, [this](float v) { SetMaxSpawn(v); });
    engine::gui::space(16);
    engine::gui::beginHorizontal();
    if (engine::gui::layoutButton("Create New Tile")) {
        auto self = std::static_pointer_cast<RESegmentInstance>(shared_from_this());
        std::weak_ptr<RESegmentInstance> weak = self;
        Queue([weak, editor = EditorHandle()] {
            if (auto e = editor.lock()) e->OpenCreateTileDialog(weak);
        });
    }
    if (engine::gui::layoutButton("Add Existing Tile"))
        if (auto editor = Editor()) editor->OpenTileExplorer();
    engine::gui::endHorizontal();
    engine::gui::space(32);
    if (engine::gui::layoutButton("Remove Segment From Workspace")) {
        std::weak_ptr<REBaseInstance> weak = weak_from_this();
        Queue([weak, editor = EditorHandle()] {
            // The locked pointer keeps the segment alive during the removal; if the segment or the
            // editor is gone, nothing happens.
            auto o = std::static_pointer_cast<RESegmentInstance>(weak.lock());
            if (o)
                if (auto e = editor.lock()) e->RemoveFromWorkspace(o);
        });
    }
    engine::gui::beginHorizontal();
    REUtility::Label("Editor Use Only:");
    bool dev = m_IsEditorDevVersion;
    if (engine::gui::toggle("##EditorUseOnly", dev) && dev != m_IsEditorDevVersion) {
        // This flag has no setter, so the dirty flag is raised here.
        m_IsEditorDevVersion = dev;
        m_IsDirty = true;
    }
    engine::gui::endHorizontal();
    engine::gui::endArea();
    return r.contains(engine::gui::mousePosition());
}

void RESegmentInstance::_AddToScene(engine::GameObject* parent, engine::Vec3 position) {
    // An existing root is reused, so adding the segment again moves it instead of making a second
    // one.
    if (!RenderParent) RenderParent = engine::GameObject::create(m_Name.empty() ? "Segment" : m_Name);
    engine::GameObject* root = RenderParent.get();
    if (parent) root->transform()->setParent(parent->transform());
    root->transform()->setPosition(position);
    PlaceTiles();
    _RefreshPositions();
}

void RESegmentInstance::_SetPosition(engine::Vec3 position) {
    if (engine::GameObject* root = RenderParent.get()) root->transform()->setPosition(position);
    _RefreshPositions();
}

void RESegmentInstance::_RemoveFromScene() {
    // Tiles go first, while the root they hang under still exists.
    for (const auto& t : m_Tiles)
        t->_RemoveFromScene();
    if (engine::GameObject* root = RenderParent.get()) engine::destroy(root);
    RenderParent.reset();
}

// Places the tiles by list index and then lets each refresh its own contents; it must run after a
// change of order.
void RESegmentInstance::_RefreshPositions() {
    for (size_t i = 0; i < m_Tiles.size(); ++i) {
        m_Tiles[i]->_SetPosition(engine::Vec3(0, 0, static_cast<float>(i) * TileLength));
        m_Tiles[i]->_RefreshPositions();
    }
}

engine::Vec3 RESegmentInstance::_GetWorldPosition() {
    engine::GameObject* root = RenderParent.get();
    // A segment outside the scene reports the origin.
    return root ? root->transform()->position() : engine::Vec3(0, 0, 0);
}

// Sums the whole segment, unlike GetMaxPolys, which looks at a window of tiles.
int RESegmentInstance::_GetPolyCountIncludingChildren() {
    int sum = 0;
    for (const auto& t : m_Tiles)
        sum += t->_GetPolyCountIncludingChildren();
    return sum;
}

void RESegmentInstance::_Refresh() {
    for (const auto& t : m_Tiles)
        t->_Refresh();
}
