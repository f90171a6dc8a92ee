// AudioListener: the ear of the scene (on the main camera), with the master volume; and
// AudioLowPassFilter, which muffles everything that is heard while it is enabled and active.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioListener";
    // The master volume, 0 to 1, over every source.
    static float volume();
    static void setVolume(float volume);
};

class AudioLowPassFilter final : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioLowPassFilter";
    static constexpr float DEFAULT_CUTOFF_HZ = 5000.0f;

    float cutoffFrequency() const { return m_cutoff; }
    void setCutoffFrequency(float hz);

    void OnEnable() override;
    void OnDisable() override;

private:
    float m_cutoff = DEFAULT_CUTOFF_HZ;
};

} // namespace engine
