/*
 * Puts the coins of editor records on screen and turns edits back into record changes. An edit,
 * from an inspector field or the keyboard, goes to a setter of the record; the record calls back
 * its subscribers, which move or remake models and refill their fields. Instances register in the
 * record as raw pointers when constructed and remove themselves when destroyed, so the record must
 * be non-null. A shared_ptr must own them before they enter the scene, since their models receive
 * shared_from_this() as the object to select.
 */
#include "editor/re_coin_instances.h"

#include "editor/re_keyboard_editing.h"
#include "editor/re_model_tools.h"
#include "editor/re_settings.h"
#include "editor/re_tile_instance.h"
#include "editor/re_utility.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <cmath>
#include <cstdio>

using engine::Vec3;

namespace {
constexpr const char* COIN_TEMPLATE = "Powerups/Fennick/Coin";
constexpr const char* SINGLE_COIN_TEMPLATE = "Editor/mesh_pickup_coin";

// Inspector fields give floats while coin numbers are ints. Casting a float outside the int range
// is undefined, so the value is held within plus or minus 1e9, and NaN or infinity becomes 0. The
// cut goes toward zero: 7.9 gives 7 and -2.7 gives -2.
int truncated(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::fmax(-1e9f, std::fmin(std::trunc(v), 1e9f)));
}

Vec3 parentWorldPosition(REBaseInstance* parent) {
    if (!parent) return Vec3(0, 0, 0);
    engine::Transform* t = parent->GetCurrentTransform();
    return t ? t->position() : Vec3(0, 0, 0);
}
} // namespace

std::string REPositionText(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}

// --- Coin models ---------------------------------------------------------------------------------------

int RECoinMeshes::Make(const std::vector<Vec3>& positions, engine::Transform* parent,
                       const std::shared_ptr<REBaseInstance>& owner) {
    Clear();
    // Set whatever the loop achieves, so a group with zero coins still counts as shown. The record
    // remakes groups that report models, and an empty one must be among them to gain coins when
    // its number rises.
    m_Made = true;
    m_Meshes.reserve(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        engine::GameObject* coin = REModelTools::InstantiateModel(COIN_TEMPLATE, parent);
        if (!coin) break; // the loader named the missing template once; the set shows nothing more
        REModelTools::ApplyMeshCollidersToObject(coin);
        REModelTools::ApplyMouseSelectorsToObject(coin, owner);
        m_Meshes.emplace_back(coin);
    }
    Place(positions);
    engine::GameObject* first = m_Meshes.empty() ? nullptr : m_Meshes.front().get();
    // Four coins' worth, whatever their number: what a set costs on screen at once.
    return first ? 4 * REModelTools::CalculateObjectTriangleCount(first) : 0;
}

// Pairs models and positions by index and stops at the shorter list. It cannot add or drop coins,
// so a change in their number needs Make. Positions are local to the parent transform given there.
void RECoinMeshes::Place(const std::vector<Vec3>& positions) {
    for (size_t i = 0; i < m_Meshes.size() && i < positions.size(); ++i)
        if (engine::GameObject* g = m_Meshes[i].get()) g->transform()->setLocalPosition(positions[i]);
}

void RECoinMeshes::Clear() {
    for (auto& m : m_Meshes)
        if (engine::GameObject* g = m.get()) engine::destroy(g);
    m_Meshes.clear();
    m_Made = false;
}

// Averages the models that still exist: world z 0, 10 and 20 give z 10. With none it returns
// before the division and leaves out untouched.
bool RECoinMeshes::MeanWorldPosition(Vec3& out) const {
    Vec3 sum(0, 0, 0);
    int n = 0;
    for (const auto& m : m_Meshes)
        if (engine::GameObject* g = m.get()) {
            sum += g->transform()->position();
            ++n;
        }
    if (n == 0) return false;
    out = sum / static_cast<float>(n);
    return true;
}

// --- What coin sets and curves share ------------------------------------------------------------------

template <typename R, typename S> REEditorHandle RECoinGroupInstance<R, S>::EditorHandle() const {
    return GivenOrParentsEditor(Parent);
}

template <typename R, typename S>
RECoinGroupInstance<R, S>::RECoinGroupInstance(REBaseInstance* parent, std::shared_ptr<R> data)
    : Data(std::move(data)), Parent(parent) {
    if (parent) m_Editor = parent->EditorHandle();
    // The record is shared and may outlive this instance, so the destructor has to take this
    // pointer out again.
    Data->SubscribedEditorCoinSets.push_back(this);
    m_PositionWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetPosition(v); });
}

template <typename R, typename S> RECoinGroupInstance<R, S>::~RECoinGroupInstance() {
    // The list holds S pointers, and the cast yields the one the constructor stored. Without this
    // step the record would later call a destroyed object.
    std::erase(Data->SubscribedEditorCoinSets, static_cast<S*>(this));
}

// Relies on the record having recomputed its positions before calling back. It moves existing
// models; when the number of coins changes, the record removes and adds the group first.
template <typename R, typename S> void RECoinGroupInstance<R, S>::Changed() {
    _SetPosition(Data->Position());
    this->_UpdateGUIWidgets();
    if (Parent) Parent->_SetDirty();
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_OnClickedInHeirarchy() {
    this->_UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_AddToScene(engine::GameObject*, Vec3) {
    engine::Transform* parent = Parent ? Parent->GetCurrentTransform() : nullptr;
    // shared_from_this() needs an owning shared_ptr, so this cannot run from a constructor.
    // Without a parent a null transform is passed on.
    _PolyCount = CoinMeshes.Make(Data->CoinPositions(), parent, shared_from_this());
    _SetPosition(Data->Position());
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_SetPosition(Vec3) {
    CoinMeshes.Place(Data->CoinPositions());
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_RemoveFromScene() {
    CoinMeshes.Clear();
    _PolyCount = 0;
}

// Takes the middle of the shown coins, or the parent's position when no model exists, or the
// origin without a parent transform.
template <typename R, typename S> Vec3 RECoinGroupInstance<R, S>::_GetWorldPosition() {
    Vec3 p;
    return CoinMeshes.MeanWorldPosition(p) ? p : parentWorldPosition(Parent);
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_OnPostRender() {
    if (Parent) Parent->_OnPostRender();
}

template <typename R, typename S> void RECoinGroupInstance<R, S>::_Update(float dt) {
    if (!REKeyboardEditing::KeysActive()) return;
    // The helper gets the record's getter and setter, so a move by key takes the same path as a
    // typed position. The last callback hands the record to the parent for duplication.
    REKeyboardEditing::EditPosition(
        dt, [this] { return Data->Position(); }, [this](Vec3 p) { Data->SetPosition(p); },
        [this] {
            if (Parent) Parent->Duplicate(*Data);
        });
}

// The template's bodies live in this source file, so these lines generate the code that other
// files link to. A group for a further record type needs its own line.
template class RECoinGroupInstance<RECoinSetData, IRECoinSetSubscriber>;
template class RECoinGroupInstance<RECoinCurveData, IRECoinCurveSubscriber>;

// --- RECoinSetInstance ---------------------------------------------------------------------------------

RECoinSetInstance::RECoinSetInstance(REBaseInstance* parent, std::shared_ptr<RECoinSetData> data)
    : RECoinGroupInstance(parent, std::move(data)) {
    // The rectangle is one static shared by the coin sets: the first set made computes it, and
    // later ones reuse it until the screen size changes.
    static bool rectMade = false;
    if (!rectMade) {
        UpdateInspectorRect();
        rectMade = true;
    }
    // Called here because a base class constructor cannot dispatch to this override.
    _UpdateGUIWidgets();
}

void RECoinSetInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

// The inspector stores what its fields return on each draw, so they must match the record
// beforehand, or drawing would write stale values over it.
void RECoinSetInstance::_UpdateGUIWidgets() {
    m_PositionWidget.SetPosition(Data->Position());
    m_XOffsetArea.SetValue(Data->XOffset());
    m_YOffsetArea.SetValue(Data->YOffset());
    m_ZOffsetArea.SetValue(Data->ZOffset());
    m_CoinNumOffset.SetValue(static_cast<float>(Data->CoinNumOffset()));
}

bool RECoinSetInstance::_DrawInspectorWindow() {
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Coin Set Inspector", r);
    REUtility::Label("Position:");
    m_PositionWidget.OnDraw();
    engine::gui::space(8);
    // toggle changes the local copy, and the setter returns at once when the value is the same, so
    // drawing without an edit causes no callback.
    bool curved = Data->Curved();
    engine::gui::toggle("Curved", curved);
    Data->SetCurved(curved);
    engine::gui::space(8);
    Data->SetXOffset(m_XOffsetArea.OnDraw());
    Data->SetYOffset(m_YOffsetArea.OnDraw());
    Data->SetZOffset(m_ZOffsetArea.OnDraw());
    Data->SetCoinNumOffset(truncated(m_CoinNumOffset.OnDraw()));
    engine::gui::space(8);
    // The button stands first in the condition, so it is drawn even without a parent; a click then
    // has no effect.
    if (engine::gui::layoutButton("Remove Coin") && Parent) Parent->RemoveChild(shared_from_this());
    return EndInspector(r);
}

// --- RECoinCurveInstance -------------------------------------------------------------------------------

const std::vector<std::string>& RECoinCurveInstance::m_JumpTypeDropdownContent() {
    // Built once, on the first call. An entry's place in the list equals its enum value, which the
    // dropdown index relies on. The loop takes RAMP as the last value, so a type added behind it
    // needs a new bound.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i <= static_cast<int>(CoinCurveGenerator::JumpType::RAMP); ++i)
            out.emplace_back(enumName(static_cast<CoinCurveGenerator::JumpType>(i)));
        return out;
    }();
    return names;
}

RECoinCurveInstance::RECoinCurveInstance(REBaseInstance* parent, std::shared_ptr<RECoinCurveData> data)
    : RECoinGroupInstance(parent, std::move(data)) {
    static bool rectMade = false;
    if (!rectMade) {
        UpdateInspectorRect();
        rectMade = true;
    }
    _UpdateGUIWidgets();
}

void RECoinCurveInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

void RECoinCurveInstance::_UpdateGUIWidgets() {
    m_PositionWidget.SetPosition(Data->Position());
    m_CurrentSpeed.SetValue(Data->CurrentSpeed());
    m_MinCoin.SetValue(static_cast<float>(Data->MinCoins()));
    m_MaxCoin.SetValue(static_cast<float>(Data->MaxCoins()));
    m_JumpTypeDropdown.SetSelectedItemIndex(static_cast<int>(Data->JumpType()));
}

void RECoinCurveInstance::DrawJumpType() {
    engine::gui::beginHorizontal();
    REUtility::Label("Type Of Jump:");
    int chosen = m_JumpTypeDropdown.List(engine::GuiRect{0, 0, 100, 16}, m_JumpTypeDropdownContent());
    engine::gui::endHorizontal();
    if (chosen >= 0 && chosen < static_cast<int>(m_JumpTypeDropdownContent().size()) &&
        chosen != static_cast<int>(Data->JumpType()))
        Data->SetJumpType(static_cast<CoinCurveGenerator::JumpType>(chosen));
}

bool RECoinCurveInstance::_DrawInspectorWindow() {
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Coin Set Inspector", r);
    REUtility::Label("Position:");
    m_PositionWidget.OnDraw();
    engine::gui::space(16);
    // A differing value makes these setters remake the shown models, as speed and limits decide
    // how many coins the curve has.
    Data->SetCurrentSpeed(m_CurrentSpeed.OnDraw());
    Data->SetMinCoins(truncated(m_MinCoin.OnDraw()));
    Data->SetMaxCoins(truncated(m_MaxCoin.OnDraw()));
    engine::gui::space(8);
    DrawJumpType();
    engine::gui::space(8);
    bool fromCenter = Data->FromCenter();
    engine::gui::toggle("From Center", fromCenter);
    Data->SetFromCenter(fromCenter);
    engine::gui::space(8);
    if (engine::gui::layoutButton("Remove Coin") && Parent) Parent->RemoveChild(shared_from_this());
    return EndInspector(r);
}

// --- RECoinInstance ------------------------------------------------------------------------------------

REEditorHandle RECoinInstance::EditorHandle() const {
    return GivenOrParentsEditor(TileParent);
}

RECoinInstance::RECoinInstance(RETileInstance* parent, std::shared_ptr<RECoinData> data)
    : Data(std::move(data)), TileParent(parent) {
    if (parent) m_Editor = parent->EditorHandle();
    m_InspectorWindowRect = InspectorBodyRect();
    Data->SubscribedEditorCoins.push_back(this);
    m_PositionWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetPosition(v); });
    _UpdateGUIWidgets();
}

RECoinInstance::~RECoinInstance() {
    // Unsubscribing comes first, so the record holds no pointer to a coin being torn down. The
    // model is destroyed here, where a group leaves that to the destructor of RECoinMeshes.
    std::erase(Data->SubscribedEditorCoins, static_cast<IRECoinSubscriber*>(this));
    if (engine::GameObject* m = CoinMesh.get()) engine::destroy(m);
}

// A coin has one model whatever its position, so it is moved and not remade. Before it enters the
// scene, just the field is refilled.
void RECoinInstance::OnCoinDataPositionChanged(Vec3 position) {
    if (engine::GameObject* m = CoinMesh.get()) m->transform()->setLocalPosition(position);
    _UpdateGUIWidgets();
}

void RECoinInstance::_UpdateGUIWidgets() {
    m_PositionWidget.SetPosition(Data->Position());
}

void RECoinInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

void RECoinInstance::_AddToScene(engine::GameObject*, Vec3 position) {
    engine::Log::info("RECoinInstance._AddToScene");
    // Drops an earlier model, so adding twice leaves one coin. If the template then fails to load,
    // the coin has no model and a triangle count of 0.
    _RemoveFromScene();
    engine::GameObject* mesh = REModelTools::InstantiateModel(SINGLE_COIN_TEMPLATE);
    if (!mesh) return;
    CoinMesh = mesh;
    REModelTools::ApplyMeshCollidersToObject(mesh);
    REModelTools::ApplyMouseSelectorsToObject(mesh, shared_from_this());
    _PolyCount = REModelTools::CalculateObjectTriangleCount(mesh);
    // The parent is set before the position, because the position is local to the tile.
    if (TileParent)
        if (engine::Transform* t = TileParent->GetCurrentTransform()) mesh->transform()->setParent(t, false);
    _SetPosition(position);
}

void RECoinInstance::_SetPosition(Vec3 position) {
    if (engine::GameObject* m = CoinMesh.get()) m->transform()->setLocalPosition(position);
}

void RECoinInstance::_RemoveFromScene() {
    if (engine::GameObject* m = CoinMesh.get()) engine::destroy(m);
    CoinMesh.reset();
    _PolyCount = 0;
}

Vec3 RECoinInstance::_GetWorldPosition() {
    if (engine::GameObject* m = CoinMesh.get()) return m->transform()->position();
    if (TileParent)
        if (engine::Transform* t = TileParent->GetCurrentTransform()) return t->position();
    return Vec3(0, 0, 0);
}

void RECoinInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

bool RECoinInstance::_DrawInspectorWindow() {
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Coin Inspector", r);
    REUtility::Label("Position:");
    m_PositionWidget.OnDraw();
    engine::gui::space(8);
    // The cast turns the base class pointer back into the coin type; it is valid because this
    // object is a RECoinInstance.
    if (engine::gui::layoutButton("Remove Coin from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<RECoinInstance>(shared_from_this()));
    return EndInspector(r);
}

void RECoinInstance::_Update(float dt) {
    if (!REKeyboardEditing::KeysActive()) return;
    REKeyboardEditing::EditPosition(
        dt, [this] { return Data->Position(); }, [this](Vec3 p) { Data->SetPosition(p); },
        [this] {
            if (TileParent) TileParent->Duplicate(*Data);
        });
}
