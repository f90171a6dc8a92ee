// GameAudioController: the sound board. It holds the game's clips and offers one static operation per
// game sound, which picks the clip and hands it to the effect player (AudioManager::Manager). The music
// plays on the main camera's own audio source.
//
// Operations do nothing while the board or the effect player is missing; a missing clip is logged by the
// effect player, except for the menu sounds, which skip quietly.
#pragma once

#include "track/level/level_definitions.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/slot.h"

#include <vector>

class GameAudioController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "GameAudioController";
    using ClipList = std::vector<engine::AudioClipPtr>;

    enum class RideState : int {
        NONE = 0,
        NORMAL = 1,
        MEGA_HILL = 2,
        MEGA_RAMP = 3,
        FLYING = 4,
        GRINDING = 5,
        INAIR = 6
    };

    static constexpr engine::SlotRef<GameAudioController> Instance{};

    ClipList MoneyChings; // the first is the coin sound
    engine::AudioClipPtr MenuForward, MenuBack, MenuBongoTry, ShopUpgrade;
    ClipList Countdown;
    engine::AudioClipPtr CountdownGo, ScoreTally, StandardUIClick;
    ClipList Jumps, Slides, Lands, Dodges;
    ClipList PondHits, BirdHits, WaterHits, StandardHits, MetalHits, WoodHits;
    engine::AudioClipPtr Magnet, Shield, PickupLetter, MissionComplete, HeadStart, MainMusic, AmbientNoise,
        Equip, SaveMeCountdown, Resurrect, OpenGiftBox;

    float timeSinceLastCoinIncrease = 0;
    RideState m_CurrentRideState = RideState::NONE;

    // The audio source on the main camera's object, or none.
    static engine::AudioSource* MusicSource();

    static void PlayCoin(bool raisePitch);
    static void PlayMagnet();
    static void StopMagnet();
    static void PlayShield();
    static void StopShield();
    static void PlayHeadStart();
    static void StopHeadStart();
    static void PlaySaveMeCountdown();
    static void StopSaveMeCountdown();
    static void PlayOpenGiftBox();
    static void PlayResurrect();
    static void PlayPickupLetter();
    static void PlayMissionComplete();
    static void PlayScoreTally();
    static void StopScoreTally();
    static void PlayEquip();
    static void PlayMenuForward();
    static void PlayMenuBack();
    static void PlayShopUpgrade();
    static void PlayStandardUIClick();
    static void PlayCountdown(int time);
    static void PlayCountdownGo();
    static void PlayJump();
    static void PlaySlide();
    static void PlayLand(float timeInAir);
    static void PlayDodge();
    static void PlayObstacleHit(YBObstacleDefinition::HitSound hitSound);

    // Starts the clip on the music source unless it is already the one there.
    static void PlayMainMusic();
    static void PlayAmbientStreet();
    // Pausing flips the music source's mute switch; the mute settings work on its volume.
    static void PauseMusic();
    static void ResumeMusic();
    static void MuteGame();
    static void UnMuteGame(bool show);
    static void ResetSounds();

    // Kept for their callers; these sounds were dropped.
    static void PlayPowerUp() {}
    static void PlayCurrentPetSound(int /*id*/) {}
    static void PlayCurrentPetSad() {}
    static void PlaySpring() {}
    static void PlayCarSkid() {}

    void Awake() override;
    void OnDestroy() override;

private:
    engine::SlotInstall<GameAudioController> m_instanceSlot;
};
