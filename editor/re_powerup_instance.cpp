/*
 * Shows one power-up record of a tile as a model in the scene and lets the user edit it through an
 * inspector and the keyboard. Edits go to the record's setters, and the record calls back the
 * change handlers, which update the model and widgets and mark the tile dirty. While there is no
 * model, a change still marks the tile. The object must be owned by a shared_ptr before it is
 * added to the scene, because the mouse selectors are given shared_from_this().
 */
#include "editor/re_powerup_instance.h"

#include "editor/re_keyboard_editing.h"
#include "editor/re_model_tools.h"
#include "editor/re_settings.h"
#include "editor/re_tile_instance.h"
#include "editor/re_utility.h"
#include "foundation/zx_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

using engine::Vec3;

// The names stand in enum order from 0, so a list index can be cast to PowerUpType and back. The
// loop ends at ScratchCard: a type added after it needs this bound and the one in
// _DrawInspectorWindow moved.
const std::vector<std::string>& REPowerupInstance::m_PowerupTypeDropdownContent() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i <= static_cast<int>(PowerUpType::ScratchCard); ++i)
            out.emplace_back(enumName(static_cast<PowerUpType>(i)));
        return out;
    }();
    return names;
}

REEditorHandle REPowerupInstance::EditorHandle() const {
    return GivenOrParentsEditor(TileParent);
}

// Data must not be null, while parent may be. The record keeps a raw pointer to this object, which
// the destructor takes out again.
REPowerupInstance::REPowerupInstance(RETileInstance* parent, std::shared_ptr<REPowerupData> data)
    : Data(std::move(data)), TileParent(parent) {
    if (parent) m_Editor = parent->EditorHandle();
    Data->SubscribedPowerups.push_back(this);
    // The rectangle is static and shared by all power-up inspectors, so the first instance
    // computes it and later ones leave it to _OnScreenSizeChanged.
    static bool rectMade = false;
    if (!rectMade) {
        UpdateInspectorRect();
        rectMade = true;
    }
    m_PositionWidget.SetPosition(Data->Position());
    m_PositionWidget.OnPositionChanged.connect([this](Vec3 v) { Data->SetPosition(v); });
    _UpdateGUIWidgets();
}

REPowerupInstance::~REPowerupInstance() {
    // The record is shared and can outlive this object, so a pointer left in its list would
    // dangle. The cast gives the same pointer type, and so the same address, that the constructor
    // stored.
    std::erase(Data->SubscribedPowerups, static_cast<IREPowerupSubscriber*>(this));
    if (engine::GameObject* m = PowerupMesh.get()) engine::destroy(m);
}

void REPowerupInstance::UpdateInspectorRect() {
    m_InspectorWindowRect = InspectorBodyRect();
}

std::string REPowerupInstance::MeshPath(PowerUpType type) {
    switch (type) {
    case PowerUpType::Invincibility:
        return "Powerups/Fennick/Invincibility";
    case PowerUpType::Sprint:
        return "Editor/Powerups/mesh_pickup_sprint";
    case PowerUpType::Magnet:
        return "Powerups/Fennick/Magnet2";
    case PowerUpType::ScoreMultiplier:
        return "Powerups/Fennick/Double Score";
    case PowerUpType::DailyTaskLetter:
        return "Powerups/Fennick/PetTag";
    case PowerUpType::MonthlyCollectable:
        return "Editor/Powerups/mesh_pickup_slowtime";
    case PowerUpType::DoubleJump:
        return "Powerups/Fennick/Sprint";
    // Types without a case, such as ScratchCard, get the gift box.
    default:
        return "Powerups/Fennick/GiftBox";
    }
}

void REPowerupInstance::SetMeshFromType(PowerUpType type) {
    ZXDebug::Log("SetMeshFromType [" + std::string(enumName(type)) + "]");
    // The old model goes first, so if the new one cannot be instantiated the power-up has no model
    // and a triangle count of 0.
    _RemoveFromScene();
    engine::GameObject* mesh = REModelTools::InstantiateModel(MeshPath(type));
    if (!mesh) return;
    PowerupMesh = mesh;
    REModelTools::ApplyMeshCollidersToObject(mesh);
    REModelTools::ApplyMouseSelectorsToObject(mesh, shared_from_this());
    _PolyCount = REModelTools::CalculateObjectTriangleCount(mesh);
    if (TileParent) {
        ZXDebug::Log("Parenting PowerupMesh to " + TileParent->data->Name);
        if (engine::Transform* t = TileParent->GetCurrentTransform()) mesh->transform()->setParent(t, false);
    }
    // Set after parenting, since the record's position is local to the tile.
    _SetPosition(Data->Position());
}

void REPowerupInstance::MarkTile() {
    if (TileParent && TileParent->data) TileParent->data->SetIsDirty(true);
}

void REPowerupInstance::OnTypeChanged(PowerUpType type) {
    if (PowerupMesh) {
        SetMeshFromType(type);
        _UpdateGUIWidgets();
    }
    MarkTile();
}
void REPowerupInstance::OnSpawnChanceChanged(float) {
    if (PowerupMesh) _UpdateGUIWidgets();
    MarkTile();
}
void REPowerupInstance::OnUseGlobalSpawnChanged(bool) {
    if (PowerupMesh) _UpdateGUIWidgets();
    MarkTile();
}
void REPowerupInstance::OnPositionChanged(Vec3 position) {
    if (PowerupMesh) {
        _SetPosition(position);
        _UpdateGUIWidgets();
    }
    MarkTile();
}

std::string REPowerupInstance::_GetHeirarchyName() {
    return "Powerup: " + std::string(enumName(Data->PowType()));
}

void REPowerupInstance::_UpdateGUIWidgets() {
    m_TypeDropDown.SetSelectedItemIndex(static_cast<int>(Data->PowType()));
    m_PositionWidget.SetPosition(Data->Position());
    m_SpawnChanceStr = REGeneralNumberText(Data->SpawnChance());
}

void REPowerupInstance::_OnClickedInHeirarchy() {
    _UpdateGUIWidgets();
    REBaseInstance::_OnClickedInHeirarchy();
}

// Both arguments are ignored: the model goes under TileParent at the record's own position.
void REPowerupInstance::_AddToScene(engine::GameObject*, Vec3) {
    SetMeshFromType(Data->PowType());
}

void REPowerupInstance::_SetPosition(Vec3 position) {
    if (engine::GameObject* m = PowerupMesh.get()) m->transform()->setLocalPosition(position);
}

void REPowerupInstance::_RemoveFromScene() {
    if (engine::GameObject* m = PowerupMesh.get()) {
        ZXDebug::Log("Destroying PowerupMesh");
        engine::destroy(m);
    }
    // An empty reference makes the change handlers skip the model.
    PowerupMesh.reset();
    _PolyCount = 0;
}

Vec3 REPowerupInstance::_GetWorldPosition() {
    engine::GameObject* m = PowerupMesh.get();
    return m ? m->transform()->position() : Vec3(0, 0, 0);
}

void REPowerupInstance::_OnPostRender() {
    if (TileParent) TileParent->_OnPostRender();
}

bool REPowerupInstance::_DrawInspectorWindow() {
    const engine::GuiRect r = m_InspectorWindowRect;
    BeginInspector("Powerup Inspector", r);
    engine::gui::beginHorizontal();
    REUtility::Label("Type:");
    int chosen = m_TypeDropDown.List(engine::GuiRect{0, 0, 100, 16}, m_PowerupTypeDropdownContent());
    engine::gui::endHorizontal();
    // Storing only a valid and different choice keeps the tile from being marked dirty by merely
    // drawing the inspector.
    if (chosen >= 0 && chosen <= static_cast<int>(PowerUpType::ScratchCard) &&
        chosen != static_cast<int>(Data->PowType()))
        Data->SetPowType(static_cast<PowerUpType>(chosen));
    engine::gui::space(8);
    engine::gui::beginHorizontal();
    REUtility::Label("Spawn Chance (%):");
    engine::gui::textArea("SpawnChance", m_SpawnChanceStr, 46);
    engine::gui::endHorizontal();
    // The text is read at each draw. With 5 stored, typing 50 stores 50, while text that is no
    // number leaves 5 in place.
    float chance = 0;
    if (REParseNumber(m_SpawnChanceStr, chance) && chance != Data->SpawnChance())
        Data->SetSpawnChance(chance);
    engine::gui::space(8);
    bool useGlobal = Data->UseGlobalChance();
    engine::gui::toggle("Use Global Spawn Chance", useGlobal);
    if (useGlobal != Data->UseGlobalChance()) Data->SetUseGlobalChance(useGlobal);
    engine::gui::space(8);
    m_PositionWidget.OnDraw();
    engine::gui::space(8);
    if (engine::gui::layoutButton("Remove Powerup from Tile") && TileParent)
        TileParent->RemoveFromTile(std::static_pointer_cast<REPowerupInstance>(shared_from_this()));
    return EndInspector(r);
}

// The keys edit through the record's setter, so the model, widgets and dirty mark follow as they
// do for an inspector edit.
void REPowerupInstance::_Update(float dt) {
    if (!REKeyboardEditing::KeysActive()) return;
    REKeyboardEditing::EditPosition(
        dt, [this] { return Data->Position(); }, [this](Vec3 p) { Data->SetPosition(p); },
        [this] {
            if (TileParent) TileParent->Duplicate(*Data);
        });
}
