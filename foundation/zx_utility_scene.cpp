/*
 * Starts position and scale tweens on scene objects and builds flat quads from code. CreatePlane
 * makes the mesh, the object and a fresh material; the textured and billboard variants call it and
 * then change what its renderer shows. Template instantiation is passed straight to the engine.
 */
#include "foundation/editor_debug.h"
#include "foundation/zx_utility.h"

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "engine/tween/tween_system.h"

void ZXUtility::TweenPositionEaseInOut(engine::GameObject* obj, float duration,
                                       const engine::Vec3& position) {
    // A null object is ignored, so callers need not check before starting a tween.
    if (!obj) return;
    engine::TweenParams params;
    params.duration = duration;
    params.ease = engine::Ease::EaseInOut;
    engine::TweenSystem::instance().moveLocalTo(obj->transform(), position, params);
}

void ZXUtility::TweenScaleEaseInOut(engine::GameObject* obj, float duration, const engine::Vec3& scale) {
    if (!obj) return;
    engine::TweenParams params;
    params.duration = duration;
    params.ease = engine::Ease::EaseInOut;
    engine::TweenSystem::instance().scaleTo(obj->transform(), scale, params);
}

engine::GameObject* ZXUtility::CreatePlane(float size) {
    auto mesh = std::make_shared<engine::Mesh>("Scripted_Plane_New_Mesh");
    std::vector<engine::Vertex> v(4);
    // Corners run around the square from (-size, -size), so a size of 1 gives sides of length 2.
    // In the texture coordinates u grows with y and v grows with x; swapping corners here turns or
    // mirrors the image.
    v[0].position = {-size, -size, 0.01f};
    v[1].position = {size, -size, 0.01f};
    v[2].position = {size, size, 0.01f};
    v[3].position = {-size, size, 0.01f};
    v[0].uv = {0, 0};
    v[1].uv = {0, 1};
    v[2].uv = {1, 1};
    v[3].uv = {1, 0};
    // The two triangles share the diagonal from corner 0 to corner 2. Their winding decides which
    // way the computed normals point, and the normals need this data to be set first.
    mesh->setData(std::move(v), {0, 1, 2, 0, 2, 3});
    mesh->recalculateNormals();
    engine::GameObject* go = engine::GameObject::create("New_Plane_Fom_Script");
    go->addComponent<engine::MeshFilter>()->setMesh(mesh);
    go->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>());
    return go;
}

engine::GameObject* ZXUtility::CreatePlaneWithTexture(const std::string& textureName) {
    try {
        engine::GameObject* plane = CreatePlane(1.0f);
        auto texture = engine::Resources::load<engine::Texture>(textureName);
        auto* renderer = plane->getComponent<engine::MeshRenderer>();
        // Without a texture the plane is still returned, with the plain material from CreatePlane.
        if (texture && renderer) renderer->material()->setMainTexture(texture);
        return plane;
    } catch (const std::exception& e) {
        EditorDebug::LogError("ZXUtility: CreatePlaneWithTexture(" + textureName +
                              ") - * Exception occurred:\n" + e.what() + "*");
        return nullptr;
    }
}

engine::GameObject* ZXUtility::CreateBillboardWithMaterial(std::shared_ptr<engine::Material> mat,
                                                           float size) {
    engine::GameObject* plane = CreatePlane(size);
    // Replaces the material CreatePlane made with the one the caller passed in.
    if (auto* renderer = plane->getComponent<engine::MeshRenderer>())
        renderer->setSharedMaterial(std::move(mat));
    return plane;
}

engine::GameObject* ZXUtility::Instantiate(const engine::Template& tmpl) {
    return engine::instantiate(tmpl);
}
