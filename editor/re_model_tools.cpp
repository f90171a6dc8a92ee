/*
 * Makes loaded models clickable and measurable, and turns a click back into a selection. Mesh
 * colliders have to be added before the selectors and the bounds, because those two look only at
 * colliders already present. A click then runs from a camera ray to the collider hit, to the
 * selector beside it, and through the weakly held editor object to its editor. Guide lines and a
 * per-texture cache of unlit materials complete the drawing side.
 */
#include "editor/re_model_tools.h"

#include "foundation/zx_debug.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"

#include <algorithm>
#include <vector>

namespace REModelTools {

void ApplyMeshCollidersToObject(engine::GameObject* model) {
    if (!model) {
        ZXDebug::Log("NullRef: ApplyMeshCollidersToObject");
        return;
    }
    std::vector<engine::MeshFilter*> filters;
    model->getComponentsInChildren(filters);
    for (engine::MeshFilter* f : filters) {
        // Parts that already have a mesh collider are skipped, so a second call on the same model
        // adds nothing to them.
        if (!f->mesh() || f->gameObject()->getComponent<engine::MeshCollider>()) continue;
        // The collider takes bare positions; they are copied in vertex order so that the mesh's
        // indices still point at the right ones.
        std::vector<engine::Vec3> positions;
        positions.reserve(f->mesh()->vertices().size());
        for (const auto& v : f->mesh()->vertices())
            positions.push_back(v.position);
        f->gameObject()->addComponent<engine::MeshCollider>()->setMesh(positions, f->mesh()->indices());
    }
}

void ApplyMouseSelectorsToObject(engine::GameObject* model, const std::shared_ptr<REBaseInstance>& object) {
    if (!model) {
        ZXDebug::Log("NullRef: ApplyMouseSelectorsToObject");
        return;
    }
    std::vector<engine::Collider*> colliders;
    model->getComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) {
        // The test is for the component, not for a live object: a part whose first object has
        // expired is not bound again.
        if (c->gameObject()->getComponent<RESelectableObject>()) continue;
        c->gameObject()->addComponent<RESelectableObject>()->REObject = object;
    }
}

void CalculateColliderBounds(engine::GameObject* model, engine::Vec3& min, engine::Vec3& max) {
    // Both corners start at zero, so that point is always inside the box: colliders from x = 2 to
    // x = 5 give 0 to 5. A null model or one without colliders yields a box of no size.
    min = engine::Vec3(0);
    max = engine::Vec3(0);
    if (!model) return;
    std::vector<engine::Collider*> colliders;
    model->getComponentsInChildren(colliders);
    for (engine::Collider* c : colliders) {
        engine::Bounds b = c->bounds();
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
}

int CalculateObjectTriangleCount(engine::GameObject* model) {
    if (!model) return 0;
    std::vector<engine::MeshFilter*> filters;
    model->getComponentsInChildren(filters);
    int n = 0;
    // Three indices make a triangle, so 36 indices count as 12. A mesh shared by two filters is
    // counted twice, as it is drawn twice.
    for (engine::MeshFilter* f : filters)
        if (f->mesh()) n += static_cast<int>(f->mesh()->indices().size() / 3);
    return n;
}

// Only the single hit reported by the raycast is examined, so a collider without a selector ends
// the search. True means a selector was hit, even if its object has expired and nothing was
// selected.
bool ClickSelect(engine::Vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    engine::CameraRay ray = camera->screenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(ray.origin, ray.direction, engine::Physics::INFINITE_DISTANCE,
                                  engine::Physics::DEFAULT_RAYCAST_LAYERS, hit))
        return false;
    engine::Collider* c = hit.collider.get();
    RESelectableObject* s = c ? c->gameObject()->getComponent<RESelectableObject>() : nullptr;
    if (!s) return false;
    s->OnClicked();
    return true;
}

engine::GameObject* InstantiateModel(std::string_view path, engine::Transform* parent) {
    auto tmpl = engine::Template::load(path);
    if (!tmpl) {
        engine::Log::warning("Editor: no model at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return engine::instantiate(*tmpl, parent);
}

void DrawLine(const engine::Vec3& from, const engine::Vec3& to, const engine::Color& colour,
              const engine::Material& material) {
    // The renderer's line pass is unlit and alpha blended already: the material adds its tint.
    const engine::Color tint = material.color();
    // Each channel is a product: a line alpha of 0.8 with a tint alpha of 0.5 and a material alpha
    // of 0.5 is drawn at 0.2.
    const engine::Color c(colour.r * tint.r, colour.g * tint.g, colour.b * tint.b,
                          colour.a * tint.a * material.alpha());
    // A sink replaces the renderer: while one is set, no line reaches the screen from here.
    if (LineSink)
        LineSink(from, to, c, material);
    else
        engine::drawLine(from, to, c);
}

} // namespace REModelTools

void RESelectableObject::OnClicked() {
    // The lock keeps the object alive until the selection call has returned.
    auto object = REObject.lock();
    if (!object) {
        engine::Log::error("This selectable object has gone seriously wrong! (" + gameObject()->name() + ")");
        return;
    }
    ZXDebug::Log("Selected " + object->_GetHeirarchyName());
    if (auto editor = object->Editor()) editor->SetSelectedHeirarchyObject(object);
}

REMaterialManager& REMaterialManager::Instance() {
    static REMaterialManager manager;
    return manager;
}

std::shared_ptr<engine::Material> REMaterialManager::Get(Cache& cache,
                                                         const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return nullptr;
    auto it = cache.find(texture.get());
    if (it != cache.end()) return it->second.second;
    auto m = std::make_shared<engine::Material>("Editor Unlit", engine::ShadingModel::Unlit);
    m->setMainTexture(texture);
    // The key is a raw address, so the entry also holds the texture itself. Otherwise a freed
    // texture's address could be reused by a new one, which would then be given the old material.
    cache.emplace(texture.get(), std::make_pair(texture, m));
    return m;
}

std::shared_ptr<engine::Material>
REMaterialManager::GetBasicMaterial(const std::shared_ptr<engine::Texture>& t) {
    // The three getters build alike but from separate caches, so one texture has up to three
    // distinct materials, and changing one leaves the others as they are.
    return Get(m_MaterialList, t);
}
std::shared_ptr<engine::Material>
REMaterialManager::GetSemiAlphaMaterial(const std::shared_ptr<engine::Texture>& t) {
    return Get(m_SemiAlphaMaterialList, t);
}
std::shared_ptr<engine::Material>
REMaterialManager::GetBasicAlphaMaterial(const std::shared_ptr<engine::Texture>& t) {
    return Get(m_AlphaMaterialList, t);
}

void REMaterialManager::SetAllChildRenderersBasic(engine::GameObject* model, bool, bool) {
    if (!model) return;
    std::vector<engine::MeshRenderer*> renderers;
    model->getComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        const auto& materials = r->sharedMaterials();
        if (materials.empty() || !materials.front()) continue;
        // Only the first material's texture decides. Without a texture GetBasicMaterial returns
        // null and the renderer keeps what it has.
        if (auto m = GetBasicMaterial(materials.front()->mainTexture())) r->setSharedMaterial(m);
    }
}
