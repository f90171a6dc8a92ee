/*
 * Takes a rewarded video from request to payment. The Watch methods go through Request, which
 * stops with a message when offline or without a ready video; otherwise it hides the banner,
 * raises the caller's blocker and hands the ads wrapper one callback for completion and one for
 * failure. Completion lowers the blocker, pays, and only then presents the result; failure pays
 * nothing. Screen objects are held as references while the video plays and looked up again
 * afterwards, since they may be gone by then.
 */
#include "platform/video_reward_helper.h"

#include "platform/ad_wrappers.h"
#include "platform/plugin_interface.h"

#include "menus/msg_box.h"
#include "player/sound/audio_manager.h"

#include "progression/prize_rules.h"
#include "progression/rewarded_video_seam.h"

#include "foundation/save_data.h"
#include "foundation/scene_services.h"
#include "foundation/temp_data.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/slot.h"
#include "engine/services/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"

namespace {

void SetActive(engine::GameObject* go, bool active) {
    // Null is accepted, so a caller may pass no blocker or banner, and a reference may have gone
    // empty.
    if (go) go->setActive(active);
}

// The box's amount for the coins and gem videos.
std::string PaidText(RewardType kind) {
    if (kind == RewardType::Coins) return std::to_string(VideoRewardRules::COINS) + " Coins";
    if (kind == RewardType::Gems) return " " + std::to_string(VideoRewardRules::GEMS) + " Gem";
    return {};
}

} // namespace

bool VideoRewardHelper::GetAdd() {
    return PluginInterface::AdsInstance()->Rewarded().IsReady();
}

void VideoRewardHelper::Start() {
    // Both buttons only hide the box: the reward was paid before it opened, so closing it either
    // way loses nothing.
    if (engine::Button* b = closeButton.get())
        m_close = b->onClick.connect([this] { CloseVideoWatchedBox(); });
    if (engine::Button* b = closeButton2.get())
        m_close2 = b->onClick.connect([this] { CloseVideoWatchedBox(); });
}

void VideoRewardHelper::CloseVideoWatchedBox() {
    SetActive(videoWatchedObject.get(), false);
}

void VideoRewardHelper::WatchVideoCoins(engine::GameObject* blocker, engine::GameObject* banner) {
    Request("coins", RewardType::Coins, blocker, banner, true);
}
void VideoRewardHelper::WatchVideoDoubleCoins(engine::GameObject* blocker, engine::GameObject* banner) {
    Request("coins", RewardType::DoubleCoins, blocker, banner, true);
}
void VideoRewardHelper::WatchVideoGems(engine::GameObject* blocker, engine::GameObject* banner) {
    Request("gems", RewardType::Gems, blocker, banner, true);
}
void VideoRewardHelper::WatchVideoSpinWheel(engine::GameObject* blocker, engine::GameObject* banner) {
    Request("wheel_spin", RewardType::SpinWheel, blocker, banner, true);
}
void VideoRewardHelper::WatchLastVideoAgain(engine::GameObject* blocker, engine::GameObject* banner) {
    engine::Log::info("VideoAds: Watch Last Video");
    // Repeats the kind shown last without a new report, so the null slot name is never used and
    // the OK button's connection, from which this call may come, is not replaced while it runs.
    Request(nullptr, lastVideoRewardType, blocker, banner, false);
}

void VideoRewardHelper::report(const char* slotName, engine::GameObject* blocker,
                               engine::GameObject* banner) {
    const engine::Ref<engine::GameObject> blockerRef(blocker);
    const engine::Ref<engine::GameObject> bannerRef(banner);
    // Logged before the checks in Request, so the event also counts requests that end in a
    // message.
    engine::Analytics::instance().logEvent("RewardedVideo", {{"slot_name", slotName}});
    // Assigning m_ok drops the connection of the earlier request, so one click starts one video,
    // with the latest blocker and banner.
    if (engine::Button* ok = okButton.get())
        m_ok = ok->onClick.connect(
            [this, blockerRef, bannerRef] { WatchLastVideoAgain(blockerRef.get(), bannerRef.get()); });
}

void VideoRewardHelper::Request(const char* slotName, RewardType kind, engine::GameObject* blocker,
                                engine::GameObject* banner, bool report) {
    const engine::Ref<engine::GameObject> blockerRef(blocker);
    const engine::Ref<engine::GameObject> bannerRef(banner);
    if (report) this->report(slotName, blocker, banner);
    const char* message = nullptr;
    // Offline is tested first, so it gets its own message. Blocker and banner are still untouched
    // here, so returning early has nothing to undo.
    if (!InternetConnectionHandler::HasInternet())
        message = "No Internet Connection";
    else if (!GetAdd())
        message = "No Video Available";
    if (message) {
        if (!ZXMsgBox::IsShowingDialog()) ZXMsgBox::Show("Video Advert", message, ZXMsgBoxType::OK);
        return;
    }
    PluginInterface::MossfenAdManager* ads = PluginInterface::AdsInstance();
    ads->Banner().Hide();
    SetActive(blocker, true);
    SetActive(banner, false);
    const engine::Ref<VideoRewardHelper> self(this);
    // The kind is captured with this show, so the payment does not depend on lastVideoRewardType,
    // which may change in the meantime.
    ads->Rewarded().Show(
        kind,
        [self, blockerRef, bannerRef, kind] {
            if (VideoRewardHelper* h = self.get()) h->VideoWatched(blockerRef.get(), bannerRef.get(), kind);
        },
        [self, blockerRef] {
            // VideoFailed only logs; the blocker is lowered separately, even if the helper is
            // gone, so the screen does not stay covered.
            if (VideoRewardHelper* h = self.get()) h->VideoFailed();
            SetActive(blockerRef.get(), false);
        });
}

void VideoRewardHelper::VideoWatched(engine::GameObject* blocker, engine::GameObject* banner) {
    VideoWatched(blocker, banner, lastVideoRewardType);
}

void VideoRewardHelper::VideoWatched(engine::GameObject* blocker, engine::GameObject* banner,
                                     RewardType kind) {
    SetActive(blocker, false);
    // pay runs first, as an argument, so the reward is given before the box appears. Its string
    // lives until present returns, which the string_view relies on.
    present(kind, banner, pay(kind));
    if (kind != RewardType::SpinWheel) return;
    if (PrizeWheelSpin* wheel = engine::Slot<PrizeWheelSpin>::get()) {
        wheel->StartWheelSpin();
    } else if (!m_wheelMissingLogged) {
        m_wheelMissingLogged = true;
        engine::Log::warning("Video reward: the prize wheel is not part of this build; the spin is not paid");
    }
}

std::string VideoRewardHelper::pay(RewardType kind) {
    switch (kind) {
    case RewardType::Coins:
        VideoRewardRules::PayCoins();
        return PaidText(kind);
    case RewardType::Gems:
        VideoRewardRules::PayGem();
        return PaidText(kind);
    case RewardType::DoubleCoins:
        // This amount depends on the run, so the text uses what PayDoubleCoins returns: 300 gives
        // "300 Coins".
        return std::to_string(VideoRewardRules::PayDoubleCoins(TempData::CoinsCollectedOnRun)) + " Coins";
    case RewardType::SpinWheel:
    case RewardType::Resurrection:
        break;
    }
    return {};
}

void VideoRewardHelper::present(RewardType kind, engine::GameObject* banner, std::string_view amountText) {
    // Sets absolute values, so repeated rewards do not add up. The layout puts the box at y =
    // -458, so 458 brings the panel to the middle; its built size of 520 by 560 becomes 520 by
    // 750.
    auto placeBackPanel = [this] {
        if (engine::Widget* panel = backPanel.get()) {
            engine::Vec3 p = panel->transform()->localPosition();
            panel->transform()->setLocalPosition({p.x, 458.0f, 0.0f});
            engine::Vec2 size = panel->size();
            size.y = 750.0f;
            panel->setSize(size);
        }
    };
    if (kind == RewardType::Coins || kind == RewardType::Gems || kind == RewardType::DoubleCoins) {
        SetActive(videoWatchedObject.get(), true);
        PluginInterface::AdsInstance()->Banner().Show(engine::AdPosition::Bottom);
        SetActive(banner, true);
        engine::Log::infof("Video reward: {}", RewardTypeName(kind));
        // The assigned audio manager goes first and the global one is the fallback; with neither,
        // the box opens without a sound.
        if (AudioManager* audio = audioManager.get())
            audio->PlayVideoRewardSound();
        else if (AudioManager::Manager)
            AudioManager::Manager->PlayVideoRewardSound();
        placeBackPanel();
        if (engine::Label* text = rewardText.get()) text->setText("You earned " + std::string(amountText));
    } else if (kind == RewardType::SpinWheel) {
        placeBackPanel();
    }
    if (engine::Button* ok = okButton.get()) ok->gameObject()->setActive(false);
}

void VideoRewardHelper::VideoFailed() {
    engine::Log::info("Rewarded failed");
}

// Shows the loading text in place of the OK button for 1 + 1.5 + 2 = 4.5 seconds, then swaps them
// back. It goes by time alone; Request checks at the click whether a video is ready.
engine::Routine VideoRewardHelper::ReactivateOKButton() {
    engine::Button* ok = okButton.get();
    engine::Label* text = okButtonText.get();
    if (text) text->gameObject()->setActive(true);
    if (ok) ok->gameObject()->setActive(false);
    if (text) text->setText("Video Loading.");
    co_await engine::waitSeconds(1.0);
    // References are read again after each wait, since the widgets may have been destroyed during
    // it.
    if ((text = okButtonText.get())) text->setText("Video Loading..");
    co_await engine::waitSeconds(1.5);
    if ((text = okButtonText.get())) text->setText("Video Loading...");
    co_await engine::waitSeconds(2.0);
    if ((text = okButtonText.get())) text->gameObject()->setActive(false);
    if ((ok = okButton.get())) ok->gameObject()->setActive(true);
}
