// MeshFilter holds the mesh of an object; MeshRenderer draws it with one or more materials.
//
// Materials are shared: many renderers point at one material and a change to it shows on all of them.
// material() gives this renderer its own copy the first time it is asked (later changes through it touch
// no other renderer); sharedMaterial() never copies.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class MeshFilter : public Component {
public:
    static constexpr const char* TYPE_NAME = "MeshFilter";
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void setMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

class MeshRenderer : public Component {
public:
    static constexpr const char* TYPE_NAME = "MeshRenderer";

    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own instance of its first material, made on first use.
    Material* material();
    // Instances of every material.
    const std::vector<std::shared_ptr<Material>>& materials();
    void setMaterial(std::shared_ptr<Material> material); // becomes this renderer's own
    bool hasInstancedMaterial() const { return m_instanced != 0; }

    // The mesh of the MeshFilter on the same object (looked up once), none without one.
    Mesh* mesh();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    template <typename> friend class LiveList;
    size_t m_liveSlot = SIZE_MAX; // its place in the live list of renderers
    std::vector<std::shared_ptr<Material>> m_materials;
    uint32_t m_instanced = 0; // bit per material slot that holds this renderer's own copy
    Ref<MeshFilter> m_filter;
};

} // namespace engine
