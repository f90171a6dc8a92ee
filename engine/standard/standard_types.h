// Registers the engine's own resource types and template members with the resource layer:
// sounds (".wav", ".ogg") and textures (".png") by path, and the template members "mesh", "material",
// "colliders", "audio" and "animation". The game and the test harness call it once at start.
//
//   "mesh":      {"primitive": "box"|"sphere"|"cylinder"|"capsule"|"plane"|"quad",
//                 "size": [x,y,z], "radius": r, "height": h, "width": w, "depth": d}
//   "material":  {"color": [r,g,b,a], "texture": "Textures/x", "transparent": bool, "unlit": bool}
//   "colliders": [{"type": "box", "center": [..], "size": [..], "trigger": bool, "enabled": bool},
//                 {"type": "sphere", "center": [..], "radius": r}, {"type": "capsule", "center", "radius",
//                 "height", "direction": 0|1|2}, {"type": "mesh"}]
//   "audio", "animation": see engine/audio/audio_source_json.h and engine/anim/animation_json.h
//
// Identical mesh and material members share one mesh and one material, so the renderer can batch them.
#pragma once

namespace engine {

void registerStandardTypes();

} // namespace engine
