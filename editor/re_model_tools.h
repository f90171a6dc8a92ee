// What the editor's scene objects do to a model they have just loaded: colliders on its meshes, click
// selectors that bind those colliders to the editor object, its bounds and its triangle count; the
// selector component itself; and the cache of unlit materials per texture.
#pragma once

#include "editor/re_base_instance.h"

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
class Material;
class Texture;
} // namespace engine

namespace REModelTools {
// Every mesh among the model and its active children gets a collider of that mesh (once).
void ApplyMeshCollidersToObject(engine::GameObject* model);
// Every collider among the model and its active children selects `object` when clicked; a part already
// bound keeps its first object.
void ApplyMouseSelectorsToObject(engine::GameObject* model, const std::shared_ptr<REBaseInstance>& object);
// The box around all colliders of the model; it always holds the model's origin.
void CalculateColliderBounds(engine::GameObject* model, engine::Vec3& min, engine::Vec3& max);
// Triangles of all meshes among the model and its active children (index count / 3).
int CalculateObjectTriangleCount(engine::GameObject* model);
// A click at the screen point (pixels, origin bottom left) through the main camera: the selector hit, or
// none.
bool ClickSelect(engine::Vec2 screenPoint);
// A new instance of the object template at the path under parent (none: the scene root); none (with a
// log line naming the path) when the path names no template.
engine::GameObject* InstantiateModel(std::string_view path, engine::Transform* parent = nullptr);
// The editor's guide lines (grids, node lines, bounds boxes), in world space, drawn after the camera
// renders with a line material: the colour is tinted by the material's colour and alpha. Tests put a
// recorder in LineSink (it hears the tinted colour); unset, lines go to the renderer.
void DrawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color& colour,
              const engine::Material& material);
inline std::function<void(const engine::Vec3&, const engine::Vec3&, const engine::Color&,
                          const engine::Material&)>
    LineSink;
} // namespace REModelTools

// Turns a click on the collider it sits on into a selection of its editor object. The object is held
// weakly: once it is gone the selector selects nothing.
class RESelectableObject : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "RESelectableObject";
    std::weak_ptr<REBaseInstance> REObject;
    void OnClicked();
};

// Unlit materials per texture, in three caches that differ only in who shares them. Never released.
class REMaterialManager {
public:
    static REMaterialManager& Instance();
    std::shared_ptr<engine::Material> GetBasicMaterial(const std::shared_ptr<engine::Texture>& texture);
    std::shared_ptr<engine::Material> GetSemiAlphaMaterial(const std::shared_ptr<engine::Texture>& texture);
    std::shared_ptr<engine::Material> GetBasicAlphaMaterial(const std::shared_ptr<engine::Texture>& texture);
    // Every renderer of the model and its children, active or not, takes the basic material of its main
    // texture; the flags do not change the choice.
    void SetAllChildRenderersBasic(engine::GameObject* model, bool alpha = false, bool semi = false);

private:
    using Cache = std::map<const engine::Texture*,
                           std::pair<std::shared_ptr<engine::Texture>, std::shared_ptr<engine::Material>>>;
    std::shared_ptr<engine::Material> Get(Cache& cache, const std::shared_ptr<engine::Texture>& texture);
    Cache m_MaterialList, m_SemiAlphaMaterialList, m_AlphaMaterialList;
};
