// The desktop ad network: behaves like the real SDK without any network traffic. Its adverts are drawn by
// the game's own UI on a canvas of their own above every screen and say plainly that they are adverts:
// an interstitial is a full-screen panel with a close button, a rewarded ad the same with a countdown that
// earns the reward when it completes (closing early forfeits it), a banner a strip of its height at the
// bottom (or top). Every path comes from settings (settings.h: ad_fill, ad_error_code, ad_init_delay,
// ad_load_delay, ad_rewarded_outcome, ad_reward_frames, ad_rewarded_seconds, ad_auto_close,
// ad_banner_height); while the network is unreachable loads fail with ad_error::Network.
#pragma once

#include "engine/services/ad_network.h"

#include <memory>

namespace engine {

class GameObject;

class DesktopAdNetwork final : public AdNetwork {
public:
    DesktopAdNetwork();
    ~DesktopAdNetwork() override;

    float adWidthPixels(const Ad& ad) const override;
    float adHeightPixels(const Ad& ad) const override;

    // The full-screen advert on show, if any (its id), and closing it as the player's close button does.
    int showingFullScreen() const;
    void closeFullScreen();
    // Seconds left on the rewarded countdown (0 when none runs).
    float countdownLeft() const;

protected:
    void onInitialize() override;
    void onLoad(Ad& ad, const AdRequest& request) override;
    void onShow(Ad& ad) override;
    void onHide(Ad& ad) override;
    void onDestroy(Ad& ad) override;
    void onSetPosition(Ad& ad) override;
    void onFrame(float frameTime) override;

private:
    GameObject* overlay();
    void showPanel(const Ad& ad);
    void showBannerStrip(const Ad& ad);

    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
