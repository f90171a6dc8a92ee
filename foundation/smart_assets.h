// Asset records that load by resource path: ZXSmartMaterial (textures from a shared reference-counted
// cache), ZXSmartMesh, ZXSmartTemplate and SmartTexture2D (lazily loaded, with a "-sd" low-quality
// variant at quality level 0).
#pragma once

#include "engine/core/component.h"
#include "engine/resources/template.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Material;
class Texture;
} // namespace engine

class ZXSmartMaterial {
public:
    struct SmartTexture {
        std::shared_ptr<engine::Texture> Tex;
        int RefCount = 0;
    };

    static inline bool UsingLightmaps = true;

    void Load();
    void Unload();
    static std::shared_ptr<engine::Texture> LoadTextureFromString(const std::string& texName);
    static void RemoveTextureByString(const std::string& texName);
    static SmartTexture LoadNewTextureFromRes(const std::string& texName);
    static const std::map<std::string, SmartTexture>& CachedTextures();
    static void ClearCache(); // tests

    std::shared_ptr<engine::Material> Mat;
    std::string TexturePath;
    std::string LightmapTexturePath;
    std::string MatPath;
    int RefCount = 0;
};

struct ZXSmartMesh {
    engine::GameObject* obj = nullptr;
    std::string Name;
    std::string MeshPath;
    std::vector<ZXSmartMaterial> Materials;
    std::string ToString() const { return MeshPath.empty() ? "Unset" : MeshPath; }
};

class ZXSmartTemplate : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "ZXSmartTemplate";
    std::shared_ptr<engine::Template> GetTemplate();
    void Load();
    void Unload() { templateObject.reset(); }

    std::string templateName;
    std::shared_ptr<engine::Template> templateObject;
};

class SmartTexture2D {
public:
    static constexpr const char* SDSuffix = "-sd";
    static inline int m_LoadedTextures = 0;
    // The quality level the "-sd" variant is chosen at (0 is the lowest); the platform sets it.
    static inline int QualityLevel = 1;

    SmartTexture2D() = default;
    explicit SmartTexture2D(std::string texturePath) : m_TexturePath(std::move(texturePath)) {}
    std::shared_ptr<engine::Texture> Texture();
    void LoadTexture();
    void Unload();

    std::string m_TexturePath;
    std::shared_ptr<engine::Texture> m_BaseTex;
    float SizeMultiplier = 1.0f;
    bool m_Loaded = false;
};
