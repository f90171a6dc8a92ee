// The "colliders" member of object templates: a list of colliders for the object, each an object with
// a "type" and that type's values (all optional, defaults as the components have them):
//
//   "colliders": [ { "type": "box", "center": [0, 0.5, 0], "size": [1, 1, 2] },
//                  { "type": "sphere", "center": [0, 0, 0], "radius": 0.5, "trigger": true },
//                  { "type": "capsule", "radius": 0.3, "height": 1.8, "direction": "y" },
//                  { "type": "mesh", "positions": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "indices": [0, 1, 2] } ]
//
// Every entry may also carry "trigger" and "enabled" (true or false). Call registerColliderTemplates()
// once at start-up, before templates load.
#pragma once

namespace engine {

void registerColliderTemplates();

} // namespace engine
