/*
 * Keeps one placed tile in step with its record, which other instances may share. Edits travel in
 * a loop: buttons and child objects change the record, and the record's callbacks then add, drop
 * or rebuild the matching objects in every subscribed instance, this one included. The constructor
 * makes the child objects and _AddToScene places them, so callbacks touch the scene only while
 * TileMesh is set. Inspector buttons queue their work with weak pointers, because the lists may be
 * in use while the window is drawn. The record holds plain pointers to its subscribers, so an
 * instance must unsubscribe before it dies.
 */
#include "editor/re_tile_instance.h"

#include "editor/re_coin_instances.h"
#include "editor/re_model_tools.h"
#include "editor/re_obstacle_instance.h"
#include "editor/re_powerup_instance.h"
#include "editor/re_segment_instance.h"
#include "editor/re_settings.h"
#include "editor/re_utility.h"
#include "foundation/zx_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/material.h"

#include <algorithm>

namespace {

// Matches by pointer, not by content: two coins with equal values are still two records, and each
// finds its own child. Gives null when no child stands for the record.
template <typename Child, typename Record>
std::shared_ptr<Child> findByRecord(const std::vector<std::shared_ptr<Child>>& list,
                                    const std::shared_ptr<Record>& record) {
    for (const auto& c : list)
        if (c->Data == record) return c;
    return nullptr;
}

// Out of the scene and the list; the child's destructor takes it off its record.
template <typename Child, typename Record>
void dropByRecord(std::vector<std::shared_ptr<Child>>& list, const std::shared_ptr<Record>& record) {
    auto child = findByRecord(list, record);
    // A record without a child here is ignored, so a repeated removal does no harm.
    if (!child) return;
    // The local shared pointer keeps the child alive through both steps. Leaving the scene comes
    // first, while the child is still whole and listed.
    child->_RemoveFromScene();
    std::erase(list, child);
}

} // namespace

// The position of a name in this list is the number of its enCellType. _UpdateGUIWidgets and the
// inspector convert between the two by a plain cast, so the list may not be sorted or filtered.
const std::vector<std::string>& RETileInstance::m_TileTypeDropdownContent() {
    // Built once, on the first call, and shared by every tile's drop-down.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Runs up to and including CoinBurst. A type added after it would be missing here until
        // this bound and the matching check in _DrawInspectorWindow are both moved.
        for (int i = 0; i <= static_cast<int>(enCellType::CoinBurst); ++i)
            out.emplace_back(enumName(static_cast<enCellType>(i)));
        return out;
    }();
    return names;
}

// Takes a null record too, leaving a tile with no children and no subscription. With a record, its
// five child lists must exist, since each is dereferenced here. No model is made yet: _AddToScene
// needs shared_from_this, which does not work inside a constructor.
RETileInstance::RETileInstance(std::shared_ptr<RETileData> tileData, REEditorHandle editor)
    : data(std::move(tileData)) {
    m_Editor = std::move(editor);
    if (data) {
        // From here on the record calls this object through a plain pointer. m_Subscribed
        // remembers that there is an entry to take back.
        data->SubscribedTiles.push_back(this);
        m_Subscribed = true;
        for (const auto& c : *data->CoinData)
            EditorCoins.push_back(std::make_shared<RECoinInstance>(this, c));
        for (const auto& o : *data->Obstacles)
            EditorObstacles.push_back(std::make_shared<REObstacleInstance>(this, o));
        for (const auto& p : *data->Powerups)
            EditorPowerups.push_back(std::make_shared<REPowerupInstance>(this, p));
        for (const auto& s : *data->CoinSetData)
            EditorCoinSets.push_back(std::make_shared<RECoinSetInstance>(this, s));
        for (const auto& c : *data->CoinCurveData)
            EditorCoinCurves.push_back(std::make_shared<RECoinCurveInstance>(this, c));
    }
    // Comes after data is set, because the drop-down takes its selection from the record's type.
    _UpdateGUIWidgets();
}

RETileInstance::~RETileInstance() {
    // First of all, so that the record cannot call an object that is being torn down. It does
    // nothing if a remove button has already unsubscribed the tile.
    Unsubscribe();
    if (engine::GameObject* m = TileMesh.get()) engine::destroy(m);
}

REEditorHandle RETileInstance::EditorHandle() const {
    return GivenOrParentsEditor(CurrentParent);
}

// May be called any number of times: the flag is cleared on the first call and later ones return
// at once. The child objects stay as they are, but the tile no longer hears of changes to the
// record.
void RETileInstance::Unsubscribe() {
    if (!m_Subscribed || !data) return;
    // The list holds IRETileSubscriber pointers. With two base classes that address can differ
    // from the tile's own, so the cast gives the same pointer value that the constructor stored.
    std::erase(data->SubscribedTiles, static_cast<IRETileSubscriber*>(this));
    m_Subscribed = false;
}

// Gives an empty string when the segment's area has no model for the type, which _AddToScene
// answers by asking again without a segment. For example, Run in City2 reads row 0, column 2, and
// gives Env/City 2/Island7.
std::string RETileInstance::ModelPath(enCellType type, const RESegmentInstance* segment) {
    using L = SegmentSpawnLoc;
    // Columns: no segment, City, City2, Park, Park2, Tutorial.
    struct Row {
        const char* paths[6];
    };
    // Rows follow the order of enCellType from Run to CrossRoad. A type inserted in that range
    // needs a row at the same place, or the types after it show the wrong model and the last one
    // reads past the table.
    static const Row RUN_ROWS[] = {
        {{"Env/City 1/Island1", "Env/City 1/Island1", "Env/City 2/Island7", "Env/Park 1/Island13",
          "Env/Park 2/Island19", "Env/City 1/Island1"}},
        {{"Env/City 1/Island2", "Env/City 1/Island2", "Env/City 2/Island8", "Env/Park 1/Island14",
          "Env/Park 2/Island20", "Env/City 1/Island2"}},
        {{"Env/City 1/Island3", "Env/City 1/Island3", "Env/City 2/Island9", "Env/Park 1/Island15",
          "Env/Park 2/Island21", "Env/City 1/Island3"}},
        {{"Env/City 1/Island4", "Env/City 1/Island4", "Env/City 2/Island10", "Env/Park 1/Island16",
          "Env/Park 2/Island22", "Env/City 1/Island4"}},
        {{"Env/City 1/Island6", "Env/City 1/Island5", "Env/City 2/Island11", "Env/Park 1/Island17",
          "Env/Park 2/Island24", "Env/City 1/Island5"}},
        {{"Env/City 1/Island5", "Env/City 1/Island5", "Env/City 2/Island11", "Env/Park 1/Island18",
          "Env/Park 2/Island23", "Env/City 1/Island5"}},
    };
    const int t = static_cast<int>(type);
    if (t >= static_cast<int>(enCellType::Run) && t <= static_cast<int>(enCellType::CrossRoad)) {
        // Subtracting Run turns the type into a row number: Run is row 0 and the type after it is
        // row 1.
        const Row& row = RUN_ROWS[t - static_cast<int>(enCellType::Run)];
        if (!segment) return row.paths[0];
        switch (segment->SegmentLocation()) {
        case L::City:
            return row.paths[1];
        case L::City2:
            return row.paths[2];
        case L::Park:
            return row.paths[3];
        case L::Park2:
            return row.paths[4];
        case L::Tutorial:
            return row.paths[5];
        default:
            return {};
        }
    }
    // A transition tile is looked up by the area it leaves, so only the From locations name a
    // model. In a plain City segment the result is empty and the caller falls back to Island6.
    if (type == enCellType::AreaTransition) {
        if (!segment) return "Env/City 1/Island6";
        switch (segment->SegmentLocation()) {
        case L::FromCity:
            return "Env/City 1/Island6";
        case L::FromCity2:
            return "Env/City 2/Island12";
        case L::FromPark:
            return "Env/Park 1/Island17";
        case L::FromPark2:
            return "Env/Park 2/Island24";
        default:
            return {};
        }
    }
    // Every type that is neither in the table nor an area transition shares this model, whatever
    // the segment.
    return "Env/PetPark1/Pet_Park_Var1_Tile_to_City1";
}

// --- Record callbacks ----------------------------------------------------------------------------------

template <typename Child>
void RETileInstance::Created(std::vector<std::shared_ptr<Child>>& list, std::shared_ptr<Child> c) {
    // Joins the list even when the tile is not in the scene. A later _AddToScene walks the list
    // and places the child then.
    list.push_back(c);
    if (TileMesh) c->_AddToScene(TileMesh.get(), c->Data->Position());
    if (m_SelectNextCreatedObject) SelectChildObject(c);
    // Cleared whether or not anything was selected, so one request covers one new object and
    // cannot carry over to a later, unrelated one.
    m_SelectNextCreatedObject = false;
}

void RETileInstance::OnCoinCreated(const std::shared_ptr<RECoinData>& coin) {
    Created(EditorCoins, std::make_shared<RECoinInstance>(this, coin));
}
void RETileInstance::OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) {
    Created(EditorCoinSets, std::make_shared<RECoinSetInstance>(this, coin));
}
void RETileInstance::OnCoinCurveCreated(const std::shared_ptr<RECoinCurveData>& coin) {
    Created(EditorCoinCurves, std::make_shared<RECoinCurveInstance>(this, coin));
}
// Repeats the steps of Created because an obstacle is placed by its StartPosition, where the other
// four kinds use Position.
void RETileInstance::OnObstacleCreated(const std::shared_ptr<REObstacleData>& obs) {
    auto o = std::make_shared<REObstacleInstance>(this, obs);
    EditorObstacles.push_back(o);
    if (TileMesh) o->_AddToScene(TileMesh.get(), obs->StartPosition());
    if (m_SelectNextCreatedObject) SelectChildObject(o);
    m_SelectNextCreatedObject = false;
}
void RETileInstance::OnPowerupCreated(const std::shared_ptr<REPowerupData>& pow) {
    Created(EditorPowerups, std::make_shared<REPowerupInstance>(this, pow));
}
void RETileInstance::OnCoinRemoved(const std::shared_ptr<RECoinData>& coin) {
    dropByRecord(EditorCoins, coin);
}
void RETileInstance::OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) {
    dropByRecord(EditorCoinSets, coin);
}
void RETileInstance::OnCoinCurveRemoved(const std::shared_ptr<RECoinCurveData>& coin) {
    dropByRecord(EditorCoinCurves, coin);
}
void RETileInstance::OnObstacleRemoved(const std::shared_ptr<REObstacleData>& obs) {
    dropByRecord(EditorObstacles, obs);
}
void RETileInstance::OnPowerupRemoved(const std::shared_ptr<REPowerupData>& pow) {
    dropByRecord(EditorPowerups, pow);
}

// The argument is ignored and the type is read from the record, so the record must hold the new
// type before it sends this callback.
void RETileInstance::OnTileTypeChanged(enCellType) {
    _UpdateGUIWidgets();
    // Rebuilds the model in the same place under the same parent. A tile that is not in the scene
    // is left alone, as _AddToScene will pick the model from the current type.
    if (TileMesh) _AddToScene(m_Parent.get(), m_Position);
    // Done after the rebuild, so the segment lays out its tiles with the new model in place.
    if (CurrentParent) CurrentParent->_RefreshPositions();
}

// --- What the children ask -----------------------------------------------------------------------------

namespace {
// Removes the child's record from the tile record at the start of the next frame, then unselects it.
template <typename Child, typename Remove>
void queueRemove(RETileInstance& tile, const std::shared_ptr<Child>& child, Remove remove) {
    if (!child) return;
    // Both pointers are weak, so waiting work keeps neither the record nor the child alive. If
    // either is gone by the time it runs, nothing is removed.
    std::weak_ptr<RETileData> record = tile.data;
    std::weak_ptr<Child> weak = child;
    tile.Queue([record, weak, remove, editor = tile.EditorHandle()] {
        auto r = record.lock();
        auto c = weak.lock();
        // The locked pointer c also carries the child through the removal: the record's callback
        // drops it from the tile's list, yet it must still exist to be unselected below.
        if (!r || !c) return;
        (r.get()->*remove)(c->Data);
        if (auto e = editor.lock()) e->UnselectObjectIfSelected(c);
    });
}
} // namespace

void RETileInstance::RemoveFromTile(const std::shared_ptr<REPowerupInstance>& powerup) {
    queueRemove(*this, powerup, &RETileData::RemovePowerup);
}
void RETileInstance::RemoveFromTile(const std::shared_ptr<REObstacleInstance>& obstacle) {
    queueRemove(*this, obstacle, &RETileData::RemoveObstacle);
}
void RETileInstance::RemoveFromTile(const std::shared_ptr<RECoinInstance>& coin) {
    queueRemove(*this, coin, &RETileData::RemoveCoin);
}
void RETileInstance::RemoveFromTile(const std::shared_ptr<RECoinSetInstance>& coin) {
    queueRemove(*this, coin, &RETileData::RemoveCoinSet);
}
void RETileInstance::RemoveFromTile(const std::shared_ptr<RECoinCurveInstance>& coin) {
    queueRemove(*this, coin, &RETileData::RemoveCoinCurve);
}

// The flag is set before the record is changed, because the callback that makes the new child
// reads and clears it. The other instances of the record get a copy too, but only this tile asked
// for a selection.
void RETileInstance::Duplicate(const REObstacleData& obsData) {
    m_SelectNextCreatedObject = true;
    data->DuplicateObstacle(obsData);
}
void RETileInstance::Duplicate(const REPowerupData& powData) {
    m_SelectNextCreatedObject = true;
    data->DuplicatePowerup(powData);
}
void RETileInstance::Duplicate(const RECoinData& coinData) {
    m_SelectNextCreatedObject = true;
    data->DuplicateCoin(coinData);
}
void RETileInstance::Duplicate(const RECoinSetData& coinData) {
    m_SelectNextCreatedObject = true;
    data->DuplicateCoinSet(coinData);
}
void RETileInstance::Duplicate(const RECoinCurveData& coinData) {
    m_SelectNextCreatedObject = true;
    data->DuplicateCoinCurve(coinData);
}

// Opens the tile's row in the hierarchy in any case, so the new child can be seen, but selects the
// child only if the modifier key is held at this moment.
void RETileInstance::SelectChildObject(const std::shared_ptr<REBaseInstance>& newObj) {
    _Expanded = true;
    if (newObj && engine::Input::getKey(RESettings::CreateAndSelectModifier)) newObj->_OnClickedInHeirarchy();
}

// Finds the real kind of the child and passes it to the overload for that kind, which queues the
// removal. A null pointer or an object of another kind matches none of the casts and is ignored.
void RETileInstance::RemoveChild(const std::shared_ptr<REBaseInstance>& obj) {
    if (auto p = std::dynamic_pointer_cast<REPowerupInstance>(obj)) return RemoveFromTile(p);
    if (auto o = std::dynamic_pointer_cast<REObstacleInstance>(obj)) return RemoveFromTile(o);
    if (auto c = std::dynamic_pointer_cast<RECoinInstance>(obj)) return RemoveFromTile(c);
    if (auto s = std::dynamic_pointer_cast<RECoinSetInstance>(obj)) return RemoveFromTile(s);
    if (auto k = std::dynamic_pointer_cast<RECoinCurveInstance>(obj)) return RemoveFromTile(k);
}

// Null while the tile is out of the scene, so callers must check the result. The address in the
// log tells one instance from another.
engine::Transform* RETileInstance::GetCurrentTransform() {
    if (engine::GameObject* m = TileMesh.get()) return m->transform();
    ZXDebug::Log("Bad Transform for RETileInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                 "]");
    return nullptr;
}

// --- Scene ---------------------------------------------------------------------------------------------

void RETileInstance::_AddToScene(engine::GameObject* parent, engine::Vec3 position) {
    // Stored even when null, since OnTileTypeChanged passes it back in to rebuild the tile where
    // it stood.
    m_Parent = parent;
    // Clears the old model first, so calling this on a tile already in the scene replaces its
    // model instead of leaving a second one behind.
    _RemoveFromScene();
    std::string path = ModelPath(data ? data->Type() : enCellType::StartTile, CurrentParent);
    // An area that names no model for this type shows the model the type has outside a segment.
    if (path.empty()) path = ModelPath(data ? data->Type() : enCellType::StartTile, nullptr);
    engine::GameObject* model = REModelTools::InstantiateModel(path);
    // Reached when the path gives no model, so a missing asset still leaves the tile visible and
    // selectable.
    if (!model) model = REModelTools::InstantiateModel(FallbackModel);
    if (!model) model = engine::GameObject::create("Tile"); // the children still need somewhere to stand
    TileMesh = model;
    REModelTools::ApplyMeshCollidersToObject(model);
    // Needs the tile to be owned by a shared pointer already; otherwise shared_from_this throws.
    REModelTools::ApplyMouseSelectorsToObject(model, shared_from_this());
    _PolyCount = REModelTools::CalculateObjectTriangleCount(model);
    if (engine::GameObject* p = m_Parent.get()) model->transform()->setParent(p->transform(), false);
    _SetPosition(position);
    // The children are placed last, because their models hang under this one.
    engine::GameObject* mesh = TileMesh.get();
    for (const auto& c : EditorCoins)
        c->_AddToScene(mesh, c->Data->Position());
    for (const auto& o : EditorObstacles)
        o->_AddToScene(mesh, o->Data->StartPosition());
    for (const auto& p : EditorPowerups)
        p->_AddToScene(mesh, p->Data->Position());
    for (const auto& s : EditorCoinSets)
        s->_AddToScene(mesh, s->Data->Position());
    for (const auto& k : EditorCoinCurves)
        k->_AddToScene(mesh, k->Data->Position());
    UpdatePolyCounts();
}

// Remembers the position even without a model. It is local to the parent, while _GetWorldPosition
// reads the place in the world.
void RETileInstance::_SetPosition(engine::Vec3 position) {
    m_Position = position;
    if (engine::GameObject* m = TileMesh.get()) m->transform()->setLocalPosition(position);
}

void RETileInstance::_RemoveFromScene() {
    // The children's models hang under the tile's: they go with it, and the children forget them.
    for (const auto& c : EditorCoins)
        c->_RemoveFromScene();
    for (const auto& o : EditorObstacles)
        o->_RemoveFromScene();
    for (const auto& p : EditorPowerups)
        p->_RemoveFromScene();
    for (const auto& s : EditorCoinSets)
        s->_RemoveFromScene();
    for (const auto& k : EditorCoinCurves)
        k->_RemoveFromScene();
    // Follows the loops above, so that each child has let go of its model before the parent's
    // destruction takes it. Without a model this step does nothing, which lets _AddToScene call
    // the method every time.
    if (engine::GameObject* m = TileMesh.get()) engine::destroy(m);
    TileMesh.reset();
}

engine::Vec3 RETileInstance::_GetWorldPosition() {
    engine::GameObject* m = TileMesh.get();
    return m ? m->transform()->position() : engine::Vec3(0, 0, 0);
}

int RETileInstance::_GetPolyCountIncludingChildren() {
    int n = _PolyCount;
    for (const auto& c : EditorPowerups)
        n += c->_PolyCount;
    for (const auto& c : EditorObstacles)
        n += c->_PolyCount;
    for (const auto& c : EditorCoins)
        n += c->_PolyCount;
    for (const auto& c : EditorCoinSets)
        n += c->_PolyCount;
    for (const auto& c : EditorCoinCurves)
        n += c->_PolyCount;
    return n;
}

// Adds up triangles under one label per kind. Two obstacles of the same type with 120 and 80
// triangles give a single entry of 200.
void RETileInstance::UpdatePolyCounts() {
    m_PolyCounts.clear();
    // Searches the list in turn instead of using a map, so the inspector shows labels in the order
    // they were first met. A new label starts with the count given.
    auto add = [this](const std::string& key, int n) {
        for (auto& [k, v] : m_PolyCounts)
            if (k == key) {
                v += n;
                return;
            }
        m_PolyCounts.emplace_back(key, n);
    };
    // The tile's own model goes in first and so heads the list.
    m_PolyCounts.emplace_back("Scenery", _PolyCount);
    for (const auto& s : EditorCoinSets)
        add("Coins", s->_PolyCount);
    for (const auto& k : EditorCoinCurves)
        add("Coins", k->_PolyCount);
    for (const auto& o : EditorObstacles)
        add(std::string(enumName(o->Data->ObsType())), o->_PolyCount);
    for (const auto& p : EditorPowerups)
        add("Powerups", p->_PolyCount);
}

void RETileInstance::_OnPostRender() {
    engine::GameObject* m = TileMesh.get();
    if (!m) return;
    // The model's origin is at its centre, so the grid starts half a length back on x and z: a
    // tile at world x 40 has its first line at 40 - 19.995 = 20.005.
    const float half = TileLength * 0.5f;
    const engine::Vec3 world = m->transform()->position();
    // The small lift keeps the lines from lying in the same plane as ground at the tile's height,
    // where they would flicker.
    const engine::Vec3 o(world.x - half, m_Position.y + 0.01f, world.z - half);
    // Holds the step at or above the minimum. A step of zero would never end the loop below.
    const float step = std::max(RESettings::Gridstep, RESettings::GridStepMinimum);
    const engine::Material& material = *RESettings::LineMaterial();
    // Each pass draws one line along z and one along x. With a step of 10 it runs for 0, 10, 20
    // and 30, giving four lines each way and none on the far edge.
    for (float s = 0; s < TileLength; s += step) {
        REModelTools::DrawLine(engine::Vec3(o.x + s, o.y, o.z), engine::Vec3(o.x + s, o.y, o.z + TileLength),
                               RESettings::GridColor, material);
        REModelTools::DrawLine(engine::Vec3(o.x, o.y, o.z + s), engine::Vec3(o.x + TileLength, o.y, o.z + s),
                               RESettings::GridColor, material);
    }
}

// --- Hierarchy and inspector ---------------------------------------------------------------------------

void RETileInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, true);
    _DrawExpandedGUI(level + 1);
}

// A closed tile draws none of its children, so their rows cost nothing until it is opened.
void RETileInstance::_DrawExpandedGUI(int level) {
    if (!_Expanded) return;
    for (const auto& c : EditorPowerups)
        c->_DrawGUIInHierarchy(level);
    for (const auto& c : EditorObstacles)
        c->_DrawGUIInHierarchy(level);
    for (const auto& c : EditorCoins)
        c->_DrawGUIInHierarchy(level);
    for (const auto& c : EditorCoinSets)
        c->_DrawGUIInHierarchy(level);
    for (const auto& c : EditorCoinCurves)
        c->_DrawGUIInHierarchy(level);
}

void RETileInstance::_UpdateGUIWidgets() {
    if (data) m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(data->Type()));
}

// The rectangle is static, so one call moves the inspector window for all tiles.
void RETileInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

// Needs a record: the name, type and buttons read it unchecked.
bool RETileInstance::_DrawInspectorWindow() {
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Tile Inspector", r);
    engine::gui::beginHorizontal();
    REUtility::Label(data->Name);
    REUtility::Label("Polys: " + std::to_string(_GetPolyCountIncludingChildren()));
    if (engine::gui::layoutButton("Rename")) {
        // The name is copied now, so the queued call does not depend on this tile still existing.
        std::string original = data->Name;
        Queue([original, editor = EditorHandle()] {
            if (auto e = editor.lock()) e->OpenRenameDialog(original, true);
        });
    }
    engine::gui::endHorizontal();
    engine::gui::space(16);
    for (const auto& [key, count] : m_PolyCounts)
        REUtility::Label(key + ": " + std::to_string(count));
    engine::gui::space(16);
    engine::gui::beginHorizontal();
    REUtility::Label("Type:");
    int chosen = m_TypeDropDown.List(engine::GuiRect{0, 0, 100, 16}, m_TileTypeDropdownContent());
    engine::gui::endHorizontal();
    // The first test keeps an unchanged choice from rebuilding every instance on each draw. The
    // range tests keep a result outside the list from being cast to a type.
    if (chosen != static_cast<int>(data->Type()) && chosen >= 0 &&
        chosen <= static_cast<int>(enCellType::CoinBurst))
        data->SetType(static_cast<enCellType>(chosen)); // tells every subscribed tile, marks the record

    engine::gui::space(16);
    std::weak_ptr<REBaseInstance> weak = weak_from_this();
    auto create = [this, weak](void (RETileData::*make)()) {
        // Read at the click, because the key may have been released by the time the queued work
        // runs.
        const bool shift = REUtility::ShiftHeld();
        Queue([weak, make, shift] {
            auto self = std::static_pointer_cast<RETileInstance>(weak.lock());
            if (!self || !self->data) return;
            // Set just before the record makes the object, so the callback finds it. Without Shift
            // the flag is left as it was.
            if (shift) self->m_SelectNextCreatedObject = true;
            (self->data.get()->*make)();
        });
    };
    engine::gui::beginHorizontal();
    if (engine::gui::layoutButton("+ Powerup")) create(&RETileData::CreateNewPowerup);
    if (engine::gui::layoutButton("+ Obstacle")) create(&RETileData::CreateNewObstacle);
    engine::gui::endHorizontal();
    engine::gui::beginHorizontal();
    if (engine::gui::layoutButton("+ Coin Set")) create(&RETileData::CreateNewCoinSet);
    if (engine::gui::layoutButton("+ Coin Curve")) create(&RETileData::CreateNewCoinCurve);
    engine::gui::endHorizontal();

    engine::gui::space(16);
    auto withSegment = [this, weak](void (RESegmentInstance::*move)(const std::shared_ptr<RETileInstance>&)) {
        Queue([weak, move] {
            auto self = std::static_pointer_cast<RETileInstance>(weak.lock());
            // The segment is looked up when the work runs, not at the click, so a tile that has
            // left its segment meanwhile is not moved.
            if (self && self->CurrentParent) (self->CurrentParent->*move)(self);
        });
    };
    engine::gui::beginHorizontal();
    if (engine::gui::layoutButton("Move Up List")) withSegment(&RESegmentInstance::MoveTileUpList);
    if (engine::gui::layoutButton("Move Down List")) withSegment(&RESegmentInstance::MoveTileDownList);
    engine::gui::endHorizontal();

    engine::gui::space(32);
    if (CurrentParent) {
        if (engine::gui::layoutButton("Remove Tile From Segment"))
            Queue([weak] {
                auto self = std::static_pointer_cast<RETileInstance>(weak.lock());
                if (!self) return;
                // Comes before the segment lets go of the tile, so the record stops calling it
                // even if something else keeps it alive for a while. The locked pointer holds the
                // tile until the end of this function.
                self->Unsubscribe();
                if (self->CurrentParent) self->CurrentParent->RemoveTileFromList(self);
            });
    } else if (engine::gui::layoutButton("Remove Tile From Workspace")) {
        Queue([weak, editor = EditorHandle()] {
            auto self = std::static_pointer_cast<RETileInstance>(weak.lock());
            if (!self) return;
            self->Unsubscribe();
            if (auto e = editor.lock()) e->RemoveFromWorkspace(self);
        });
    }
    return EndInspector(r);
}
