/*
 * Turns a template's animation member into clips and settings and puts them on a component.
 * parseAnimationSpec works down through parseClip and parseTrack, whose return value says whether
 * the part can be kept; problems are gathered in one shared error string, so a caller leaves out a
 * failed part and goes on with the rest. The spec holds its clips by shared pointer to const, so
 * applyAnimationSpec can give the same clips to many components, each with its own states.
 */
#include "engine/anim/animation_json.h"

#include "engine/anim/animation.h"

#include <cmath>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Appends and never clears, so the problems of one parse collect here, behind whatever text the
// caller already had.
void note(std::string& error, const std::string& where, const std::string& what) {
    if (!error.empty()) error += "; ";
    error += where + ": " + what;
}

// The type is tested first because get<double> throws on text or an object.
bool finite(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// On false the track may be half filled and must be dropped. On true it holds at least one key,
// which parseClip depends on when it takes keys.back() for the clip's length.
bool parseTrack(const Json& j, const std::string& where, AnimationTrack& track, std::string& error) {
    if (!j.is_object()) {
        note(error, where, "a track must be an object");
        return false;
    }
    if (auto p = j.find("path"); p != j.end()) {
        if (!p->is_string()) {
            note(error, where + ".path", "must be a string");
            return false;
        }
        track.path = p->get<std::string>();
    }
    auto prop = j.find("property");
    // A missing property or one that is not a string becomes empty text, which matches none of the
    // names and ends in the same error.
    const std::string name = prop != j.end() && prop->is_string() ? prop->get<std::string>() : "";
    if (name == "position")
        track.property = AnimatedProperty::Position;
    else if (name == "rotation")
        track.property = AnimatedProperty::Rotation;
    else if (name == "scale")
        track.property = AnimatedProperty::Scale;
    else {
        note(error, where + ".property", "expected \"position\", \"rotation\" or \"scale\"");
        return false;
    }
    auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        note(error, where + ".keys", "expected a non-empty array of [time, x, y, z]");
        return false;
    }
    for (size_t k = 0; k < keys->size(); ++k) {
        const Json& key = (*keys)[k];
        const std::string at = where + ".keys[" + std::to_string(k) + "]";
        if (!key.is_array() || key.size() != 4 || !finite(key[0]) || !finite(key[1]) || !finite(key[2]) ||
            !finite(key[3])) {
            note(error, at, "expected [time, x, y, z] numbers");
            return false;
        }
        AnimationKey out;
        out.time = key[0].get<float>();
        out.value = Vec3(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
        // Equal times pass, which allows a jump between two poses. A step back is refused because
        // sampling finds its keys by binary search.
        if (!track.keys.empty() && out.time < track.keys.back().time) {
            note(error, at, "keys must be in time order");
            return false;
        }
        // Converted once here, so sampling only has to slerp between ready rotations; the property
        // must therefore be known before the keys are read.
        if (track.property == AnimatedProperty::Rotation) out.rotation = quatFromEuler(out.value);
        track.keys.push_back(out);
    }
    return true;
}

bool parseClip(const Json& j, const std::string& where, AnimationClipSpec& spec, std::string& error) {
    if (!j.is_object()) {
        note(error, where, "a clip must be an object");
        return false;
    }
    auto clip = std::make_shared<AnimationClip>();
    auto name = j.find("name");
    // States are looked up by name, so a clip without one is refused. Later faults cost less: a
    // default is used or a single track is dropped.
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        note(error, where + ".name", "a clip needs a name");
        return false;
    }
    clip->name = name->get<std::string>();
    if (auto w = j.find("wrapMode"); w != j.end()) {
        const std::string mode = w->is_string() ? w->get<std::string>() : "";
        if (mode == "Once")
            clip->wrapMode = WrapMode::Once;
        else if (mode == "Loop")
            clip->wrapMode = WrapMode::Loop;
        else if (mode == "ClampForever")
            clip->wrapMode = WrapMode::ClampForever;
        else
            note(error, where + ".wrapMode", "expected \"Once\", \"Loop\" or \"ClampForever\"; Once is used");
    }
    if (auto s = j.find("speed"); s != j.end()) {
        if (finite(*s))
            spec.speed = s->get<float>();
        else
            note(error, where + ".speed", "must be a number; 1 is used");
    }
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) {
            note(error, where + ".tracks", "must be an array");
        } else {
            for (size_t t = 0; t < tracks->size(); ++t) {
                AnimationTrack track;
                if (parseTrack((*tracks)[t], where + ".tracks[" + std::to_string(t) + "]", track, error))
                    clip->tracks.push_back(std::move(track));
            }
        }
    }
    float lastKey = 0;
    for (const AnimationTrack& t : clip->tracks)
        lastKey = std::max(lastKey, t.keys.back().time);
    clip->length = lastKey;
    // An explicit length may differ from the last key's time. With keys ending at 0.8, a length of
    // 1 makes a loop hold its last pose for 0.2 s, while a length of 0.5 cuts the clip off there.
    if (auto l = j.find("length"); l != j.end()) {
        if (finite(*l) && l->get<float>() >= 0)
            clip->length = l->get<float>();
        else
            note(error, where + ".length",
                 "must be a number of seconds, 0 or more; the last key's time is used");
    }
    spec.clip = std::move(clip);
    return true;
}

} // namespace

AnimationSpec parseAnimationSpec(const nlohmann::ordered_json& member, std::string& error) {
    AnimationSpec spec;
    if (!member.is_object()) {
        note(error, "animation", "must be an object");
        return spec;
    }
    if (auto c = member.find("clips"); c != member.end()) {
        if (!c->is_array()) {
            note(error, "clips", "must be an array");
        } else {
            for (size_t i = 0; i < c->size(); ++i) {
                AnimationClipSpec clip;
                if (parseClip((*c)[i], "clips[" + std::to_string(i) + "]", clip, error))
                    spec.clips.push_back(std::move(clip));
            }
        }
    }
    if (auto p = member.find("playAutomatically"); p != member.end()) {
        if (p->is_boolean())
            spec.playAutomatically = p->get<bool>();
        else
            note(error, "playAutomatically", "must be true or false");
    }
    // Read after the clips, so it can name only one that was kept. A value that is not a string
    // becomes empty text and matches none, since parseClip refuses empty names.
    if (auto d = member.find("clip"); d != member.end()) {
        const std::string name = d->is_string() ? d->get<std::string>() : "";
        bool known = false;
        for (const auto& c : spec.clips)
            known = known || c.clip->name == name;
        if (known)
            spec.defaultClip = name;
        else
            note(error, "clip", "names no clip of this animation");
    }
    if (spec.defaultClip.empty() && !spec.clips.empty()) spec.defaultClip = spec.clips.front().clip->name;
    return spec;
}

void applyAnimationSpec(Animation& animation, const AnimationSpec& spec) {
    for (const AnimationClipSpec& c : spec.clips) {
        animation.addClip(c.clip);
        // Speed belongs to the component's state, not to the shared clip, and addClip makes a new
        // state, so it has to be set afterwards.
        if (AnimationState* s = animation.state(c.clip->name)) s->setSpeed(c.speed);
    }
    if (!spec.defaultClip.empty()) animation.setDefaultClip(spec.defaultClip);
    animation.setPlayAutomatically(spec.playAutomatically);
}

void configureAnimationFromJson(Animation& animation, const nlohmann::ordered_json& member,
                                std::string& error) {
    applyAnimationSpec(animation, parseAnimationSpec(member, error));
}

} // namespace engine
