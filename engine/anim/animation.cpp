/*
 * Blends the playing clips of one component into its child transforms. addClip gives each clip a
 * state and maps its tracks to bindings shared by path and property, so clips that move the same
 * property add into the same sum. play, crossFade and stop change only the states; step then
 * advances times and weights, marks the states to sample and calls writePose, the one place where
 * transforms are written. While enabled, the component is listed in the AnimationSystem, which
 * drives step.
 */
#include "engine/anim/animation.h"

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The system holds raw pointers, so the component must leave its list before the memory goes;
// removing one that is already absent does nothing.
Animation::~Animation() {
    AnimationSystem::instance().remove(this);
}

void Animation::addClip(AnimationClipPtr clip) {
    if (!clip) return;
    auto state = std::make_unique<AnimationState>();
    state->m_clip = clip;
    state->m_wrapMode = clip->wrapMode;
    for (const AnimationTrack& track : clip->tracks)
        state->m_bindings.push_back(bindingFor(track.path, track.property));
    auto same = std::find_if(m_states.begin(), m_states.end(),
                             [&](const auto& s) { return s->name() == clip->name; });
    if (same != m_states.end())
        *same = std::move(state);
    else
        m_states.push_back(std::move(state));
    if (m_defaultClip.empty()) m_defaultClip = clip->name;
}

void Animation::removeClip(std::string_view name) {
    std::erase_if(m_states, [&](const auto& s) { return s->name() == name; });
}

// Returns the index of the binding, adding one if needed. Bindings are never erased, not even by
// removeClip, so the indices kept in the states stay valid while the vector grows, where pointers
// would not.
int Animation::bindingFor(const std::string& path, AnimatedProperty property) {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].property == property && m_bindings[i].path == path) return int(i);
    Binding b;
    b.path = path;
    b.property = property;
    // Bound at the first pose written: a template adds its clips before it has made the children.
    m_bindings.push_back(std::move(b));
    return int(m_bindings.size() - 1);
}

// Looks the child up on first use and records its current pose as the rest pose. That has to
// happen before writePose sets anything on it, or the blend would fall back to an animated pose.
Transform* Animation::resolve(Binding& b) {
    if (Transform* t = b.target.get()) return t;
    Transform* own = transform();
    if (!own) return nullptr;
    Transform* t = b.path.empty() ? own : own->find(b.path);
    if (!t) {
        if (!b.resolved)
            Log::warningf("Animation on '{}': no child '{}' for a track", gameObject()->name(), b.path);
        b.resolved = true; // warned once; looked up again later, the child may be added
        return nullptr;
    }
    // The pose before any clip: where the weights of the playing states leave room, it shows through.
    b.target = t;
    b.resolved = true;
    if (b.property == AnimatedProperty::Position) b.restVector = t->localPosition();
    if (b.property == AnimatedProperty::Scale) b.restVector = t->localScale();
    if (b.property == AnimatedProperty::Rotation) b.restRotation = t->localRotation();
    return t;
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Animation::stopState(AnimationState& s) {
    s.m_enabled = false;
    s.m_weight = 0;
    s.m_targetWeight = 0;
    s.m_fadeRate = 0;
    s.m_time = 0;
}

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) {
        Log::warningf("Animation on '{}': no clip '{}' to play", gameObject() ? gameObject()->name() : "?",
                      name);
        return false;
    }
    for (auto& s : m_states)
        if (s.get() != target) stopState(*s);
    target->m_enabled = true;
    target->m_weight = 1;
    target->m_targetWeight = 1;
    target->m_fadeRate = 0;
    return true;
}

bool Animation::play() {
    return play(m_defaultClip);
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    // Written as a negated test so that NaN lands here too, along with zero and negative lengths;
    // the division below needs a positive value.
    if (!(fadeLength > 0)) {
        play(name);
        return;
    }
    AnimationState* target = state(name);
    if (!target) {
        Log::warningf("Animation on '{}': no clip '{}' to fade to", gameObject() ? gameObject()->name() : "?",
                      name);
        return;
    }
    // A fade of 0.5 s gives a rate of 2 per second, so a frame of 0.1 s moves the weight by 0.2.
    const float rate = 1.0f / fadeLength;
    for (auto& s : m_states) {
        if (s.get() == target || !s->m_enabled) continue;
        s->m_targetWeight = 0;
        s->m_fadeRate = rate;
    }
    // A target that is still playing rises from its current weight, so turning a fade round
    // halfway does not jump; only a stopped one starts from 0.
    if (!target->m_enabled) {
        target->m_enabled = true;
        target->m_weight = 0;
    }
    target->m_targetWeight = 1;
    target->m_fadeRate = rate;
}

void Animation::rewind(std::string_view name) {
    if (AnimationState* s = state(name)) s->m_time = 0;
}

void Animation::rewind() {
    for (auto& s : m_states)
        s->m_time = 0;
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) stopState(*s);
}

void Animation::stop() {
    for (auto& s : m_states)
        stopState(*s);
}

bool Animation::isPlaying(std::string_view name) const {
    const AnimationState* s = state(name);
    return s && s->m_enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

void Animation::step(float dt) {
    for (auto& sp : m_states) {
        AnimationState& s = *sp;
        s.m_sampleNow = false;
        if (!s.m_enabled) continue;
        s.m_time += dt * s.m_speed;
        // Fades run on dt alone, whatever the state's speed. The min and max land the weight
        // exactly on its target, which the equality test below relies on to end the fade.
        if (s.m_fadeRate > 0) {
            const float delta = s.m_fadeRate * dt;
            if (s.m_weight < s.m_targetWeight)
                s.m_weight = std::min(s.m_targetWeight, s.m_weight + delta);
            else
                s.m_weight = std::max(s.m_targetWeight, s.m_weight - delta);
            if (s.m_weight == s.m_targetWeight) s.m_fadeRate = 0;
        }
        const float length = s.length();
        switch (s.m_wrapMode) {
        case WrapMode::Loop:
            // Only the sample time wraps while m_time keeps growing: 2.5 s into a clip of 1 s
            // reads the keys at 0.5.
            s.m_sampleTime = length > 0 ? repeat(s.m_time, length) : 0.0f;
            break;
        case WrapMode::ClampForever:
            s.m_sampleTime = std::clamp(s.m_time, 0.0f, length);
            break;
        case WrapMode::Once:
            s.m_sampleTime = std::clamp(s.m_time, 0.0f, length);
            break;
        }
        s.m_sampleNow = true;
        // A faded-out state, or a Once clip that has reached its end, leaves its last pose this frame and
        // stops.
        const bool fadedOut = s.m_targetWeight == 0 && s.m_weight <= 0;
        // A negative time counts as an end as well, so a Once clip running at negative speed stops
        // when it passes 0.
        const bool ended = s.m_wrapMode == WrapMode::Once && (s.m_time >= length || s.m_time < 0);
        if (fadedOut || ended) {
            const float weight = s.m_weight;
            const float sampleTime = s.m_sampleTime;
            stopState(s);
            s.m_weight = weight; // counted in this frame's pose
            s.m_sampleTime = sampleTime;
            s.m_sampleNow = !fadedOut;
        }
    }
    writePose();
    for (auto& s : m_states)
        if (!s->m_enabled) s->m_weight = 0;
}

void Animation::sample() {
    for (auto& s : m_states) {
        s->m_sampleNow = s->m_enabled;
        s->m_sampleTime = s->m_wrapMode == WrapMode::Loop && s->length() > 0
                              ? repeat(s->m_time, s->length())
                              : std::clamp(s->m_time, 0.0f, s->length());
    }
    writePose();
}

void Animation::writePose() {
    for (Binding& b : m_bindings) {
        b.sumVector = Vec3(0);
        b.sumRotation = Quat(0, 0, 0, 0);
        b.sumWeight = 0;
    }
    for (const auto& sp : m_states) {
        const AnimationState& s = *sp;
        if (!s.m_sampleNow || s.m_weight <= 0) continue;
        const float w = s.m_weight;
        // Entry i of the state's bindings belongs to track i of its clip, because addClip fills
        // them in track order; the two lists must stay in step.
        for (size_t i = 0; i < s.m_clip->tracks.size(); ++i) {
            const AnimationTrack& track = s.m_clip->tracks[i];
            Binding& b = m_bindings[size_t(s.m_bindings[i])];
            if (track.property == AnimatedProperty::Rotation) {
                Quat q = track.sampleRotation(s.m_sampleTime);
                // Keep every rotation on one side so the weighted sum does not cancel out.
                if (b.sumWeight > 0 && glm::dot(b.sumRotation, q) < 0) q = -q;
                b.sumRotation = b.sumRotation + q * w;
            } else {
                b.sumVector += track.sampleVector(s.m_sampleTime) * w;
            }
            b.sumWeight += w;
        }
    }
    for (Binding& b : m_bindings) {
        // A property that no sampled state touches is left as it stands, which is how the last
        // pose of a finished Once clip stays in place.
        if (b.sumWeight <= 0) continue;
        Transform* t = resolve(b);
        if (!t) continue;
        // One clip at weight 0.25 with x = 4 over a rest x of 0 gives (4 * 0.25 + 0 * 0.75) / 1 =
        // 1. Weights of 1 and 0.5 leave no room for the rest pose and are divided by 1.5.
        const float rest = std::max(0.0f, 1.0f - b.sumWeight);
        const float total = b.sumWeight + rest;
        if (b.property == AnimatedProperty::Rotation) {
            Quat q = b.sumRotation;
            // q and -q are the same turn, so the rest rotation is flipped to the side of the sum
            // before it is added. Normalising takes the place of dividing by the total.
            if (rest > 0) q = q + (glm::dot(q, b.restRotation) < 0 ? -b.restRotation : b.restRotation) * rest;
            t->setLocalRotation(glm::normalize(q));
        } else {
            const Vec3 v = (b.sumVector + b.restVector * rest) / total;
            if (b.property == AnimatedProperty::Position)
                t->setLocalPosition(v);
            else
                t->setLocalScale(v);
        }
    }
}

void Animation::Start() {
    // A clip that is already playing when Start runs is left alone instead of being replaced by
    // the default.
    if (m_playAutomatically && !m_defaultClip.empty() && !isPlaying()) play();
}

void Animation::OnEnable() {
    AnimationSystem::instance().add(this);
}

void Animation::OnDisable() {
    AnimationSystem::instance().remove(this);
}

} // namespace engine
