// Audio sources from a template's "audio" member: an array, one object per source, in order.
//
//   "audio": [ { "clip": "Sounds/BirdIdle",  resource path of the clip; optional
//                "loop": false, "volume": 1, "pitch": 1, "mute": false,
//                "playOnAwake": true, "enabled": true } ]            every member optional
//
// Each problem is described in error as "audio[i].member: what", joined by "; "; the member is skipped
// and the rest still applies. A clip that does not load leaves the source without one.
#pragma once

#include "engine/audio/audio_clip.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace engine {

class AudioSource;
class GameObject;

using AudioClipLoader = std::function<AudioClipPtr(const std::string& resourcePath)>;

// Checks the member without building anything (template load time).
bool validateAudioSourcesJson(const nlohmann::ordered_json& member, std::string& error);
// Adds one AudioSource per entry to object.
void addAudioSourcesFromJson(GameObject& object, const nlohmann::ordered_json& member,
                             const AudioClipLoader& loadClip, std::string& error);
void configureAudioSourceFromJson(AudioSource& source, const nlohmann::ordered_json& entry,
                                  const AudioClipLoader& loadClip, const std::string& where,
                                  std::string& error);

} // namespace engine
