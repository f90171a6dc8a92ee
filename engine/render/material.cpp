/*
 * Known property names live in fields of their own, and other names in m_extra, a list searched
 * from the front. The named accessors compare with the known names of their own kind first, then
 * go through find or findOrAdd. Setters add a missing entry; getters leave the list alone and give
 * a default. One entry can hold a colour, a number and a texture under the same name, with flags
 * for what was set.
 */
#include "engine/render/material.h"

namespace engine {

namespace {
constexpr std::string_view COLOR = "_Color";
constexpr std::string_view MAIN_TEX = "_MainTex";
constexpr std::string_view ALPHA = "_Alpha";
constexpr std::string_view LIGHT_MAP = "_LightMap";
} // namespace

Material::Material(std::string name, ShadingModel shading) : m_name(std::move(name)), m_shading(shading) {}

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(m_name, m_shading);
    copy->copyFrom(*this);
    return copy;
}

void Material::copyFrom(const Material& other) {
    if (&other == this) return;
    // The assignment would also copy the name, so it is set aside first. Textures are shared
    // pointers, so both materials then refer to the same ones.
    std::string keepName = m_name;
    *this = other;
    m_name = std::move(keepName);
}

int Material::renderQueue() const {
    // A negative queue means unset, so the default follows the blend mode if that changes later.
    if (m_renderQueue >= 0) return m_renderQueue;
    return isTransparent() ? 3000 : 2000;
}

Material::Property* Material::find(std::string_view name) {
    for (Property& p : m_extra)
        if (p.name == name) return &p;
    return nullptr;
}

const Material::Property* Material::find(std::string_view name) const {
    return const_cast<Material*>(this)->find(name);
}

Material::Property& Material::findOrAdd(std::string_view name) {
    if (Property* p = find(name)) return *p;
    // Adding may move the entries, so a reference from an earlier call must not be kept.
    m_extra.push_back({});
    m_extra.back().name = std::string(name);
    return m_extra.back();
}

bool Material::hasProperty(std::string_view name) const {
    if (name == COLOR || name == MAIN_TEX || name == LIGHT_MAP) return true;
    // Present only once set, although getFloat gives 1 before that.
    if (name == ALPHA) return m_alphaSet;
    return find(name) != nullptr;
}

void Material::setColor(std::string_view name, const Color& c) {
    if (name == COLOR) {
        m_color = c;
        return;
    }
    Property& p = findOrAdd(name);
    p.color = c;
    p.hasColor = true;
}

Color Material::getColor(std::string_view name) const {
    if (name == COLOR) return m_color;
    const Property* p = find(name);
    // The entry may exist because a float or texture was set under this name; hasColor tells that
    // apart.
    return p && p->hasColor ? p->color : Color::white();
}

void Material::setFloat(std::string_view name, float v) {
    if (name == ALPHA) {
        m_alpha = v;
        m_alphaSet = true;
        return;
    }
    Property& p = findOrAdd(name);
    p.value = v;
    p.hasValue = true;
}

float Material::getFloat(std::string_view name) const {
    if (name == ALPHA) return m_alpha;
    const Property* p = find(name);
    return p && p->hasValue ? p->value : 0.0f;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    if (name == MAIN_TEX) {
        m_mainTexture = std::move(t);
    } else if (name == LIGHT_MAP) {
        m_lightMap = std::move(t);
    } else {
        Property& p = findOrAdd(name);
        p.texture = std::move(t);
        p.hasTexture = true;
    }
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
    if (name == MAIN_TEX) return m_mainTexture;
    if (name == LIGHT_MAP) return m_lightMap;
    const Property* p = find(name);
    return p ? p->texture : nullptr;
}

void Material::setTextureOffset(std::string_view name, Vec2 offset) {
    if (name == MAIN_TEX)
        m_mainOffset = offset;
    else if (name == LIGHT_MAP)
        m_lightMapOffset = offset;
    else
        findOrAdd(name).offset = offset;
}

Vec2 Material::getTextureOffset(std::string_view name) const {
    if (name == MAIN_TEX) return m_mainOffset;
    if (name == LIGHT_MAP) return m_lightMapOffset;
    const Property* p = find(name);
    // The same default as a new Property, so an entry without an offset reads like a missing one.
    return p ? p->offset : Vec2(0);
}

void Material::setTextureScale(std::string_view name, Vec2 scale) {
    if (name == MAIN_TEX)
        m_mainScale = scale;
    else if (name == LIGHT_MAP)
        m_lightMapScale = scale;
    else
        findOrAdd(name).scale = scale;
}

Vec2 Material::getTextureScale(std::string_view name) const {
    if (name == MAIN_TEX) return m_mainScale;
    if (name == LIGHT_MAP) return m_lightMapScale;
    const Property* p = find(name);
    return p ? p->scale : Vec2(1);
}

} // namespace engine
