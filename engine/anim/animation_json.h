// Clip animation from a template's "animation" member:
//
//   "animation": {
//     "clip": "run",                  default clip (else the first); optional
//     "playAutomatically": true,      play the default clip when the object starts; optional, true
//     "clips": [
//       { "name": "run", "wrapMode": "Loop" | "Once" | "ClampForever" (optional, Once),
//         "length": 0.8 (seconds; optional, the last key's time), "speed": 1 (optional),
//         "tracks": [ { "path": "Body/Head" ("" or absent: the object itself),
//                       "property": "position" | "rotation" | "scale",
//                       "keys": [[time, x, y, z], ...] (rotation in Euler degrees, times ascending) } ] } ] }
//
// What is wrong is skipped (a bad track, or a clip without a name) and described in error, each problem
// as "member: what", joined by "; "; everything else is still configured.
#pragma once

#include "engine/anim/animation_clip.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class Animation;

struct AnimationClipSpec {
    AnimationClipPtr clip;
    float speed = 1;
};

struct AnimationSpec {
    std::vector<AnimationClipSpec> clips;
    std::string defaultClip;
    bool playAutomatically = true;
};

// Parse once, apply to many instances of a template.
AnimationSpec parseAnimationSpec(const nlohmann::ordered_json& member, std::string& error);
void applyAnimationSpec(Animation& animation, const AnimationSpec& spec);

void configureAnimationFromJson(Animation& animation, const nlohmann::ordered_json& member,
                                std::string& error);

} // namespace engine
