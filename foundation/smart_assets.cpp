/*
 * Lazy loaders over engine::Resources and engine::Template. Materials share textures through a map
 * keyed by resource path: LoadTextureFromString takes a reference and RemoveTextureByString gives
 * one back. Templates and SmartTexture2D keep their own pointer and load it on first request.
 * Nothing here locks, so the map and the counters rely on use from one thread at a time.
 */
#include "foundation/smart_assets.h"

#include "foundation/editor_debug.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"

namespace {
std::map<std::string, ZXSmartMaterial::SmartTexture>& cache() {
    static std::map<std::string, ZXSmartMaterial::SmartTexture> textures;
    return textures;
}
} // namespace

const std::map<std::string, ZXSmartMaterial::SmartTexture>& ZXSmartMaterial::CachedTextures() {
    return cache();
}

void ZXSmartMaterial::ClearCache() {
    cache().clear();
}

void ZXSmartMaterial::Load() {
    if (Mat && !Mat->mainTexture()) Mat->setMainTexture(LoadTextureFromString(TexturePath));
    if (Mat && !LightmapTexturePath.empty() && !Mat->getTexture("_LightMap") && UsingLightmaps)
        Mat->setTexture("_LightMap", LoadTextureFromString(LightmapTexturePath));
}

void ZXSmartMaterial::Unload() {
    if (!Mat) {
        EditorDebug::LogError("Problem Unloading texture: " + TexturePath);
        return;
    }
    RemoveTextureByString(TexturePath);
    Mat->setMainTexture(nullptr);
    if (!LightmapTexturePath.empty()) {
        Mat->setTexture("_LightMap", nullptr);
        RemoveTextureByString(LightmapTexturePath);
    }
}

// Two calls for one path load it once and leave RefCount at 2. A failed load is cached as well:
// its entry holds a null Tex, which later calls return without another attempt until the entry is
// removed.
std::shared_ptr<engine::Texture> ZXSmartMaterial::LoadTextureFromString(const std::string& texName) {
    auto& c = cache();
    auto it = c.find(texName);
    if (it == c.end()) it = c.emplace(texName, LoadNewTextureFromRes(texName)).first;
    ++it->second.RefCount;
    return it->second.Tex;
}

void ZXSmartMaterial::RemoveTextureByString(const std::string& texName) {
    auto& c = cache();
    auto it = c.find(texName);
    if (it == c.end()) return;
    // Erasing drops only the cache's pointer; a texture still held elsewhere stays alive.
    if (--it->second.RefCount <= 0) c.erase(it);
}

ZXSmartMaterial::SmartTexture ZXSmartMaterial::LoadNewTextureFromRes(const std::string& texName) {
    SmartTexture entry;
    entry.Tex = engine::Resources::load<engine::Texture>(texName);
    if (!entry.Tex) EditorDebug::LogError("ZXSmartMaterial: Problem loading texture from path: " + texName);
    return entry;
}

std::shared_ptr<engine::Template> ZXSmartTemplate::GetTemplate() {
    if (!templateObject) Load();
    return templateObject;
}

void ZXSmartTemplate::Load() {
    if (templateName.empty()) return;
    // A failed load leaves templateObject as it was, so GetTemplate tries again on its next call
    // while it is null.
    if (auto t = engine::Template::load(templateName)) templateObject = t;
}

std::shared_ptr<engine::Texture> SmartTexture2D::Texture() {
    if (!m_Loaded) LoadTexture();
    return m_BaseTex;
}

void SmartTexture2D::LoadTexture() {
    std::shared_ptr<engine::Texture> tex;
    // At quality 0 the path "a/b" tries "a/b-sd" first; the plain path is the fallback when that
    // is missing or fails to load.
    if (QualityLevel == 0 && engine::Resources::exists(typeid(engine::Texture), m_TexturePath + SDSuffix)) {
        tex = engine::Resources::load<engine::Texture>(m_TexturePath + SDSuffix);
        if (tex) SizeMultiplier = 2.0f;
    }
    if (!tex) tex = engine::Resources::load<engine::Texture>(m_TexturePath);
    m_BaseTex = tex;
    // Set even when the result is null, so Texture() does not retry until Unload clears it.
    m_Loaded = true;
    ++m_LoadedTextures;
}

void SmartTexture2D::Unload() {
    if (!m_Loaded) return;
    --m_LoadedTextures;
    m_BaseTex.reset();
    m_Loaded = false;
}
