/*
 * Gives screens their shared behaviour: showing and hiding the panel, asking for the top bar and
 * the ad banner, ignoring presses during animations, and keeping widgets clear of the banner. Show
 * sets the banner's state once per showing, while UpdateBannerPlaceholder follows it frame by
 * frame, since the banner's height is read only while it is on screen. Resting places must be
 * recorded before anything is lifted, because each lift is added to them.
 */
#include "menus/imenu.h"

#include "menus/menu_manager.h"
#include "menus/menu_services.h"
#include "menus/menu_top_bar.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/tweener.h"
#include "engine/ui/widget.h"

void IMenu::Show() {
    if (Panel) Panel->setActive(true);
    if (MenuTopBar* bar = topBar.get()) {
        bar->SetShouldShow(showTopBar, showPlusButtons);
        bar->SetMenu(this);
    }
    if (Banner) Banner->gameObject()->setActive(false);
    if (AdLabel) AdLabel->setActive(false);
    // Offline, the banner service is left as it is: no banner is asked for or hidden.
    if (!MenuServices::IsInternetReachable()) {
        if (AdLabel) AdLabel->setActive(false);
        return;
    }
    if (showBanner) {
        adPause = startRoutine(AdPause());
        MenuServices::ShowBanner();
        // The label marks a banner: with none on screen (no ad network) it stays away.
        if (AdLabel) AdLabel->setActive(MenuServices::BannerShowing());
        return;
    }
    // A banner left up by another screen is taken down when this one does not want it.
    if (MenuServices::BannerShowing()) {
        adPause = startRoutine(AdPause());
        MenuServices::HideBanner();
        if (AdLabel) AdLabel->setActive(false);
    }
}

void IMenu::ResetTopBar() {
    if (MenuTopBar* bar = topBar.get()) {
        bar->SetShouldShow(showTopBar, showPlusButtons);
        bar->SetMenu(this);
    }
}

void IMenu::Hide() {
    if (Panel) Panel->setActive(false);
}

void IMenu::OnBackButtonPressed() {
    if (NMenuManager* m = NMenuManager::Manager; TIBBET_CHECK(m, "a screen has no menu manager"))
        m->PopMenu();
    engine::Log::warning("IMenu: OnBackButtonPressed Not Implemented!!!");
}

engine::Routine IMenu::AdPause() {
    engine::Log::info("Ad pause");
    co_await engine::nextFrame();
}

bool IMenu::IsPanelShowing() const {
    return Panel && Panel->activeSelf();
}

void IMenu::BindButton(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    // m_Animating is read at the click, not at binding, so one connection serves the screen
    // through all its animations.
    m_buttonConnections.emplace_back(button->onClick.connect([this, h = std::move(handler)] {
        if (!m_Animating) h();
    }));
}

void IMenu::BindButtonAlways(engine::Button* button, std::function<void()> handler) {
    if (!button) return;
    m_buttonConnections.emplace_back(button->onClick.connect(std::move(handler)));
}

void IMenu::AnimateFor(float seconds, std::function<void()> then) {
    // The earlier animation is stopped, so its `then` does not run and its end cannot clear
    // m_Animating while the new one is going.
    if (m_animation.valid()) stopRoutine(m_animation);
    m_Animating = true;
    m_animation = startRoutine(animateRoutine(seconds, std::move(then)));
}

engine::Routine IMenu::animateRoutine(float seconds, std::function<void()> then) {
    // Counted in unscaled frame time, as the tweens run: a paused game still animates its menus.
    float elapsed = 0.0f;
    // The time is rounded up to whole frames: 0.25 seconds at 0.1 per frame ends after the third
    // frame, at 0.3.
    while (elapsed < seconds) {
        co_await engine::nextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // Flag and handle are cleared before `then` runs, so `then` may call AnimateFor again without
    // stopping the routine it runs in or having its new flag wiped.
    m_Animating = false;
    m_animation = {};
    if (then) then();
}

void IMenu::RecordAdLabelStart() {
    if (AdLabel) AdLabelStart = AdLabel->transform()->localPosition();
}

void IMenu::UpdateBannerPlaceholder() {
    if (!IsPanelShowing() || !MenuServices::BannerShowing()) {
        assignedPos = false;
        return;
    }
    const float height = MenuServices::BannerHeight();
    // Sizes and places are worked out once per appearance of the banner; assignedPos falls back to
    // false when the panel or the banner goes. With the label resting at y -600 and a banner 90
    // high, its end is -510. Without RecordAdLabelStart the sum would start from zero.
    if (!assignedPos) {
        if (Banner) {
            Banner->gameObject()->setActive(true);
            Banner->setSize({Banner->size().x, height});
        }
        if (AdLabel) AdLabel->setActive(true);
        AdLabelEnd = AdLabelStart + engine::Vec3(0, height, 0);
        assignedPos = true;
    }
    if (AdLabel) {
        engine::Vec3 p = AdLabel->transform()->localPosition();
        if (p.y != AdLabelEnd.y) {
            p.y = AdLabelEnd.y;
            AdLabel->transform()->setLocalPosition(p);
        }
    }
    HoldRowsAboveBanner();
}

void IMenu::HoldRowsAboveBanner() {
    // A slide, or the screen's own animation, runs between lifted places already: holding the rows now
    // would cancel it.
    if (m_Animating) return;
    const float lift = BannerLift();
    for (const FootRow& f : m_footRows) {
        engine::GameObject* row = f.row.get();
        if (!row) continue;
        if (const auto* slide = row->getComponent<engine::TweenPosition>(); slide && slide->enabled())
            continue;
        const engine::Vec3 p = row->transform()->localPosition();
        // The target is counted from the resting place, not from the present one, so repeated
        // calls do not add up: a row resting at -500 with a lift of 110 stays at -390.
        if (p.y != f.rest.y + lift) row->transform()->setLocalPosition({p.x, f.rest.y + lift, p.z});
    }
}

void IMenu::KeepAboveBanner(engine::GameObject* row) {
    if (!row) return;
    // A row already kept retains its first resting place; recording it again while lifted would
    // take the lifted place as its rest.
    for (const FootRow& f : m_footRows)
        if (f.row.get() == row) return;
    m_footRows.push_back({engine::Ref<engine::GameObject>(row), row->transform()->localPosition()});
}

float IMenu::BannerLift() const {
    if (!MenuServices::BannerShowing()) return 0.0f;
    const float banner = MenuServices::BannerHeight();
    // Written as a negated test so that a NaN height gives no lift either.
    if (!(banner > 0.0f)) return 0.0f;
    const engine::Widget* label = AdLabel ? AdLabel->getComponent<engine::Widget>() : nullptr;
    return banner + (label ? label->size().y : 0.0f);
}
