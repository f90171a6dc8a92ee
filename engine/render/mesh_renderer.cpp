/*
 * Keeps a renderer's material slots, with a bit mask of the slots that hold its own copies, and
 * finds the mesh on the same object. The shared setters clear the bits of the slots they replace;
 * material() and materials() clone a slot whose bit is clear and then set it, so later calls
 * return the same copy. Being enabled puts the renderer in the live list.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_registry.h"

namespace engine {

namespace {
// sharedMaterial returns a reference, so an empty list needs an object that outlives the call.
const std::shared_ptr<Material> NO_MATERIAL;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    return m_materials.empty() ? NO_MATERIAL : m_materials[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) m_materials.resize(1);
    m_materials[0] = std::move(material);
    m_instanced &= ~1u;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced = 0;
}

Material* MeshRenderer::material() {
    if (m_materials.empty()) m_materials.push_back(std::make_shared<Material>());
    return materials()[0].get();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < m_materials.size() && i < 32; ++i) {
        if (m_instanced & (1u << i)) continue;
        if (m_materials[i]) {
            m_materials[i] = m_materials[i]->clone();
            m_materials[i]->setName(m_materials[i]->name() + " (Instance)");
        } else {
            m_materials[i] = std::make_shared<Material>();
        }
        m_instanced |= 1u << i;
    }
    return m_materials;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    setSharedMaterial(std::move(material));
    // The bit keeps materials() from cloning what the caller handed over.
    m_instanced |= 1u;
}

Mesh* MeshRenderer::mesh() {
    MeshFilter* filter = m_filter.get();
    // A lookup that found no filter is tried again on the next call.
    if (!filter) {
        filter = getComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter ? filter->mesh().get() : nullptr;
}

void MeshRenderer::OnEnable() {
    LiveList<MeshRenderer>::add(this);
}
void MeshRenderer::OnDisable() {
    LiveList<MeshRenderer>::remove(this);
}
MeshRenderer::~MeshRenderer() {
    LiveList<MeshRenderer>::remove(this);
}

} // namespace engine
