#include "engine/services/services.h"

#include "engine/core/clock.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/services/settings.h"

namespace engine {

void Services::installDesktop(const DesktopServicesOptions& options) {
    if (Settings::getBool(settings::Ads, true))
        AdNetwork::setBackend(std::make_unique<DesktopAdNetwork>());
    else
        AdNetwork::setBackend(nullptr);
    UrlOpener::setBackend(std::make_unique<DesktopUrlOpener>(options.urlProgram, options.headless));
    AndroidBridge::setBackend(std::make_unique<DesktopAndroidBridge>());
    LocalNotifications::setBackend(DesktopLocalNotifications::inDataFolder());
    Analytics::setBackend(DesktopAnalytics::inDataFolder());
}

RecordingServices Services::installRecording() {
    RecordingServices r;
    auto ads = std::make_unique<RecordingAdNetwork>();
    r.ads = ads.get();
    AdNetwork::setBackend(std::move(ads));
    auto urls = std::make_unique<RecordingUrlOpener>();
    r.urls = urls.get();
    UrlOpener::setBackend(std::move(urls));
    auto bridge = std::make_unique<RecordingAndroidBridge>();
    r.bridge = bridge.get();
    AndroidBridge::setBackend(std::move(bridge));
    auto notes = std::make_unique<RecordingLocalNotifications>();
    r.notifications = notes.get();
    LocalNotifications::setBackend(std::move(notes));
    auto analytics = std::make_unique<RecordingAnalytics>();
    r.analytics = analytics.get();
    Analytics::setBackend(std::move(analytics));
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
    LocalNotifications::instance().update(Clock::utcNow());
}

void Services::registerStatics() {
    StaticState::add("engine::Services", &Services::uninstall);
    Settings::registerStatics();
}

void ServicesSystem::preRoutines() {
    Services::update(Time::unscaledDeltaTime());
}

} // namespace engine
