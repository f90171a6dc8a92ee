/*
 * Turns each named game sound into a clip and passes it to the effect player: one-off sounds,
 * random variants and loops go through small helpers that take pointers to the board's members.
 * Those helpers call player() before board(), since board() dereferences Instance unchecked. Music
 * takes another path, straight to the source on the main camera, and needs no effect player to
 * start. Muting the whole game goes back through AudioManager, which owns the settings.
 */
#include "player/sound/game_audio_controller.h"

#include "player/sound/audio_manager.h"

#include "foundation/save_data.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

using engine::AudioClipPtr;
using engine::AudioSource;

namespace {

// The effect player when the board is there too; the board's operations need both.
AudioManager* player() {
    // A non-null result also proves that Instance is set, which is the condition for calling
    // board().
    return GameAudioController::Instance ? AudioManager::Manager.get() : nullptr;
}

// Call only after player() has returned non-null; there is no check here.
const GameAudioController& board() {
    return *GameAudioController::Instance;
}

// None for an empty list; the effect player logs it.
AudioClipPtr randomClip(const GameAudioController::ClipList& clips) {
    if (clips.empty()) return nullptr;
    return clips[size_t(engine::Random::range(0, int(clips.size())))];
}

using Clip = AudioClipPtr GameAudioController::*;

// A null clip is passed on deliberately, so that PlaySound logs the missing sound.
void play(const AudioClipPtr& clip) {
    if (AudioManager* p = player()) p->PlaySound(clip);
}
// Taking a member pointer lets callers name a clip without touching Instance; it is resolved only
// once player() has succeeded.
void play(Clip clip) {
    if (AudioManager* p = player()) p->PlaySound(board().*clip);
}
void loop(Clip clip) {
    if (AudioManager* p = player()) p->PlaySoundLooping(board().*clip);
}
void stop(Clip clip) {
    if (AudioManager* p = player()) p->StopSound(board().*clip);
}
// A uniform draw from the whole list.
void playRandom(GameAudioController::ClipList GameAudioController::*clips) {
    if (AudioManager* p = player()) p->PlaySound(randomClip(board().*clips));
}
// The menu sounds skip quietly without their clip.
void playIfPresent(Clip clip) {
    if (AudioManager* p = player())
        if (board().*clip) p->PlaySound(board().*clip);
}

void startMusic(const AudioClipPtr& clip) {
    AudioSource* music = GameAudioController::MusicSource();
    // Compares the assigned clip, not whether it is playing, so asking for the current track again
    // neither restarts it nor revives it if it has stopped.
    if (!music || music->clip() == clip) return;
    music->setClip(clip);
    music->play();
}

} // namespace

void GameAudioController::Awake() {
    m_instanceSlot.take(this);
}

void GameAudioController::OnDestroy() {
    m_instanceSlot.release();
}

// Looked up on every call rather than kept, so it follows a change of main camera. The result is
// null without a camera or without a source on it.
AudioSource* GameAudioController::MusicSource() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->gameObject()->getComponent<AudioSource>() : nullptr;
}

void GameAudioController::PlayCoin(bool raisePitch) {
    AudioManager* p = player();
    if (!p) return;
    // An empty list gives a null clip: PlaySound logs it, while the rising-pitch path skips it
    // without a message.
    const AudioClipPtr clip = board().MoneyChings.empty() ? nullptr : board().MoneyChings.front();
    if (raisePitch)
        p->PlaySoundWithIncreasingPitch(clip);
    else
        p->PlaySound(clip);
    Instance->timeSinceLastCoinIncrease = engine::Time::time();
}

// Loops until StopMagnet, which finds the source by its clip. Shield and HeadStart work in the
// same pairs.
void GameAudioController::PlayMagnet() {
    loop(&GameAudioController::Magnet);
}
void GameAudioController::StopMagnet() {
    stop(&GameAudioController::Magnet);
}
void GameAudioController::PlayShield() {
    loop(&GameAudioController::Shield);
}
void GameAudioController::StopShield() {
    stop(&GameAudioController::Shield);
}
void GameAudioController::PlayHeadStart() {
    loop(&GameAudioController::HeadStart);
}
void GameAudioController::StopHeadStart() {
    stop(&GameAudioController::HeadStart);
}
void GameAudioController::PlaySaveMeCountdown() {
    play(&GameAudioController::SaveMeCountdown);
}
void GameAudioController::StopSaveMeCountdown() {
    stop(&GameAudioController::SaveMeCountdown);
}
void GameAudioController::PlayOpenGiftBox() {
    play(&GameAudioController::OpenGiftBox);
}
void GameAudioController::PlayResurrect() {
    play(&GameAudioController::Resurrect);
}
void GameAudioController::PlayPickupLetter() {
    play(&GameAudioController::PickupLetter);
}
void GameAudioController::PlayMissionComplete() {
    play(&GameAudioController::MissionComplete);
}
void GameAudioController::PlayScoreTally() {
    play(&GameAudioController::ScoreTally);
}
void GameAudioController::StopScoreTally() {
    stop(&GameAudioController::ScoreTally);
}
void GameAudioController::PlayEquip() {
    play(&GameAudioController::Equip);
}
void GameAudioController::PlayMenuForward() {
    playIfPresent(&GameAudioController::MenuForward);
}
void GameAudioController::PlayMenuBack() {
    playIfPresent(&GameAudioController::MenuBack);
}
void GameAudioController::PlayShopUpgrade() {
    playIfPresent(&GameAudioController::ShopUpgrade);
}
void GameAudioController::PlayStandardUIClick() {
    play(&GameAudioController::StandardUIClick);
}

// The time is the index into the list: with three clips, 0 to 2 play, while 3 or -1 passes a null
// clip and is logged.
void GameAudioController::PlayCountdown(int time) {
    if (!player()) return;
    const ClipList& clips = board().Countdown;
    play(time >= 0 && size_t(time) < clips.size() ? clips[size_t(time)] : nullptr);
}

void GameAudioController::PlayCountdownGo() {
    play(&GameAudioController::CountdownGo);
}
void GameAudioController::PlayJump() {
    playRandom(&GameAudioController::Jumps);
}
void GameAudioController::PlaySlide() {
    playRandom(&GameAudioController::Slides);
}
void GameAudioController::PlayLand(float timeInAir) {
    // Only short jumps make a landing sound: 0.9 seconds plays one, exactly 1.0 does not.
    if (timeInAir < 1.0f) playRandom(&GameAudioController::Lands);
}
void GameAudioController::PlayDodge() {
    playRandom(&GameAudioController::Dodges);
}

void GameAudioController::PlayObstacleHit(YBObstacleDefinition::HitSound hitSound) {
    using HitSound = YBObstacleDefinition::HitSound;
    if (!player()) return;
    // Stays null for a value outside the cases, which then plays nothing and logs nothing. A known
    // value with an empty list does reach the player as a null clip and is logged.
    const ClipList* clips = nullptr;
    switch (hitSound) {
    case HitSound::DEFAULT:
    case HitSound::STANDARD:
        clips = &board().StandardHits;
        break;
    case HitSound::POND:
        clips = &board().PondHits;
        break;
    case HitSound::BIRDS:
        clips = &board().BirdHits;
        break;
    case HitSound::WATER:
        clips = &board().WaterHits;
        break;
    case HitSound::METAL:
        clips = &board().MetalHits;
        break;
    case HitSound::WOOD:
        clips = &board().WoodHits;
        break;
    }
    if (clips) play(randomClip(*clips));
}

void GameAudioController::PlayMainMusic() {
    if (Instance) startMusic(Instance->MainMusic);
}

void GameAudioController::PlayAmbientStreet() {
    if (Instance) startMusic(Instance->AmbientNoise);
}

void GameAudioController::PauseMusic() {
    if (AudioSource* music = MusicSource()) music->setMute(true);
}

// Reads the stored setting rather than MusicMuted, so a temporary MuteGame does not block the
// switch; the volume stays at 0 until it is unmuted too.
void GameAudioController::ResumeMusic() {
    // A screen with music must not bring back music the player switched off.
    if (SaveData::GetBoolSecure(AudioManager::MUSIC_MUTED, false)) return;
    if (AudioSource* music = MusicSource()) music->setMute(false);
}

void GameAudioController::MuteGame() {
    if (!AudioManager::Manager) return;
    // The second true keeps both mutes out of the store, so the player's saved choices survive the
    // silence.
    AudioManager::Manager->MuteMusic(true, true);
    AudioManager::Manager->MuteSFX(true, true);
}

void GameAudioController::UnMuteGame(bool /*show*/) {
    if (!AudioManager::Manager) return;
    // Music and effects are decided separately: if only music is stored as muted, the effects
    // return and the music stays silent.
    AudioManager::Manager->UnMuteMusic(true);
    AudioManager::Manager->UnMuteSFX(true);
}

// AudioManager::StopAll calls this, so it must not call StopAll in turn.
void GameAudioController::ResetSounds() {
    if (Instance) Instance->m_CurrentRideState = RideState::NONE;
}
