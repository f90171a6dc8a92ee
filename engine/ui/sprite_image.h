// SpriteImage: shows a frame of a sprite atlas in its widget, whole, sliced (borders kept) or filled (a
// gauge); SpriteAnimation steps an image through frames over time.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/sprite_atlas.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SpriteImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class SpriteImage : public Component {
public:
    static constexpr const char* TYPE_NAME = "SpriteImage";

    const std::shared_ptr<SpriteAtlas>& atlas() const { return m_atlas; }
    void setAtlas(std::shared_ptr<SpriteAtlas> atlas) { m_atlas = std::move(atlas); }
    const std::string& spriteName() const { return m_spriteName; }
    // A name the atlas lacks is kept (art may come later) and logged once per name.
    void setSpriteName(std::string_view name);
    // The frame shown; null without an atlas or for an unknown name.
    const SpriteFrame* frame() const;

    SpriteImageType type = SpriteImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return m_fill; }
    void setFillAmount(float amount); // clamped to [0, 1]

    // Sizes the widget to the frame's pixels (in a sprite space, their units: a hundredth each).
    void setNativeSize();

private:
    std::shared_ptr<SpriteAtlas> m_atlas;
    std::string m_spriteName;
    std::string m_warnedName;
    float m_fill = 1.0f;
};

class SpriteAnimation : public Component {
public:
    static constexpr const char* TYPE_NAME = "SpriteAnimation";

    std::vector<std::string> frames;
    float framesPerSecond = 10.0f;
    bool loop = true;

    int frameIndex() const { return m_index; }
    bool isPlaying() const { return m_playing; }
    void play(); // from the first frame
    void stop() { m_playing = false; }

    void OnEnable() override { play(); }
    void Update() override;

private:
    void show();
    float m_elapsed = 0.0f;
    int m_index = 0;
    bool m_playing = false;
};

} // namespace engine
