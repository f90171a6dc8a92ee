// Materials: a shading model, a blend mode and named properties.
//
// Renderers share a material by default; a renderer that changes its own look asks for an instance (see
// MeshRenderer::material), which copies the shared one. Known names: "_Color" (the main colour), "_MainTex"
// (texture, with offset and scale), "_Alpha" (a fade factor, 1 unless set) and "_LightMap" (a texture
// multiplied in). Other names are kept and read back as set.
#pragma once

#include "engine/core/math.h"
#include "engine/render/texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShadingModel {
    Lit,   // directional light, ambient and fog
    Unlit, // colour and texture as they are (fog still applies)
};

enum class BlendMode {
    Opaque,
    Alpha,    // drawn after the opaque pass, back to front
    Additive, // likewise, adding light
};

class Material {
public:
    explicit Material(std::string name = "Material", ShadingModel shading = ShadingModel::Lit);

    // A new material with this one's shading, blend mode and properties.
    std::shared_ptr<Material> clone() const;
    // Takes the other material's shading, blend mode and every property.
    void copyFrom(const Material& other);

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    ShadingModel shading() const { return m_shading; }
    void setShading(ShadingModel s) { m_shading = s; }
    BlendMode blend() const { return m_blend; }
    void setBlend(BlendMode b) { m_blend = b; }
    bool isTransparent() const { return m_blend != BlendMode::Opaque; }
    // Draw order within a pass: lower first. 2000 opaque, 3000 transparent unless set.
    int renderQueue() const;
    void setRenderQueue(int queue) { m_renderQueue = queue; }
    bool depthWrite() const { return m_depthWrite; }
    void setDepthWrite(bool on) { m_depthWrite = on; }
    bool doubleSided() const { return m_doubleSided; }
    void setDoubleSided(bool on) { m_doubleSided = on; }
    bool fogged() const { return m_fogged; } // the scene's fog applies (screen overlays turn it off)
    void setFogged(bool on) { m_fogged = on; }

    Color color() const { return m_color; }
    void setColor(const Color& c) { m_color = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return m_mainTexture; }
    void setMainTexture(std::shared_ptr<Texture> t) { m_mainTexture = std::move(t); }
    Vec2 mainTextureOffset() const { return m_mainOffset; }
    void setMainTextureOffset(Vec2 o) { m_mainOffset = o; }
    Vec2 mainTextureScale() const { return m_mainScale; }
    void setMainTextureScale(Vec2 s) { m_mainScale = s; }
    float alpha() const { return m_alpha; }
    const std::shared_ptr<Texture>& lightMap() const { return m_lightMap; }

    // Named access.
    bool hasProperty(std::string_view name) const;
    void setColor(std::string_view name, const Color& c);
    Color getColor(std::string_view name) const; // white when unset
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const; // "_Alpha" reads 1 when unset, others 0
    void setTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    void setTextureOffset(std::string_view name, Vec2 offset);
    Vec2 getTextureOffset(std::string_view name) const;
    void setTextureScale(std::string_view name, Vec2 scale);
    Vec2 getTextureScale(std::string_view name) const;

private:
    struct Property {
        std::string name;
        Color color;
        float value = 0;
        std::shared_ptr<Texture> texture;
        Vec2 offset{0};
        Vec2 scale{1};
        bool hasColor = false, hasValue = false, hasTexture = false;
    };
    Property* find(std::string_view name);
    const Property* find(std::string_view name) const;
    Property& findOrAdd(std::string_view name);

    std::string m_name;
    ShadingModel m_shading;
    BlendMode m_blend = BlendMode::Opaque;
    int m_renderQueue = -1;
    bool m_depthWrite = true;
    bool m_doubleSided = false;
    bool m_fogged = true;
    Color m_color = Color::white();
    std::shared_ptr<Texture> m_mainTexture;
    Vec2 m_mainOffset{0};
    Vec2 m_mainScale{1};
    float m_alpha = 1;
    bool m_alphaSet = false;
    std::shared_ptr<Texture> m_lightMap;
    Vec2 m_lightMapOffset{0};
    Vec2 m_lightMapScale{1};
    std::vector<Property> m_extra;
};

} // namespace engine
