// AudioSource: plays a clip on its object, and one-shots over it.
//
// isPlaying is true from the moment play() is called until the source is paused or stopped or a
// non-looping clip has run out; one-shots do not count. Disabling the source (or deactivating its object)
// stops it and its one-shots; with playOnAwake (the default) it plays its clip when it starts and each
// time it is enabled again. Mute silences without touching the volume. An object may carry several
// sources; they are independent.
#pragma once

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Component {
public:
    static constexpr const char* TYPE_NAME = "AudioSource";

    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    // A new clip stops the one that was playing.
    void setClip(AudioClipPtr clip);

    // From the start of the clip, also when it was playing or paused. Nothing while disabled or without clip.
    void play();
    void stop();
    void pause();
    // Carries on from where pause() left it.
    void unPause();
    // The clip over whatever is playing, with this source's pitch and volume times volumeScale.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; setting it moves a playing or paused clip, a stopped one starts at 0.
    float time() const;
    void setTime(float seconds);

    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    float volume() const { return m_volume; }
    void setVolume(float volume); // clamped to [0, 1]
    float pitch() const { return m_pitch; }
    void setPitch(float pitch); // not below 0
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool play) { m_playOnAwake = play; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float gain() const { return m_mute ? 0.0f : m_volume; }

    AudioClipPtr m_clip;
    VoiceId m_voice = 0;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
};

} // namespace engine
