/*
 * Plays an ad network on the desktop: settings decide whether and when an advert loads, fails or
 * pays its reward, and simple widgets are drawn as the advert. onInitialize and onLoad only queue
 * timers; onFrame counts them down and posts the answers, and also runs the rewarded countdown and
 * the automatic close. onShow admits one full-screen advert at a time, while all banners share one
 * strip. This bookkeeping lives in State, and the widgets hang under a single overlay object, made
 * when first needed and destroyed with the network.
 */
#include "engine/services/desktop_ad_network.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/net/reachability.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/widget.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Above every screen of the game.
constexpr int kOverlaySortOrder = 10000;

// An answer waiting for its time. For adId 0 the event is unused, because onFrame calls
// postInitialized instead.
struct Timed {
    float seconds;
    int adId; // 0: the initialisation
    AdEvent event;
};

} // namespace

// fullScreen alone says whether a full-screen advert is up, with 0 for none. closeFullScreen
// leaves fullFormat, countdown and completed as they were, so they mean something only while an
// advert is showing or being closed.
struct DesktopAdNetwork::State {
    std::vector<Timed> timers;
    std::vector<Timed> fired; // reused each frame
    int fullScreen = 0;       // id of the full-screen advert on show
    AdFormat fullFormat = AdFormat::Interstitial;
    float countdown = 0;    // rewarded: seconds left
    bool completed = false; // rewarded: the countdown ran out
    float autoClose = 0;    // seconds until the advert closes itself; 0: never
    int lastSecondShown = -1;
    std::vector<int> banners; // ids of the banners on show
    Ref<GameObject> overlay;
    Ref<GameObject> panel;
    Ref<GameObject> strip;
    Ref<Label> countdownLabel;
    Ref<Label> closeLabel;
};

DesktopAdNetwork::DesktopAdNetwork() : m_state(std::make_unique<State>()) {
    m_state->timers.reserve(16);
    m_state->fired.reserve(16);
}

// The panel and the strip are children of the overlay and go with it, along with their buttons,
// whose callbacks hold this object.
DesktopAdNetwork::~DesktopAdNetwork() {
    if (GameObject* o = m_state->overlay.get()) destroy(o);
}

namespace {

// In screen pixels, and at least 1 whatever the setting says; showBannerStrip converts it to
// canvas units.
float bannerHeight() {
    return static_cast<float>(std::max<int64_t>(Settings::getInt(settings::AdBannerHeight, 100), 1));
}

// A rectangle drawn whole in one colour: the adverts stand opaque over the game.
Widget* solidWidget(std::string_view name, Transform* parent, Vec2 size, Color colour) {
    Widget* w = createWidget(name, parent, size);
    SpriteImage* image = w->gameObject()->addComponent<SpriteImage>();
    image->setAtlas(SpriteAtlas::defaultAtlas());
    image->setSpriteName("white");
    w->setColor(colour);
    return w;
}

Label* addLabel(Transform* parent, const char* name, std::string_view text, float y, float size, Color colour,
                float width) {
    GameObject* o = GameObject::create(name, parent);
    o->transform()->setLocalPosition({0, y, 0});
    Label* l = o->addComponent<Label>();
    // The line's own box: the text stays inside the advert it belongs to.
    if (Widget* w = o->getComponent<Widget>()) {
        w->setSize({width, size * 1.4f});
        w->setRaycastTarget(false);
    }
    l->setAlignment(TextAlign::MiddleCenter);
    l->setFontSize(size);
    l->setColor(colour);
    l->setText(text);
    return l;
}

} // namespace

float DesktopAdNetwork::adWidthPixels(const Ad& ad) const {
    return ad.format() == AdFormat::Banner ? static_cast<float>(App::screenWidth()) : 0.0f;
}

float DesktopAdNetwork::adHeightPixels(const Ad& ad) const {
    return ad.format() == AdFormat::Banner ? bannerHeight() : 0.0f;
}

int DesktopAdNetwork::showingFullScreen() const {
    return m_state->fullScreen;
}

// The format and id are checked because countdown keeps its last value after an advert is closed
// early.
float DesktopAdNetwork::countdownLeft() const {
    return m_state->fullScreen && m_state->fullFormat == AdFormat::Rewarded ? m_state->countdown : 0.0f;
}

void DesktopAdNetwork::onInitialize() {
    double delay = Settings::getDouble(settings::AdInitDelay, 0.5);
    // A negative delay is an SDK that never answers.
    if (delay < 0) return;
    m_state->timers.push_back({static_cast<float>(delay), 0, {}});
}

// The outcome is settled now and only its delivery waits, so a connection lost or a setting
// changed during the delay does not alter it. An unreachable network outranks the fill setting,
// and any fill value other than "nofill" or "error" loads. A negative delay queues nothing, so the
// request is never answered.
void DesktopAdNetwork::onLoad(Ad& ad, const AdRequest&) {
    double delay = Settings::getDouble(settings::AdLoadDelay, 1.0);
    if (delay < 0) return;
    AdEvent answer;
    std::string fill = Settings::getString(settings::AdFill, "fill");
    if (!Reachability::isReachable())
        answer = AdEvent::failedToLoad(ad_error::Network, "Network error");
    else if (fill == "nofill")
        answer = AdEvent::failedToLoad(ad_error::NoFill, "No fill");
    else if (fill == "error")
        answer = AdEvent::failedToLoad(
            static_cast<int>(Settings::getInt(settings::AdErrorCode, ad_error::Internal)), "Internal error");
    else
        answer = AdEvent::loaded();
    m_state->timers.push_back({static_cast<float>(delay), ad.id(), std::move(answer)});
}

// A banner that is not loaded is ignored silently, whereas a full-screen advert that cannot be
// shown gets a failedToShow event. Those refusals come before any state is changed, so an advert
// already on show is not disturbed.
void DesktopAdNetwork::onShow(Ad& ad) {
    State& s = *m_state;
    if (ad.format() == AdFormat::Banner) {
        if (!ad.isLoaded()) return;
        // Showing the same banner twice must not list it twice; the strip is still placed again.
        if (std::find(s.banners.begin(), s.banners.end(), ad.id()) == s.banners.end())
            s.banners.push_back(ad.id());
        showBannerStrip(ad);
        return;
    }
    if (!ad.isLoaded()) {
        post(ad, AdEvent::failedToShow(ad_error::Internal, "The ad is not ready"));
        return;
    }
    if (s.fullScreen) {
        post(ad, AdEvent::failedToShow(ad_error::Internal, "Another ad is showing"));
        return;
    }
    if (ad.format() == AdFormat::Rewarded &&
        Settings::getString(settings::AdRewardedOutcome, "reward") == "failshow") {
        post(ad, AdEvent::failedToShow(ad_error::Internal, "The ad failed to show"));
        return;
    }
    s.fullScreen = ad.id();
    s.fullFormat = ad.format();
    s.countdown =
        ad.format() == AdFormat::Rewarded
            ? static_cast<float>(std::max(Settings::getDouble(settings::AdRewardedSeconds, 5.0), 0.0))
            : 0.0f;
    // Only a rewarded advert has a countdown to finish; the others count as completed from the
    // start, so onFrame skips that part.
    s.completed = ad.format() != AdFormat::Rewarded;
    s.autoClose = static_cast<float>(std::max(Settings::getDouble(settings::AdAutoClose, 0.0), 0.0));
    s.lastSecondShown = -1;
    post(ad, AdEvent::opening());
    // Comes after the countdown is set, because the panel's first caption is made from it.
    showPanel(ad);
}

// The shared strip stays up while another banner is still listed, and is only switched off so that
// it can be used again.
void DesktopAdNetwork::onHide(Ad& ad) {
    State& s = *m_state;
    std::erase(s.banners, ad.id());
    if (s.banners.empty())
        if (GameObject* strip = s.strip.get()) strip->setActive(false);
}

void DesktopAdNetwork::onDestroy(Ad& ad) {
    onHide(ad);
    // Drops any load answer still pending for this advert. A full-screen advert destroyed while
    // showing is taken down without a closed event.
    std::erase_if(m_state->timers, [&](const Timed& t) { return t.adId == ad.id(); });
    if (m_state->fullScreen == ad.id()) {
        m_state->fullScreen = 0;
        if (GameObject* p = m_state->panel.get()) p->setActive(false);
    }
}

void DesktopAdNetwork::onSetPosition(Ad& ad) {
    if (std::find(m_state->banners.begin(), m_state->banners.end(), ad.id()) != m_state->banners.end())
        showBannerStrip(ad);
}

void DesktopAdNetwork::closeFullScreen() {
    State& s = *m_state;
    if (!s.fullScreen) return;
    int id = s.fullScreen;
    // Cleared before anything else happens, so a second close of the same advert returns at the
    // check above. The id is kept to find the advert, which may be gone by now.
    s.fullScreen = 0;
    if (GameObject* p = s.panel.get()) p->setActive(false);
    auto ad = find(id);
    if (!ad) return;
    if (s.fullFormat == AdFormat::Rewarded && s.completed) {
        int64_t frames = Settings::getInt(settings::AdRewardFrames, -1);
        std::string outcome = Settings::getString(settings::AdRewardedOutcome, "reward");
        // A negative setting: the reward came when the countdown ran out, before this close.
        if (outcome == "reward" && frames >= 0)
            post(*ad, AdEvent::rewardEarned(1, "Reward"), static_cast<int>(frames) + 1);
    }
    post(*ad, AdEvent::closed());
}

// Called with the frame's time in seconds. A timer fires on the first frame that brings it to 0 or
// less: 1.0 s at 0.4 s a frame leaves 0.6, 0.2, then -0.2, and fires on the third. Even a delay of
// 0 waits for the next call.
void DesktopAdNetwork::onFrame(float frameTime) {
    State& s = *m_state;
    if (!s.timers.empty()) {
        s.fired.clear();
        for (auto& t : s.timers)
            t.seconds -= frameTime;
        for (auto it = s.timers.begin(); it != s.timers.end();) {
            if (it->seconds <= 0) {
                // Due timers are moved out before any event is posted, so the posting loop never
                // walks the list that onLoad and onDestroy change.
                s.fired.push_back(std::move(*it));
                it = s.timers.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& t : s.fired) {
            if (t.adId == 0)
                postInitialized();
            else if (auto ad = find(t.adId))
                post(*ad, t.event);
        }
        s.fired.clear();
    }
    if (!s.fullScreen) return;
    if (s.fullFormat == AdFormat::Rewarded && !s.completed) {
        s.countdown = std::max(0.0f, s.countdown - frameTime);
        // Rounded up, so 4.2 s left reads as 5 and the text reaches 0 only when the time is up.
        // The label is rewritten only when the whole second changes; the initial -1 forces the
        // first write.
        int second = static_cast<int>(std::ceil(s.countdown));
        if (second != s.lastSecondShown) {
            s.lastSecondShown = second;
            if (Label* l = s.countdownLabel.get())
                l->setText(second > 0 ? "Reward in " + std::to_string(second) + " s" : "Reward earned");
        }
        if (s.countdown <= 0) {
            s.completed = true;
            if (Label* c = s.closeLabel.get()) c->setText("Close");
            // With a negative frames setting the reward is posted here, while the advert is still
            // up; closeFullScreen then leaves it out, so it is paid once.
            if (Settings::getString(settings::AdRewardedOutcome, "reward") == "reward" &&
                Settings::getInt(settings::AdRewardFrames, -1) < 0)
                if (auto ad = find(s.fullScreen)) post(*ad, AdEvent::rewardEarned(1, "Reward"));
        }
    }
    // Runs after the countdown, so when both are 5 s the reward is completed before the close.
    // With 3 s against a 5 s countdown the advert closes unrewarded.
    if (s.autoClose > 0) {
        s.autoClose -= frameTime;
        if (s.autoClose <= 0) closeFullScreen();
    }
}

// Gives null while no scene is active, and both callers then draw nothing. The object is kept
// across scene loads, so an advert outlives a change of scene.
GameObject* DesktopAdNetwork::overlay() {
    State& s = *m_state;
    if (GameObject* o = s.overlay.get()) return o;
    if (!SceneManager::activeScene()) return nullptr;
    GameObject* o = GameObject::create("AdOverlay");
    Canvas* c = o->addComponent<Canvas>();
    c->setSortOrder(kOverlaySortOrder);
    dontDestroyOnLoad(o);
    s.overlay = o;
    return o;
}

void DesktopAdNetwork::showPanel(const Ad& ad) {
    State& s = *m_state;
    GameObject* root = overlay();
    if (!root) return;
    // The panel is built anew for each advert, since its texts and button depend on the format and
    // the ad unit.
    if (GameObject* old = s.panel.get()) destroy(old);
    Canvas* canvas = root->getComponent<Canvas>();
    Vec2 size = canvas ? canvas->designSize() : Vec2(640, 1133);
    bool rewarded = ad.format() == AdFormat::Rewarded;
    Widget* panel = solidWidget("Advert", root->transform(), size, {0.08f, 0.1f, 0.16f, 1});
    panel->setRaycastTarget(true); // the game beneath takes no input while an advert is up
    Transform* t = panel->transform();
    addLabel(t, "Heading", "ADVERTISEMENT", size.y * 0.3f, 56, {1, 0.85f, 0.2f, 1}, size.x);
    addLabel(t, "Notice", rewarded ? "This is a test rewarded advert" : "This is a test advert",
             size.y * 0.18f, 32, Color::white(), size.x);
    addLabel(t, "Unit", ad.unitId().empty() ? "(no ad unit)" : ad.unitId(), size.y * 0.1f, 22,
             {0.7f, 0.7f, 0.8f, 1}, size.x);
    s.countdownLabel =
        rewarded ? addLabel(t, "Countdown",
                            "Reward in " + std::to_string(static_cast<int>(std::ceil(s.countdown))) + " s",
                            -size.y * 0.05f, 40, Color::white(), size.x)
                 : nullptr;
    const Vec2 closeSize{rewarded ? 320.0f : 260.0f, 90};
    Widget* close = solidWidget("CloseButton", t, closeSize, {0.85f, 0.25f, 0.25f, 1});
    close->transform()->setLocalPosition({0, -size.y * 0.3f, 0});
    Button* b = close->gameObject()->addComponent<Button>();
    b->onClick.connect([this] { closeFullScreen(); });
    s.closeLabel = addLabel(close->transform(), "Caption", rewarded ? "Close (no reward)" : "Close", 0, 30,
                            Color::white(), closeSize.x);
    s.panel = panel->gameObject();
}

void DesktopAdNetwork::showBannerStrip(const Ad& ad) {
    State& s = *m_state;
    GameObject* root = overlay();
    if (!root) return;
    Canvas* canvas = root->getComponent<Canvas>();
    float scale = canvas ? canvas->scale() : 1.0f;
    Vec2 design = canvas ? canvas->designSize() : Vec2(640, 1133);
    // The height is set in pixels but widgets are sized in canvas units: 100 pixels at scale 2
    // make 50 units. A scale of 0 or less is taken as 1.
    float h = bannerHeight() / (scale > 0 ? scale : 1.0f);
    GameObject* strip = s.strip.get();
    if (!strip) {
        Widget* w = solidWidget("Banner", root->transform(), {design.x, h}, {0.95f, 0.95f, 0.85f, 1});
        addLabel(w->transform(), "Caption", "Advertisement - test banner", 0, std::min(28.0f, h * 0.5f),
                 {0.1f, 0.1f, 0.1f, 1}, design.x);
        // Tapping a real banner opens the advertiser's page and leaves the game; here it only says so.
        Button* b = w->gameObject()->addComponent<Button>();
        b->onClick.connect([this] {
            if (m_state->banners.empty()) return;
            // The strip does not know which banner was tapped, so the one listed longest gets the
            // events.
            if (auto tapped = find(m_state->banners.front())) {
                post(*tapped, AdEvent::opening());
                post(*tapped, AdEvent::leavingApplication());
            }
        });
        strip = w->gameObject();
        s.strip = strip;
    }
    // Applied on each show, since the height setting or the canvas scale may differ from when the
    // strip was made.
    if (Widget* w = strip->getComponent<Widget>()) w->setSize({design.x, h});
    // Positions count from the canvas centre, so this puts the strip flush with the edge: a design
    // height of 1133 and a strip of 50 give 541.5, negated for any position other than Top.
    float y = (design.y - h) * 0.5f;
    strip->transform()->setLocalPosition({0, ad.position() == AdPosition::Top ? y : -y, 0});
    strip->setActive(true);
}

} // namespace engine
