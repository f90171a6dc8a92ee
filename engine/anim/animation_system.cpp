/*
 * Keeps one list of the enabled Animation components and steps them by the frame's delta time, in
 * the order they were added.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animation.h"

#include <algorithm>

namespace engine {

AnimationSystem& AnimationSystem::instance() {
    static AnimationSystem s_instance;
    return s_instance;
}

void AnimationSystem::add(Animation* animation) {
    // A repeated add is ignored, so a component is not stepped twice in one update.
    if (std::find(m_animations.begin(), m_animations.end(), animation) == m_animations.end())
        m_animations.push_back(animation);
}

void AnimationSystem::remove(Animation* animation) {
    std::erase(m_animations, animation);
}

void AnimationSystem::update(float deltaTime) {
    for (Animation* a : m_animations)
        a->step(deltaTime);
}

void AnimationEngineSystem::postRoutines() {
    AnimationSystem::instance().update(Time::deltaTime());
}

} // namespace engine
