// AnimationSystem: the enabled Animation components, stepped once per frame after the routines
// (AnimationEngineSystem), or by update() directly.
#pragma once

#include "engine/core/engine.h"

#include <vector>

namespace engine {

class Animation;

class AnimationSystem {
public:
    static AnimationSystem& instance();
    void add(Animation* animation);
    void remove(Animation* animation);
    void update(float deltaTime);
    int count() const { return int(m_animations.size()); }

private:
    AnimationSystem() { m_animations.reserve(256); }
    std::vector<Animation*> m_animations;
};

class AnimationEngineSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "animation"; }
    void postRoutines() override;
};

} // namespace engine
