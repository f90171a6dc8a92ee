/*
 * Resolves a sprite name to an atlas frame and steps through such names over time. SpriteImage
 * stores the name and looks the frame up on each request, so frames added to the atlas later are
 * found. SpriteAnimation turns elapsed time into an index and sets the name on the SpriteImage of
 * the same object, only when that index changes.
 */
#include "engine/ui/sprite_image.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/sprite_space.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SpriteImage::setSpriteName(std::string_view name) {
    m_spriteName = name;
    if (m_atlas && !m_atlas->frame(name) && m_warnedName != name) {
        m_warnedName = name;
        Log::warningf("SpriteImage '{}': atlas '{}' has no frame '{}'", this->name(), m_atlas->name(), name);
    }
}

const SpriteFrame* SpriteImage::frame() const {
    return m_atlas ? m_atlas->frame(m_spriteName) : nullptr;
}

void SpriteImage::setFillAmount(float amount) {
    // Non-finite amounts, infinity included, give an empty gauge.
    m_fill = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void SpriteImage::setNativeSize() {
    const SpriteFrame* f = frame();
    Widget* w = getComponent<Widget>();
    if (!f || !w) return;
    // A frame pixel is a design unit; in a sprite space, whose units are a hundred of them, a hundredth.
    float unit = 1.0f;
    // The walk starts at the parent, so a space on this object itself does not count. Under one
    // space a 64-pixel frame becomes 0.64 units.
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->getComponent<SpriteSpace>() && !t->gameObject()->getComponent<Widget>())
            unit *= SpriteSpace::UNITS_PER_PIXEL;
    w->setSize(Vec2(static_cast<float>(f->width), static_cast<float>(f->height)) * unit);
}

void SpriteAnimation::play() {
    m_playing = !frames.empty();
    m_elapsed = 0.0f;
    m_index = 0;
    // Update shows a frame only when the index changes, so the first one must be shown here.
    show();
}

void SpriteAnimation::show() {
    if (frames.empty()) return;
    if (SpriteImage* image = getComponent<SpriteImage>())
        image->setSpriteName(frames[static_cast<size_t>(m_index)]);
}

void SpriteAnimation::Update() {
    // Written as a negation so that a NaN rate is refused too.
    if (!m_playing || frames.empty() || !(framesPerSecond > 0.0f)) return;
    m_elapsed += Time::deltaTime();
    const int n = static_cast<int>(frames.size());
    // The index comes from total time, so a slow update skips frames instead of lagging: 0.35 s at
    // 10 per second gives 3.
    int index = static_cast<int>(std::floor(m_elapsed * framesPerSecond));
    if (loop) {
        index %= n;
        m_elapsed = std::fmod(m_elapsed, static_cast<float>(n) / framesPerSecond); // keeps float precision

    } else if (index >= n) {
        // Stays on the last frame, which is still shown below if the index jumped to it.
        index = n - 1;
        m_playing = false;
    }
    if (index != m_index) {
        m_index = index;
        show();
    }
}

} // namespace engine
