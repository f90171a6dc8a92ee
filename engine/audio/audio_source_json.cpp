/*
 * Reads audio sources from JSON, either to check them or to build them. Both uses go through
 * readEntry, which tests each known member's type and hands the good ones to a callback, so
 * validation and loading apply the same type rules. Problems are gathered in one error string and
 * do not stop the remaining members or entries from being read.
 */
#include "engine/audio/audio_source_json.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

#include <cmath>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Appends to what is already there, so one string can collect problems over several calls:
// "audio[0].loop: must be true or false; audio[2].volume: must be a number".
void note(std::string& error, const std::string& where, const std::string& what) {
    if (!error.empty()) error += "; ";
    error += where + ": " + what;
}

// Reads each known member that is present and well typed; describes the others.
template <typename Apply>
void readEntry(const Json& entry, const std::string& where, std::string& error, Apply&& apply) {
    // Without an object there are no members to look up, so the whole entry is reported once and
    // apply is not called.
    if (!entry.is_object()) {
        note(error, where, "an audio source must be an object");
        return;
    }
    // Members are applied in the order of these lists, not the order in the file: flags, then
    // numbers, then the clip. Names outside the lists are ignored without a message.
    for (const char* flag : {"loop", "mute", "playOnAwake", "enabled"}) {
        if (auto it = entry.find(flag); it != entry.end()) {
            if (it->is_boolean())
                apply(std::string(flag), *it);
            else
                note(error, where + "." + flag, "must be true or false");
        }
    }
    for (const char* number : {"volume", "pitch"}) {
        if (auto it = entry.find(number); it != entry.end()) {
            // The type test comes first because get<double>() throws on a value that is not a
            // number. Infinity and NaN count as numbers in the library, so they are filtered
            // separately.
            if (it->is_number() && std::isfinite(it->get<double>()))
                apply(std::string(number), *it);
            else
                note(error, where + "." + number, "must be a number");
        }
    }
    if (auto it = entry.find("clip"); it != entry.end()) {
        if (it->is_string())
            apply(std::string("clip"), *it);
        else
            note(error, where + ".clip", "must be a resource path");
    }
}

} // namespace

bool validateAudioSourcesJson(const nlohmann::ordered_json& member, std::string& error) {
    // The string may already hold problems from elsewhere, so success means that it did not grow,
    // not that it is empty. An empty array passes.
    const size_t before = error.size();
    if (!member.is_array()) {
        note(error, "audio", "must be an array of audio sources");
        return false;
    }
    for (size_t i = 0; i < member.size(); ++i)
        readEntry(member[i], "audio[" + std::to_string(i) + "]", error,
                  [](const std::string&, const Json&) {});
    return error.size() == before;
}

void configureAudioSourceFromJson(AudioSource& source, const nlohmann::ordered_json& entry,
                                  const AudioClipLoader& loadClip, const std::string& where,
                                  std::string& error) {
    // Each value has passed its type check before it arrives, so these get calls match the stored
    // type. Ranges are left to the setters: a volume of 2 is accepted and clamped to 1.
    readEntry(entry, where, error, [&](const std::string& key, const Json& value) {
        if (key == "loop") source.setLoop(value.get<bool>());
        if (key == "mute") source.setMute(value.get<bool>());
        if (key == "playOnAwake") source.setPlayOnAwake(value.get<bool>());
        if (key == "enabled") source.setEnabled(value.get<bool>());
        if (key == "volume") source.setVolume(value.get<float>());
        if (key == "pitch") source.setPitch(value.get<float>());
        // With an empty loader the clip is passed over silently. A loader that returns null is
        // reported, and the source keeps the clip it had.
        if (key == "clip" && loadClip) {
            AudioClipPtr clip = loadClip(value.get<std::string>());
            if (clip)
                source.setClip(std::move(clip));
            else
                note(error, where + ".clip", "\"" + value.get<std::string>() + "\" did not load");
        }
    });
}

void addAudioSourcesFromJson(GameObject& object, const nlohmann::ordered_json& member,
                             const AudioClipLoader& loadClip, std::string& error) {
    if (!member.is_array()) {
        note(error, "audio", "must be an array of audio sources");
        return;
    }
    for (size_t i = 0; i < member.size(); ++i) {
        // The component is added before its entry is looked at, so even an entry that is not an
        // object leaves a source with default settings. The sources therefore match the array in
        // number and order.
        auto* source = object.addComponent<AudioSource>();
        configureAudioSourceFromJson(*source, member[i], loadClip, "audio[" + std::to_string(i) + "]", error);
    }
}

} // namespace engine
