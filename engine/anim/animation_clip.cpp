/*
 * Reads a track at a given time by finding the two keys around it and blending them, linearly for
 * vectors and by slerp for rotations.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

namespace engine {

namespace {
// The index of the key at or after time, and the blend factor from the one before it.
template <typename F> auto sampleKeys(const std::vector<AnimationKey>& keys, float time, F&& blend) {
    // Finds the first key strictly later than time, so two keys sharing a time act as a jump: with
    // keys at 0, 1, 1 and 2, time 1 starts from the second key at 1 with factor 0. Callers must
    // rule out an empty list first.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationKey& k) { return t < k.time; });
    if (after == keys.begin()) return blend(keys.front(), keys.front(), 0.0f);
    if (after == keys.end()) return blend(keys.back(), keys.back(), 0.0f);
    const AnimationKey& b = *after;
    const AnimationKey& a = *(after - 1);
    const float span = b.time - a.time;
    return blend(a, b, span > 0 ? (time - a.time) / span : 1.0f);
}
} // namespace

Vec3 AnimationTrack::sampleVector(float time) const {
    if (keys.empty()) return Vec3(0);
    return sampleKeys(keys, time, [](const AnimationKey& a, const AnimationKey& b, float f) {
        return a.value + (b.value - a.value) * f;
    });
}

Quat AnimationTrack::sampleRotation(float time) const {
    if (keys.empty()) return Quat(1, 0, 0, 0);
    return sampleKeys(keys, time, [](const AnimationKey& a, const AnimationKey& b, float f) {
        return f <= 0 ? a.rotation : glm::slerp(a.rotation, b.rotation, f);
    });
}

} // namespace engine
