// Animation clips: named sets of keyframe tracks on the position, rotation or scale of child transforms.
//
// A track names its transform by a path below the animated object ("" for the object itself, "Body/Head"
// for a grandchild). Keys are linear between each other and hold their first and last values outside;
// rotation keys are Euler degrees and turn along the shorter arc between keys.
#pragma once

#include "engine/core/math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class WrapMode {
    Once,        // the state stops when it reaches the end, leaving the last pose
    Loop,        // starts again from the beginning
    ClampForever // holds the last pose and stays playing
};

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
    float time = 0;
    Vec3 value{0};
    Quat rotation{1, 0, 0, 0}; // from value, for rotation tracks
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<AnimationKey> keys; // in time order

    Vec3 sampleVector(float time) const;
    Quat sampleRotation(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine
