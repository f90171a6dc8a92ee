// Animation: plays named clips on an object's child transforms, with cross-fades.
//
// Each clip has a state (time, speed, weight, wrap mode). play() stops the others and leaves a clip that
// is already playing where it is; crossFade() fades the named state in and all others out over the given
// seconds; a state fading out still counts as playing until its weight reaches 0. Stopping a state rewinds
// it. Time is the frame's scaled time times the state's speed, so clips run (and end) headless too.
// Where the weights of the playing states add up to less than 1, the rest comes from the pose the
// transforms had before the first pose was written.
#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Animation;

class AnimationState {
public:
    const std::string& name() const { return m_clip->name; }
    const AnimationClip& clip() const { return *m_clip; }
    float length() const { return m_clip->length; }

    float time() const { return m_time; }
    void setTime(float seconds) { m_time = seconds; }
    // time / length; above 1 once a looping clip has come round.
    float normalizedTime() const { return m_clip->length > 0 ? m_time / m_clip->length : 0.0f; }
    void setNormalizedTime(float t) { m_time = t * m_clip->length; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }
    float weight() const { return m_weight; }
    bool enabled() const { return m_enabled; }

private:
    friend class Animation;
    AnimationClipPtr m_clip;
    std::vector<int> m_bindings; // per track, into Animation's bindings
    float m_time = 0;
    float m_speed = 1;
    float m_weight = 0;
    float m_targetWeight = 0;
    float m_fadeRate = 0; // weight per second, 0: no fade
    float m_sampleTime = 0;
    WrapMode m_wrapMode = WrapMode::Once;
    bool m_enabled = false;
    bool m_sampleNow = false;
};

class Animation final : public Component {
public:
    static constexpr const char* TYPE_NAME = "Animation";
    static constexpr float DEFAULT_FADE = 0.3f;

    ~Animation() override;

    // A clip of the same name replaces the earlier one (its state starts over).
    void addClip(AnimationClipPtr clip);
    void removeClip(std::string_view name);
    int clipCount() const { return int(m_states.size()); }
    // The clip played by play() without a name, and when the object starts with playAutomatically.
    const std::string& defaultClip() const { return m_defaultClip; }
    void setDefaultClip(std::string_view name) { m_defaultClip = name; }
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool play) { m_playAutomatically = play; }

    // False (with a warning) when there is no such clip.
    bool play(std::string_view name);
    bool play();
    void crossFade(std::string_view name, float fadeLength = DEFAULT_FADE);
    void rewind(std::string_view name);
    void rewind();
    void stop(std::string_view name);
    void stop();
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;
    // Every state, in the order the clips were added.
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

    // Advances the playing states by dt seconds and writes the pose.
    void step(float dt);
    // Writes the pose of the current times without advancing.
    void sample();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Ref<Transform> target;
        Vec3 restVector{0};
        Quat restRotation{1, 0, 0, 0};
        Vec3 sumVector{0};
        Quat sumRotation{0, 0, 0, 0};
        float sumWeight = 0;
        bool resolved = false;
    };
    int bindingFor(const std::string& path, AnimatedProperty property);
    Transform* resolve(Binding& b);
    void stopState(AnimationState& s);
    void writePose();

    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::vector<Binding> m_bindings;
    std::string m_defaultClip;
    bool m_playAutomatically = true;
};

} // namespace engine
