// AudioManager: the effect player of the game scene. A one-shot source, a rising-pitch source (the coin
// climb) and a pool of ten sources for everything else, plus the music and effects mute settings, which
// are kept in the save store as secure booleans.
//
// The first two audio sources on the object are the one-shot and pitch sources; the pool is added when
// the scene starts. A pool source is free when it has no clip or is not playing and is not held by
// PauseAll; with none free a new sound is dropped.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/slot.h"

#include <array>

class AudioManager : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "AudioManager";
    static constexpr int MAX_AUDIO_SOURCES = 10;
    static constexpr float TIME_BEFORE_PITCH_RESET = 0.4f;
    static constexpr const char* MUSIC_MUTED = "MusicMuted";
    static constexpr const char* SOUND_MUTED = "SoundMuted";
    static constexpr int InitialPitch = 1;

    static constexpr engine::SlotRef<AudioManager> Manager{};
    static inline bool SFXMuted = false;
    static inline bool MusicMuted = false;

    engine::AudioClipPtr videoRewardClip;
    float timeSinceLastPitchIncrease = 0;
    int pitchCount = InitialPitch;

    void PlaySound(const engine::AudioClipPtr& clip);
    void PlaySoundLooping(const engine::AudioClipPtr& clip);
    void StopSound(const engine::AudioClipPtr& clip);
    void StopAll();
    void PauseAll();
    void ResumeAll();
    // Only the sources holding clip; the game itself pauses through PauseAll.
    void PauseSound(const engine::AudioClipPtr& clip);
    void ResumeSound(const engine::AudioClipPtr& clip);
    void PlaySoundOneShot(const engine::AudioClipPtr& clip);
    void PlayVideoRewardSound();
    void PlaySoundWithIncreasingPitch(const engine::AudioClipPtr& clip);
    // Semitone steps above the clip's own pitch: step 1 is pitch 1.
    static float GetSoundTone(int i);

    // check true: silence or restore without storing, and restore only what is not stored as muted.
    void MuteMusic(bool muted, bool check);
    void UnMuteMusic(bool check);
    void MuteSFX(bool muted, bool check);
    void UnMuteSFX(bool check);

    engine::AudioSource* OneShotSource() const { return m_AudioSource.get(); }
    engine::AudioSource* PitchSource() const { return m_PitchAudioSource.get(); }
    // i in [0, MAX_AUDIO_SOURCES); none before the scene has started.
    engine::AudioSource* PoolSource(int i) const;
    bool IsMarkedPaused(int i) const { return i >= 0 && i < MAX_AUDIO_SOURCES && m_AudioPaused[size_t(i)]; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::SlotInstall<AudioManager> m_instanceSlot;
    // The first free pool source, or -1.
    int FreeSource() const;
    void SetEffectVolume(float volume);

    engine::Ref<engine::AudioSource> m_AudioSource;
    engine::Ref<engine::AudioSource> m_PitchAudioSource;
    std::array<engine::Ref<engine::AudioSource>, MAX_AUDIO_SOURCES> m_AudioSourcePool{};
    std::array<bool, MAX_AUDIO_SOURCES> m_AudioPaused{};
};
