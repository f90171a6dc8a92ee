// The runner's sounds, played through the sound board. Kept in one place so the runner's code does not
// see the sound board's headers beside the track's.
#pragma once

namespace PlayerSounds {
void StopAll();
void Jump();
void Land(float timeInAir);
void Slide();
void Dodge();
void CarSkid();
void Coin(bool raisePitch);
void PowerUp();
void Magnet();
void StopMagnet();
void Shield();
void StopShield();
void PickupLetter();
void Resurrect();
void StopHeadStart();
void ObstacleHit(int hitSound);
} // namespace PlayerSounds
