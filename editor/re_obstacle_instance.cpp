/*
 * Shows one obstacle record in the editor and turns user input into changes of that record.
 * Inspector controls, vector widgets and keys write to Data; its setters store a changed value and
 * call back the On... methods here, which bring model and widgets into line and mark the tile
 * dirty. Coin sets take the same round trip, so EditorCoinSets follows the record's list. Because
 * SetMeshFromType uses shared_from_this, a shared_ptr must own the instance before it enters the
 * scene.
 */
#include "editor/re_obstacle_instance.h"

#include "editor/re_coin_instances.h"
#include "editor/re_keyboard_editing.h"
#include "editor/re_model_tools.h"
#include "editor/re_settings.h"
#include "editor/re_tile_instance.h"
#include "editor/re_utility.h"
#include "foundation/zx_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/material.h"

#include <algorithm>

using engine::Vec3;

namespace {

// The bound is inclusive and counting starts at 0, so a name's index equals its enum value. The
// inspector relies on this when it casts a chosen index back to the enum: with last = 2 the list
// holds three names and index 2 means value 2.
template <typename E> std::vector<std::string> namesUpTo(int last) {
    std::vector<std::string> out;
    for (int i = 0; i <= last; ++i)
        out.emplace_back(enumName(static_cast<E>(i)));
    return out;
}

// A reference whose object is null is only cleared. The reset after destroy leaves nothing behind
// for a second call to destroy again.
void destroyRef(engine::Ref<engine::GameObject>& ref) {
    if (engine::GameObject* g = ref.get()) engine::destroy(g);
    ref.reset();
}

} // namespace

const std::vector<std::string>& REObstacleInstance::m_ObstacleTypeDropdownContent() {
    // Built on the first call and shared by all obstacles afterwards. The count is lowered by one
    // because namesUpTo includes its last value.
    static const auto names = namesUpTo<YBObstacleType>(YB_OBSTACLE_TYPE_COUNT - 1);
    return names;
}
const std::vector<std::string>& REObstacleInstance::m_HitSoundDropdownContent() {
    // The list ends at WOOD, so a sound placed after it in the enum stays out of the dropdown
    // until this bound moves. The idle sound and animation lists depend on their last names in the
    // same way.
    static const auto names = namesUpTo<ObstacleHitSound>(static_cast<int>(ObstacleHitSound::WOOD));
    return names;
}
const std::vector<std::string>& REObstacleInstance::m_IdleSoundDropdownContent() {
    static const auto names = namesUpTo<ObstacleIdleSound>(static_cast<int>(ObstacleIdleSound::BUS_MOVING));
    return names;
}
const std::vector<std::string>& REObstacleInstance::m_AnimationOverrideDropDownContent() {
    static const auto names = namesUpTo<ObstacleAnimationType>(static_cast<int>(ObstacleAnimationType::SWIM));
    return names;
}

REEditorHandle REObstacleInstance::EditorHandle() const {
    return GivenOrParentsEditor(TileParent);
}

REObstacleInstance::REObstacleInstance(RETileInstance* parent, std::shared_ptr<REObstacleData> data)
    : Data(std::move(data)), TileParent(parent) {
    if (parent) m_Editor = parent->EditorHandle();
    // The record stores a plain pointer and does not own this object, so the destructor has to
    // take the entry out again.
    Data->SubscribedObstacles.push_back(this);
    // The vector widgets report edits through this signal, so the inspector ignores what their
    // OnDraw returns. The lambdas write to the record alone; the model follows through
    // OnPositionsChanged and OnRotationsChanged. Capturing this holds because the widgets are
    // members and end with the object.
    m_StartPositionWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetStartPosition(v); });
    m_EndPositionWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetEndPosition(v); });
    m_StartRotationWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetStartRotation(v); });
    m_EndRotationWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetEndRotation(v); });
    // The inspector rectangle is static and shared by all obstacles, so the first one made
    // computes it; after that _OnScreenSizeChanged keeps it current.
    static bool rectMade = false;
    if (!rectMade) {
        UpdateInspectorRect();
        rectMade = true;
    }
    // Covers the coin sets the record already has, which were never announced to this subscriber.
    // Later ones arrive through OnCoinSetCreated. Nothing enters the scene until _AddToScene.
    for (const auto& c : Data->CoinSetData)
        EditorCoinSets.push_back(std::make_shared<RECoinSetInstance>(this, c));
    _UpdateGUIWidgets();
}

REObstacleInstance::~REObstacleInstance() {
    // The record is shared and may outlive this object, and its next notification would then call
    // through a dangling pointer. The cast names the subscriber base, whose address is what the
    // constructor stored.
    std::erase(Data->SubscribedObstacles, static_cast<IREObstacleSubscriber*>(this));
    // The coin sets are let go while the model they hang under still exists.
    EditorCoinSets.clear();
    destroyRef(ObstacleMesh);
    destroyRef(ObstacleEndMesh);
}

void REObstacleInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

// Gives a usable path for whatever value comes in: the range test keeps values outside the enum
// away from enumName, and both such a value and a type without a configured path end at the post
// box model.
std::string REObstacleInstance::GetMeshResourcePathFromType(YBObstacleType type) {
    const int v = static_cast<int>(type);
    if (v >= 0 && v < YB_OBSTACLE_TYPE_COUNT) {
        std::string_view path = RESettings::ResourceData(enumName(type));
        if (!path.empty()) return std::string(path);
    }
    return "Obstacles/New/PostBox";
}

// Each failed check logs and leaves the object where it is, without a tile as parent. The tile's
// model is tested before its transform is asked for, since the transform is what the object gets
// attached to.
void REObstacleInstance::ParentObjectToTile(engine::GameObject* object, RETileInstance* tile) {
    if (!object) {
        engine::Log::info("ParentObjectToTile: Object/Transform null");
        return;
    }
    if (!tile) {
        engine::Log::info("ParentObjectToTile: tile null");
        return;
    }
    if (!tile->TileMesh) {
        engine::Log::info("ParentObjectToTile: tile.TileMesh null");
        return;
    }
    object->transform()->setParent(tile->GetCurrentTransform(), false);
}

// Rebuilds the start model from nothing. The old models and the coins under them go first, so a
// failed load leaves an empty ObstacleMesh and a triangle count of 0 rather than the previous
// model.
void REObstacleInstance::SetMeshFromType(YBObstacleType type) {
    _RemoveFromScene();
    engine::GameObject* mesh = REModelTools::InstantiateModel(GetMeshResourcePathFromType(type));
    if (!mesh) return; // named in the log by the loader; the obstacle shows nothing
    ObstacleMesh = mesh;
    REModelTools::ApplyMeshCollidersToObject(mesh);
    // Hands the model a shared pointer to this instance, so this method must not run from the
    // constructor, where shared_from_this has no owner yet.
    REModelTools::ApplyMouseSelectorsToObject(mesh, shared_from_this());
    // Measured before the model is parented and posed, so the start position is not part of the
    // bounds; _OnPostRender adds the world position itself.
    REModelTools::CalculateColliderBounds(mesh, m_BoundsMin, m_BoundsMax);
    _PolyCount = REModelTools::CalculateObjectTriangleCount(mesh);
    ParentObjectToTile(mesh, TileParent);
    // Set after parenting, because the record's nodes are local to the tile.
    mesh->transform()->setLocalPosition(Data->StartPosition());
    mesh->transform()->setLocalRotation(engine::quatFromEuler(Data->StartRotation()));
    _UpdateGUIWidgets();
}

// Leaves the removal to a queued step, since it erases from EditorCoinSets and would upset a loop
// running over that list, such as the one in _DrawExpandedGUI. The step holds weak pointers and
// does nothing if the record or the coin set has gone by the time it runs.
void REObstacleInstance::RemoveFromTile(const std::shared_ptr<RECoinSetInstance>& coin) {
    if (!coin) return;
    std::weak_ptr<REObstacleData> record = Data;
    std::weak_ptr<RECoinSetInstance> weak = coin;
    Queue([record, weak, editor = EditorHandle()] {
        auto r = record.lock();
        auto c = weak.lock();
        if (!r || !c) return;
        // This calls back OnCoinSetRemoved, which drops the entry in EditorCoinSets. The locked
        // pointer c keeps the instance alive for the unselect that follows.
        r->RemoveCoinSet(c->Data);
        if (auto e = editor.lock()) e->UnselectObjectIfSelected(c);
    });
}

// --- Record changes ------------------------------------------------------------------------------------

void REObstacleInstance::MarkTile() {
    if (TileParent && TileParent->data) TileParent->data->SetIsDirty(true);
}

void REObstacleInstance::OnTypeChanged(YBObstacleType type) {
    engine::Log::info("REObstacleInstance.OnTypeChanged");
    // An obstacle outside the scene has no model to replace; _AddToScene will read the new type
    // from the record.
    if (ObstacleMesh) SetMeshFromType(type);
    MarkTile();
}
// The new value is not needed as an argument: the record stores it before notifying, and
// _UpdateGUIWidgets reads everything from the record again. The sound, speed and distance handlers
// below work the same way.
void REObstacleInstance::OnAnimationOverrideChanged(ObstacleAnimationType) {
    engine::Log::info("REObstacleInstance.Onanimationchanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnHitSoundChanged(ObstacleHitSound) {
    engine::Log::info("REObstacleInstance.onhitsoundchanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnIdleSoundChanged(ObstacleIdleSound) {
    engine::Log::info("REObstacleInstance.onidlesoundchanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnScaleChanged(float scale) {
    engine::Log::info("REObstacleInstance.OnScaleChanged");
    if (engine::GameObject* m = ObstacleMesh.get()) m->transform()->setLocalScale(Vec3(scale, scale, scale));
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnSpeedChanged(float) {
    engine::Log::info("REObstacleInstance.OnSpeedChanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnRotationSpeedChanged(float) {
    engine::Log::info("REObstacleInstance.OnRotationSpeedChanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnActivationDistanceChanged(float) {
    engine::Log::info("REObstacleInstance.OnActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnRotationActivationDistanceChanged(float) {
    engine::Log::info("REObstacleInstance.OnRotationActivationDistanceChanged");
    _UpdateGUIWidgets();
    MarkTile();
}
// Runs for a change of either node. The end position goes unused here because KeepEndMesh poses
// the end marker from the record.
void REObstacleInstance::OnPositionsChanged(Vec3 start, Vec3) {
    if (engine::GameObject* m = ObstacleMesh.get()) m->transform()->setLocalPosition(start);
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnRotationsChanged(Vec3 start, Vec3) {
    if (engine::GameObject* m = ObstacleMesh.get())
        m->transform()->setLocalRotation(engine::quatFromEuler(start));
    _UpdateGUIWidgets();
    MarkTile();
}
void REObstacleInstance::OnCoinSetCreated(const std::shared_ptr<RECoinSetData>& coin) {
    auto c = std::make_shared<RECoinSetInstance>(this, coin);
    EditorCoinSets.push_back(c);
    // Without a model there is nothing to hang the coins on; _AddToScene places the set later, as
    // it is already in EditorCoinSets.
    if (engine::GameObject* m = ObstacleMesh.get()) c->_AddToScene(m, coin->Position());
    if (TileParent) TileParent->_SetDirty();
}
void REObstacleInstance::OnCoinSetRemoved(const std::shared_ptr<RECoinSetData>& coin) {
    // Matches by record identity, not by content, so two coin sets with equal values stay
    // distinct. A record with no instance here is ignored.
    auto it = std::find_if(EditorCoinSets.begin(), EditorCoinSets.end(),
                           [&](const auto& c) { return c->Data == coin; });
    if (it == EditorCoinSets.end()) return;
    (*it)->_RemoveFromScene();
    EditorCoinSets.erase(it);
    if (TileParent) TileParent->_SetDirty();
}

// --- Base operations -----------------------------------------------------------------------------------

std::string REObstacleInstance::_GetHeirarchyName() {
    return "Obstacle: " + std::string(enumName(Data->ObsType()));
}

// Copies the whole record into the controls, so any handler can call it whichever field changed.
// The enum values serve directly as dropdown indices, which fits lists that start at 0.
void REObstacleInstance::_UpdateGUIWidgets() {
    m_StartPositionWidget.SetPosition(Data->StartPosition());
    m_EndPositionWidget.SetPosition(Data->EndPosition());
    m_StartRotationWidget.SetPosition(Data->StartRotation());
    m_EndRotationWidget.SetPosition(Data->EndRotation());
    m_ActivationDistanceWidget.SetValue(Data->ActivationDistance());
    m_RotationActivationDistanceWidget.SetValue(Data->RotationActivationDistance());
    m_SpeedWidget.SetValue(Data->Speed());
    m_RotationSpeedWidget.SetValue(Data->RotationSpeed());
    m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(Data->ObsType()));
    m_HitSoundDropDown.SetSelectedItemIndex(static_cast<int>(Data->HitSound()));
    m_IdleSoundDropDown.SetSelectedItemIndex(static_cast<int>(Data->IdleSound()));
    m_AnimationOverrideDropDown.SetSelectedItemIndex(static_cast<int>(Data->AnimationOverride()));
}

// The end marker belongs to the selected state, so it goes with the focus; KeepEndMesh makes it
// anew on a later _Update if the nodes are still apart.
void REObstacleInstance::_OnLostFocusInHeirarchy() {
    destroyRef(ObstacleEndMesh);
    REBaseInstance::_OnLostFocusInHeirarchy();
}

// Both arguments are unused: the parent comes from TileParent and the pose from the record. Since
// SetMeshFromType clears the scene first, a repeated call replaces the model instead of adding
// another.
void REObstacleInstance::_AddToScene(engine::GameObject*, Vec3) {
    SetMeshFromType(Data->ObsType());
    engine::GameObject* mesh = ObstacleMesh.get();
    for (const auto& c : EditorCoinSets)
        c->_AddToScene(mesh, c->Data->Position());
}

void REObstacleInstance::_RemoveFromScene() {
    for (const auto& c : EditorCoinSets)
        c->_RemoveFromScene(); // their coins hang under the obstacle's model
    destroyRef(ObstacleMesh);
    destroyRef(ObstacleEndMesh);
    _PolyCount = 0;
}

// Shift picks the end node here just as it does in _Update, so the reported position follows the
// node being edited. Without an end marker it falls back to the start model, and without that to
// the origin.
Vec3 REObstacleInstance::_GetWorldPosition() {
    if (REUtility::ShiftHeld())
        if (engine::GameObject* e = ObstacleEndMesh.get()) return e->transform()->position();
    if (engine::GameObject* m = ObstacleMesh.get()) return m->transform()->position();
    return Vec3(0, 0, 0);
}

// Null while the obstacle has no model, so callers must test the result.
engine::Transform* REObstacleInstance::GetCurrentTransform() {
    if (engine::GameObject* m = ObstacleMesh.get()) return m->transform();
    ZXDebug::Log("Bad Transform for REObstacleInstance[" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                 "]");
    return nullptr;
}

// Takes coin sets only; a null pointer or another kind of child fails the cast and is ignored.
void REObstacleInstance::RemoveChild(const std::shared_ptr<REBaseInstance>& obj) {
    if (auto c = std::dynamic_pointer_cast<RECoinSetInstance>(obj)) RemoveFromTile(c);
}

void REObstacleInstance::_SetDirty() {
    if (TileParent) TileParent->_SetDirty();
}

void REObstacleInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
    // Raises the guides by 0.01 so they do not lie exactly in the plane of geometry at the same
    // height.
    const Vec3 lift(0, 0.01f, 0);
    const engine::Material& material = *RESettings::LineMaterial();
    if (!RESameVector(Data->StartPosition(), Data->EndPosition())) {
        // The nodes are the obstacle's positions in its tile: the line is drawn in the tile's frame, where
        // the meshes stand.
        engine::Transform* frame = TileParent ? TileParent->GetCurrentTransform() : nullptr;
        Vec3 a = frame ? frame->transformPoint(Data->StartPosition()) : Data->StartPosition();
        Vec3 b = frame ? frame->transformPoint(Data->EndPosition()) : Data->EndPosition();
        REModelTools::DrawLine(a + lift, b + lift, RESettings::LineObstaclePositionColor, material);
    }
    // The box stays aligned to the world axes. With the model at (1, 0, 5) and bounds from (-1, 0,
    // -1) to (1, 2, 1), lo is (0, 0.01, 4) and hi is (2, 2.01, 6).
    const Vec3 c = _GetWorldPosition() + lift;
    const Vec3 lo = c + m_BoundsMin, hi = c + m_BoundsMax;
    const engine::Color& k = RESettings::BoundsColor;
    // Draws the four edges at one z. Two calls give eight edges, and the four lines along z after
    // them complete the twelve of the box.
    auto face = [&](float z) {
        REModelTools::DrawLine(Vec3(lo.x, lo.y, z), Vec3(hi.x, lo.y, z), k, material);
        REModelTools::DrawLine(Vec3(hi.x, lo.y, z), Vec3(hi.x, hi.y, z), k, material);
        REModelTools::DrawLine(Vec3(hi.x, hi.y, z), Vec3(lo.x, hi.y, z), k, material);
        REModelTools::DrawLine(Vec3(lo.x, hi.y, z), Vec3(lo.x, lo.y, z), k, material);
    };
    face(lo.z);
    face(hi.z);
    REModelTools::DrawLine(Vec3(lo.x, lo.y, lo.z), Vec3(lo.x, lo.y, hi.z), k, material);
    REModelTools::DrawLine(Vec3(hi.x, lo.y, lo.z), Vec3(hi.x, lo.y, hi.z), k, material);
    REModelTools::DrawLine(Vec3(hi.x, hi.y, lo.z), Vec3(hi.x, hi.y, hi.z), k, material);
    REModelTools::DrawLine(Vec3(lo.x, hi.y, lo.z), Vec3(lo.x, hi.y, hi.z), k, material);
}

// --- Hierarchy and inspector ---------------------------------------------------------------------------

void REObstacleInstance::_DrawGUIInHierarchy(int level) {
    DrawHierarchyRow(level, !EditorCoinSets.empty());
    _DrawExpandedGUI(level + 1);
}

void REObstacleInstance::_DrawExpandedGUI(int level) {
    if (!_Expanded) return;
    for (const auto& c : EditorCoinSets)
        c->_DrawGUIInHierarchy(level);
}

bool REObstacleInstance::_DrawInspectorWindow() {
    // A copy, so the begin and end calls get the same rectangle even if the shared one changes in
    // between.
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Obstacle Inspector", r);
    // Yields -1 for any index outside the list, so the casts to enum types below see listed values
    // only.
    auto dropdown = [](const char* label, GUIPopup& popup, const std::vector<std::string>& items) {
        engine::gui::beginHorizontal();
        REUtility::Label(label);
        int chosen = popup.List(engine::GuiRect{0, 0, 100, 16}, items);
        engine::gui::endHorizontal();
        return chosen >= 0 && chosen < static_cast<int>(items.size()) ? chosen : -1;
    };
    int type = dropdown("Type:", m_TypeDropDown, m_ObstacleTypeDropdownContent());
    if (type >= 0 && type != static_cast<int>(Data->ObsType()))
        Data->SetObsType(static_cast<YBObstacleType>(type));
    int hit = dropdown("Hit Sound:", m_HitSoundDropDown, m_HitSoundDropdownContent());
    if (hit >= 0 && hit != static_cast<int>(Data->HitSound()))
        Data->SetHitSound(static_cast<ObstacleHitSound>(hit));
    int idle = dropdown("Idle Sound:", m_IdleSoundDropDown, m_IdleSoundDropdownContent());
    if (idle >= 0 && idle != static_cast<int>(Data->IdleSound()))
        Data->SetIdleSound(static_cast<ObstacleIdleSound>(idle));
    int anim =
        dropdown("Animation Override:", m_AnimationOverrideDropDown, m_AnimationOverrideDropDownContent());
    if (anim >= 0 && anim != static_cast<int>(Data->AnimationOverride()))
        Data->SetAnimationOverride(static_cast<ObstacleAnimationType>(anim));

    // Each float widget returns its value on every draw, edited or not, and it reaches the record
    // only when it differs from the stored one.
    float v = m_ActivationDistanceWidget.OnDraw();
    if (v != Data->ActivationDistance()) Data->SetActivationDistance(v);
    v = m_RotationActivationDistanceWidget.OnDraw();
    if (v != Data->RotationActivationDistance()) Data->SetRotationActivationDistance(v);
    v = m_SpeedWidget.OnDraw();
    if (v != Data->Speed()) Data->SetSpeed(v);
    v = m_RotationSpeedWidget.OnDraw();
    if (v != Data->RotationSpeed()) Data->SetRotationSpeed(v);

    REUtility::Label("Start/End Position:");
    m_StartPositionWidget.OnDraw();
    m_EndPositionWidget.OnDraw();
    REUtility::Label("Start/End Rotation:");
    m_StartRotationWidget.OnDraw();
    m_EndRotationWidget.OnDraw();
    engine::gui::space(8);
    // The button call stands first in the condition so that the button is drawn even without a
    // tile; a click then does nothing.
    if (engine::gui::layoutButton("Remove Obstacle from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<REObstacleInstance>(shared_from_this()));
    if (engine::gui::layoutButton("Add Coin Set")) {
        std::weak_ptr<REObstacleData> record = Data;
        // Queued because the new set is appended to EditorCoinSets through OnCoinSetCreated. The
        // weak pointer lets the record disappear before the step runs.
        Queue([record] {
            if (auto r = record.lock()) r->CreateNewCoinSet();
        });
    }
    return EndInspector(r);
}

// --- Keyboard editing ----------------------------------------------------------------------------------

void REObstacleInstance::_Update(float dt) {
    using engine::Input;
    using engine::Key;
    // Everything below waits for this test, including the upkeep of the end marker.
    if (!REKeyboardEditing::KeysActive()) return;
    const Vec3 m = REKeyboardEditing::HeldMovement(dt);
    const Vec3 t = REKeyboardEditing::HeldTurn(dt);
    REObstacleData& d = *Data;
    // Shift edits the end node alone, which is how a still obstacle gets a path: from both nodes
    // at (0, 0, 0), a Shift move of 2 along z leaves the start there and puts the end at (0, 0,
    // 2).
    if (REUtility::ShiftHeld()) {
        d.SetEndPosition(d.EndPosition() + m);
        d.SetEndRotation(d.EndRotation() + t);
    } else {
        // Nodes that coincide move as one. The end takes the step and the start copies it; adding
        // m to each could part them if one setter treated its step as no change. Once apart, only
        // the start moves.
        if (RESameVector(d.StartPosition(), d.EndPosition())) {
            d.SetEndPosition(d.EndPosition() + m);
            d.SetStartPosition(d.EndPosition());
        } else {
            d.SetStartPosition(d.StartPosition() + m);
        }
        // Rotation is judged apart from position, so an obstacle with separate positions can still
        // turn both of its rotations together.
        if (RESameVector(d.StartRotation(), d.EndRotation())) {
            d.SetEndRotation(d.EndRotation() + t);
            d.SetStartRotation(d.EndRotation());
        } else {
            d.SetStartRotation(d.StartRotation() + t);
        }
    }
    if (Input::getKeyDown(Key::Comma)) d.SetStartRotation(d.StartRotation() + Vec3(0, 90, 0));
    if (Input::getKeyDown(Key::Period)) d.SetStartRotation(d.StartRotation() + Vec3(0, -90, 0));
    // Comes after the moves above, so the duplicate is made from the pose they just produced.
    if (REKeyboardEditing::DuplicatePressed() && TileParent) TileParent->Duplicate(d);
    KeepEndMesh();
    // Applies a lane step to x and leaves y and z alone. For coinciding nodes the end is written
    // first, because moving the start first would make the comparison fail and leave the end
    // behind. Both receive the one computed nx, so they still coincide afterwards.
    auto lane = [&](float (*step)(float)) {
        if (REUtility::ShiftHeld()) {
            Vec3 e = d.EndPosition();
            d.SetEndPosition(Vec3(step(e.x), e.y, e.z));
            return;
        }
        Vec3 s = d.StartPosition();
        const float nx = step(s.x);
        if (RESameVector(d.StartPosition(), d.EndPosition())) d.SetEndPosition(Vec3(nx, s.y, s.z));
        d.SetStartPosition(Vec3(nx, s.y, s.z));
    };
    if (Input::getKeyDown(Key::LeftBracket)) lane(&REKeyboardEditing::LaneLeft);
    if (Input::getKeyDown(Key::RightBracket)) lane(&REKeyboardEditing::LaneRight);
}

// Makes the end marker match the record: no marker while the nodes coincide, otherwise a single
// one, posed anew on each call. A type change destroys it in _RemoveFromScene, so the next call
// builds it with the new model.
void REObstacleInstance::KeepEndMesh() {
    if (RESameVector(Data->StartPosition(), Data->EndPosition())) {
        destroyRef(ObstacleEndMesh);
        return;
    }
    if (!ObstacleEndMesh && TileParent && TileParent->TileMesh) {
        // Only a marker of the end node: no colliders, so a click on it selects nothing.
        ObstacleEndMesh = REModelTools::InstantiateModel(GetMeshResourcePathFromType(Data->ObsType()),
                                                         TileParent->GetCurrentTransform());
    }
    // Tested again because the tile may have no model or the load may have failed; a later call
    // then tries once more.
    if (engine::GameObject* e = ObstacleEndMesh.get()) {
        e->transform()->setLocalPosition(Data->EndPosition());
        e->transform()->setLocalRotation(engine::quatFromEuler(Data->EndRotation()));
    }
}
