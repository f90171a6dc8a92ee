#include "engine/ui/sprite_atlas.h"

#include "engine/core/log.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, int width, int height)
    : m_name(std::move(name)), m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1) {}

bool SpriteAtlas::addFrame(const SpriteFrame& f) {
    if (f.width <= 0 || f.height <= 0 || f.x < 0 || f.y < 0 || f.x + f.width > m_width ||
        f.y + f.height > m_height) {
        Log::warningf("Atlas '{}': frame '{}' ({}, {}, {}x{}) lies outside the {}x{} image", m_name, f.name,
                      f.x, f.y, f.width, f.height, m_width, m_height);
        return false;
    }
    for (SpriteFrame& existing : m_frames)
        if (existing.name == f.name) {
            existing = f;
            return true;
        }
    m_frames.push_back(f);
    return true;
}

const SpriteFrame* SpriteAtlas::frame(std::string_view name) const {
    for (const SpriteFrame& f : m_frames)
        if (f.name == name) return &f;
    return nullptr;
}

UiRect SpriteAtlas::uv(const SpriteFrame& f) const {
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    return {{static_cast<float>(f.x) / w, 1.0f - static_cast<float>(f.y + f.height) / h},
            {static_cast<float>(f.width) / w, static_cast<float>(f.height) / h}};
}

} // namespace engine
