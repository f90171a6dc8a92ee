// VideoRewardHelper: the player-facing side of a rewarded video that pays coins, gems or a prize-wheel
// spin. It checks that a video can be shown, reports the request, covers the screen while the video plays
// and, for a completed video only, pays, stores the payment at once and shows the video-watched box.
//
// A scene singleton of the game scene. Callers pass their screen's blocker and banner frame:
//   VideoRewardHelper::Instance()->WatchVideoCoins(blocker, bannerFrame);
// The resurrection offer and the double-coins popup use the rewarded wrapper directly and read
// lastVideoRewardType.
#pragma once

#include "platform/reward_type.h"

#include "foundation/singleton.h"

#include "engine/core/ref.h"
#include "engine/core/signal.h"

#include <string>
#include <string_view>

class AudioManager;
namespace engine {
class Widget;
class Label;
class Button;
class GameObject;
} // namespace engine

class VideoRewardHelper : public Singleton<VideoRewardHelper> {
public:
    static constexpr const char* TYPE_NAME = "VideoRewardHelper";

    // The kind of the video shown last through the rewarded wrapper, whoever asked for it.
    static inline RewardType lastVideoRewardType = RewardType::Coins;

    engine::Ref<AudioManager> audioManager;
    engine::Ref<engine::Widget> backPanel;
    engine::Ref<engine::GameObject> videoWatchedObject;
    engine::Ref<engine::Label> rewardText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Label> okButtonText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> closeButton2;

    static bool GetAdd();

    void Start() override;
    void CloseVideoWatchedBox();

    void WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner);
    void WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner);
    void WatchVideoGems(engine::GameObject* blocker, engine::GameObject* banner);
    void WatchVideoSpinWheel(engine::GameObject* blocker, engine::GameObject* banner);
    void WatchLastVideoAgain(engine::GameObject* blocker, engine::GameObject* banner);

    // Pays the reward of lastVideoRewardType (the Part's entry for the screens' own completion handlers).
    void VideoWatched(engine::GameObject* blocker, engine::GameObject* banner);
    // Pays the given kind: the request operations pay the kind of their own show. A wheel video spins the
    // installed PrizeWheelSpin (the wheel's screen); without one it logs once and pays nothing.
    void VideoWatched(engine::GameObject* blocker, engine::GameObject* banner, RewardType kind);
    void VideoFailed();
    engine::Routine ReactivateOKButton();

    static void ResetStatics() { lastVideoRewardType = RewardType::Coins; }

private:
    void Request(const char* slotName, RewardType kind, engine::GameObject* blocker,
                 engine::GameObject* banner, bool report);
    void report(const char* slotName, engine::GameObject* blocker, engine::GameObject* banner);
    // Pays a watched video of `kind` and stores it; the amount text of the box.
    std::string pay(RewardType kind);
    // The box, the banner and the frame back, the reward sound, the box's text; for a wheel video only
    // the box's place. The OK button is hidden in every case.
    void present(RewardType kind, engine::GameObject* banner, std::string_view amountText);
    engine::ScopedConnection m_ok, m_close, m_close2;
    bool m_wheelMissingLogged = false;
};
