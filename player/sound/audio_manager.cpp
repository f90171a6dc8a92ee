/*
 * Plays effects through two dedicated sources and a pool, and applies the mute settings to effects
 * and music. Start has to run before anything is heard, because it finds or adds the sources and
 * loads the stored settings. Pool sounds pass through FreeSource, and the paused marks, kept by
 * pool index, tie pausing, resuming, stopping and reuse together. Music is only reached through
 * GameAudioController::MusicSource.
 */
#include "player/sound/audio_manager.h"

#include "player/sound/game_audio_controller.h"
#include "player/sound/sound_board_track.h"

#include "foundation/save_data.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <cmath>
#include <vector>

using engine::AudioClipPtr;
using engine::AudioSource;

namespace {

constexpr const char* NULL_CLIP_MESSAGE = "AudioManager: PlaySound() - * AudioClip == null *";

const char* trueFalse(bool v) {
    return v ? "True" : "False";
}

} // namespace

// From here until OnDestroy this object is what Manager yields. The sources arrive only in Start,
// so a sound requested in between finds no pool source and is dropped.
void AudioManager::Awake() {
    m_instanceSlot.take(this);
}

void AudioManager::OnDestroy() {
    m_instanceSlot.release();
}

void AudioManager::Start() {
    MusicMuted = SaveData::GetBoolSecure(MUSIC_MUTED, false);
    SFXMuted = SaveData::GetBoolSecure(SOUND_MUTED, false);
    engine::Log::info("START YER ENGINES");

    std::vector<AudioSource*> own;
    // Collected before the pool is added, so that pool sources cannot be taken for the one-shot
    // and pitch sources.
    gameObject()->getComponents(own);
    // The scene gives the object its one-shot and pitch sources; without them the player makes its own, so
    // that a scene built without them still plays.
    while (own.size() < 2) {
        engine::Log::warning("AudioManager: fewer than two audio sources on the object; adding one");
        AudioSource* added = gameObject()->addComponent<AudioSource>();
        added->setPlayOnAwake(false);
        own.push_back(added);
    }
    m_AudioSource = own[0];
    m_PitchAudioSource = own[1];

    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        AudioSource* source = gameObject()->addComponent<AudioSource>();
        // A pool source must never replay an old clip because its object was switched on again.
        source->setPlayOnAwake(false);
        m_AudioSourcePool[i] = source;
        m_AudioPaused[i] = false;
    }

    // Muting comes last because SetEffectVolume reaches only sources that already exist. With
    // check false both settings are also written back, so even a first run leaves stored values
    // for the checked unmutes to read.
    MuteMusic(MusicMuted, false);
    MuteSFX(SFXMuted, false);
}

AudioSource* AudioManager::PoolSource(int i) const {
    if (i < 0 || i >= MAX_AUDIO_SOURCES) return nullptr;
    return m_AudioSourcePool[size_t(i)].get();
}

// A source marked as paused is passed over even though it may not be playing; reusing it would
// replace the clip that ResumeAll is meant to continue.
int AudioManager::FreeSource() const {
    for (int i = 0; i < MAX_AUDIO_SOURCES; ++i) {
        AudioSource* source = m_AudioSourcePool[size_t(i)].get();
        if (!source || m_AudioPaused[size_t(i)]) continue;
        if (!source->clip() || !source->isPlaying()) return i;
    }
    return -1;
}

void AudioManager::PlaySound(const AudioClipPtr& clip) {
    if (!clip) {
        engine::Log::warning(NULL_CLIP_MESSAGE);
        return;
    }
    const int i = FreeSource();
    if (i >= 0) {
        AudioSource* source = m_AudioSourcePool[size_t(i)].get();
        // The loop flag is not set here: StopSound and StopAll clear it when they end a loop, so a
        // freed source plays once.
        source->setClip(clip);
        source->play();
        m_AudioPaused[size_t(i)] = false;
    }
    if (AudioSource* oneShot = m_AudioSource.get()) oneShot->setPitch(1);
}

void AudioManager::PlaySoundLooping(const AudioClipPtr& clip) {
    if (!clip) {
        engine::Log::warning(NULL_CLIP_MESSAGE);
        return;
    }
    // A source that already holds the clip is preferred, even if paused. Asking twice for the
    // magnet loop therefore restarts it on one source instead of layering a second copy.
    int target = -1;
    for (int i = 0; i < MAX_AUDIO_SOURCES && target < 0; ++i) {
        AudioSource* source = m_AudioSourcePool[size_t(i)].get();
        if (source && source->clip() == clip) target = i;
    }
    if (target < 0) target = FreeSource();
    if (target >= 0) {
        AudioSource* source = m_AudioSourcePool[size_t(target)].get();
        source->setClip(clip);
        source->setLoop(true);
        source->play();
        m_AudioPaused[size_t(target)] = false;
    }
    if (AudioSource* oneShot = m_AudioSource.get()) oneShot->setPitch(1);
}

// Stops every pool source holding the clip, paused ones included. The clip stays assigned, and the
// source counts as free because it is no longer playing and its mark is cleared.
void AudioManager::StopSound(const AudioClipPtr& clip) {
    if (!clip) return;
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        AudioSource* source = m_AudioSourcePool[i].get();
        if (!source || source->clip() != clip) continue;
        source->stop();
        source->setLoop(false);
        m_AudioPaused[i] = false;
    }
}

// Ends the pool sounds and forgets all paused marks, so a later ResumeAll revives nothing. The
// one-shot and pitch sources are not stopped.
void AudioManager::StopAll() {
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        if (AudioSource* source = m_AudioSourcePool[i].get()) {
            source->pause();
            source->stop();
            source->setLoop(false);
        }
        m_AudioPaused[i] = false;
    }
    GameAudioController::ResetSounds();
}

// Marks only sources that were playing, so ResumeAll leaves finished or stopped ones alone. A
// second call keeps earlier marks.
void AudioManager::PauseAll() {
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        AudioSource* source = m_AudioSourcePool[i].get();
        if (source && source->isPlaying()) {
            source->pause();
            m_AudioPaused[i] = true;
        }
    }
}

void AudioManager::ResumeAll() {
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        if (!m_AudioPaused[i]) continue;
        if (AudioSource* source = m_AudioSourcePool[i].get()) source->unPause();
        m_AudioPaused[i] = false;
    }
}

// Uses the same marks as PauseAll, so ResumeAll also resumes a clip paused here.
void AudioManager::PauseSound(const AudioClipPtr& clip) {
    if (!clip) return;
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        AudioSource* source = m_AudioSourcePool[i].get();
        if (source && source->clip() == clip && source->isPlaying()) {
            source->pause();
            m_AudioPaused[i] = true;
        }
    }
}

void AudioManager::ResumeSound(const AudioClipPtr& clip) {
    if (!clip) return;
    for (size_t i = 0; i < m_AudioSourcePool.size(); ++i) {
        AudioSource* source = m_AudioSourcePool[i].get();
        if (!m_AudioPaused[i] || !source || source->clip() != clip) continue;
        source->unPause();
        m_AudioPaused[i] = false;
    }
}

// Bypasses the pool, so it works even when all ten sources are busy. The pitch is reset first, and
// the option volume is passed with the clip.
void AudioManager::PlaySoundOneShot(const AudioClipPtr& clip) {
    if (!clip) {
        engine::Log::warning(NULL_CLIP_MESSAGE);
        return;
    }
    AudioSource* source = m_AudioSource.get();
    if (!source) return;
    source->setPitch(1);
    source->playOneShot(clip, TempData::OptionSoundVolume);
}

void AudioManager::PlayVideoRewardSound() {
    PlaySoundOneShot(videoRewardClip);
}

void AudioManager::PlaySoundWithIncreasingPitch(const AudioClipPtr& clip) {
    AudioSource* source = m_PitchAudioSource.get();
    if (!clip || !source) return;
    const float t = engine::Time::time();
    // The gap is measured from the previous sound, not from the start of the climb, so steady
    // pickups keep climbing. A gap over 0.4 seconds returns to step 1.
    if (t - timeSinceLastPitchIncrease > TIME_BEFORE_PITCH_RESET) {
        source->setPitch(1);
        pitchCount = InitialPitch;
    } else {
        // The count stops at 10, which limits the pitch to 2^(9/12), about 1.68.
        if (pitchCount <= 9) ++pitchCount;
        source->setPitch(GetSoundTone(pitchCount));
    }
    source->playOneShot(clip, TempData::OptionSoundVolume);
    timeSinceLastPitchIncrease = engine::Time::time();
}

// Step 1 gives 2^(-48/12) * 440 / 27.5 = 1/16 * 16 = 1, and step 2 gives about 1.06, a semitone
// higher.
float AudioManager::GetSoundTone(int i) {
    // The frequency of piano key i over that of key 1 (A0, 27.5 Hz).
    return std::pow(2.0f, float(i - 49) / 12.0f) * 440.0f / 27.5f;
}

void AudioManager::SetEffectVolume(float volume) {
    for (auto& ref : m_AudioSourcePool)
        if (AudioSource* source = ref.get()) source->setVolume(volume);
    if (AudioSource* source = m_AudioSource.get()) source->setVolume(volume);
    if (AudioSource* source = m_PitchAudioSource.get()) source->setVolume(volume);
}

void AudioManager::MuteMusic(bool muted, bool check) {
    engine::Log::info(std::string("Muteings + ") + trueFalse(muted));
    // Unmuting is passed on with check false, so it takes effect whatever is stored.
    if (!muted) {
        UnMuteMusic(false);
        return;
    }
    if (AudioSource* music = GameAudioController::MusicSource()) music->setVolume(0);
    MusicMuted = true;
    // A checked mute is not stored, which lets UnMuteMusic(true) tell a passing silence from a
    // saved choice.
    if (!check) SaveData::SetBoolSecure(MUSIC_MUTED, true);
}

void AudioManager::UnMuteMusic(bool check) {
    // With nothing stored the music's own state stands in for the stored one, so an unstored mute holds.
    if (check && SaveData::GetBoolSecure(MUSIC_MUTED, MusicMuted)) return;
    if (AudioSource* music = GameAudioController::MusicSource()) music->setVolume(1);
    MusicMuted = false;
    SaveData::SetBoolSecure(MUSIC_MUTED, false);
}

// Works as MuteMusic does, but also silences the track's obstacles, whose sounds lie outside this
// object's sources.
void AudioManager::MuteSFX(bool muted, bool check) {
    engine::Log::info(std::string("MuteSFX + ") + trueFalse(muted));
    if (!muted) {
        UnMuteSFX(false);
        return;
    }
    SetEffectVolume(0);
    SFXMuted = true;
    SoundBoardTrack::seam().MuteObstacles(true);
    if (!check) SaveData::SetBoolSecure(SOUND_MUTED, true);
}

void AudioManager::UnMuteSFX(bool check) {
    if (check && SaveData::GetBoolSecure(SOUND_MUTED, SFXMuted)) return;
    // The obstacles stay as they are: the options menu unmutes them itself.
    SetEffectVolume(1);
    SFXMuted = false;
    SaveData::SetBoolSecure(SOUND_MUTED, false);
}
