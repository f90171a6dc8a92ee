/*
 * Swaps the backends behind five static service front ends and pumps three of them once a frame.
 * Each install function replaces what was there before, and uninstall() passes null to bring the
 * defaults back. Control then runs from ServicesSystem through update() to whichever backends are
 * current.
 */
#include "engine/services/services.h"

#include "engine/core/clock.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/settings.h"

namespace engine {

void Services::installDesktop(const DesktopServicesOptions& options) {
    // Read once, at installation: Settings::load has to run first, and changing the setting later
    // leaves the installed network as it is.
    if (Settings::getBool(settings::Ads, true))
        AdNetwork::setBackend(std::make_unique<DesktopAdNetwork>());
    else
        AdNetwork::setBackend(nullptr);
    // Scripted wins over headless: with both set, addresses are recorded and urlProgram is not
    // used.
    if (options.scripted)
        UrlOpener::setBackend(std::make_unique<RecordingUrlOpener>());
    else
        UrlOpener::setBackend(std::make_unique<DesktopUrlOpener>(options.urlProgram, options.headless));
    AndroidBridge::setBackend(std::make_unique<DesktopAndroidBridge>());
    LocalNotifications::setBackend(DesktopLocalNotifications::inDataFolder());
    Analytics::setBackend(DesktopAnalytics::inDataFolder());
}

namespace {

// Installs a new T as Base's backend and keeps a pointer for the caller.
template <typename Base, typename T> T* install() {
    auto backend = std::make_unique<T>();
    // Taken before the move, which leaves backend empty.
    T* raw = backend.get();
    Base::setBackend(std::move(backend));
    return raw;
}

} // namespace

RecordingServices Services::installRecording() {
    RecordingServices r;
    r.ads = install<AdNetwork, RecordingAdNetwork>();
    r.urls = install<UrlOpener, RecordingUrlOpener>();
    r.bridge = install<AndroidBridge, RecordingAndroidBridge>();
    r.notifications = install<LocalNotifications, RecordingLocalNotifications>();
    r.analytics = install<Analytics, RecordingAnalytics>();
    return r;
}

void Services::uninstall() {
    AdNetwork::setBackend(nullptr);
    UrlOpener::setBackend(nullptr);
    AndroidBridge::setBackend(nullptr);
    LocalNotifications::setBackend(nullptr);
    Analytics::setBackend(nullptr);
}

void Services::update(float frameTime) {
    AdNetwork::instance().pump(frameTime);
    UrlOpener::instance().update();
    // Notifications are compared with the UTC clock, not with accumulated frame time.
    LocalNotifications::instance().update(Clock::utcNow());
}

void Services::registerStatics() {
    StaticState::add("engine::Services", &Services::uninstall);
    Settings::registerStatics();
}

void ServicesSystem::preRoutines() {
    // Unscaled time, so slowing the game's time scale does not slow the ad timers.
    Services::update(Time::unscaledDeltaTime());
}

} // namespace engine
