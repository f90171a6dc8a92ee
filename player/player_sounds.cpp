/*
 * Forwards the runner's sound calls to the static operations of GameAudioController, which choose
 * the clip and need no instance from the caller. StopAll is the exception: it goes straight to
 * AudioManager, whose StopAll also resets the board's ride state.
 */
#include "player/player_sounds.h"

#include "player/sound/audio_manager.h"
#include "player/sound/game_audio_controller.h"

namespace PlayerSounds {
void StopAll() {
    // A scene without the sound board plays silently.
    if (AudioManager* m = AudioManager::Manager) m->StopAll();
}
void Jump() {
    GameAudioController::PlayJump();
}
// The board plays a landing only when timeInAir is under one second.
void Land(float timeInAir) {
    GameAudioController::PlayLand(timeInAir);
}
void Slide() {
    GameAudioController::PlaySlide();
}
void Dodge() {
    GameAudioController::PlayDodge();
}
void CarSkid() {
    GameAudioController::PlayCarSkid();
}
void Coin(bool raisePitch) {
    GameAudioController::PlayCoin(raisePitch);
}
void PowerUp() {
    GameAudioController::PlayPowerUp();
}
void Magnet() {
    GameAudioController::PlayMagnet();
}
void StopMagnet() {
    GameAudioController::StopMagnet();
}
void Shield() {
    GameAudioController::PlayShield();
}
void StopShield() {
    GameAudioController::StopShield();
}
void PickupLetter() {
    GameAudioController::PlayPickupLetter();
}
void Resurrect() {
    GameAudioController::PlayResurrect();
}
void StopHeadStart() {
    GameAudioController::StopHeadStart();
}
void ObstacleHit(int hitSound) {
    // A number that matches no case in PlayObstacleHit plays nothing.
    GameAudioController::PlayObstacleHit(static_cast<YBObstacleDefinition::HitSound>(hitSound));
}
} // namespace PlayerSounds
