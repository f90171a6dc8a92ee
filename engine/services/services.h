// Installing the platform services and pumping them once a frame.
//
// The game (app/) installs the desktop backends after the command line is read:
//     engine::Services::installDesktop({.headless = options.headless});
//     engine.addSystem<engine::ServicesSystem>();
// Tests and scripted runs install the recording ones and keep the handles:
//     engine::RecordingServices rec = engine::Services::installRecording();
//     rec.ads->completeInitialization();            // arrives at the next frame's pump
//     rec.ads->fire(*rec.ads->latest(engine::AdFormat::Rewarded), engine::AdEvent::loaded());
// HeadlessHarness installs the recording services and the ServicesSystem itself (harness.services()).
// Services::uninstall() puts the defaults back (nothing is shown, opened or scheduled).
#pragma once

#include "engine/core/engine.h"
#include "engine/services/ad_network.h"
#include "engine/services/analytics.h"
#include "engine/services/android_bridge.h"
#include "engine/services/notifications.h"
#include "engine/services/url_opener.h"

#include <string>

namespace engine {

struct DesktopServicesOptions {
    bool headless = false; // no process is started (adverts are still built as screens, undrawn)
    bool scripted = false; // a scripted run: addresses are recorded and logged, never opened
    std::string urlProgram = "xdg-open";
};

// Pointers to the installed recording backends; valid until another backend is installed.
struct RecordingServices {
    RecordingAdNetwork* ads = nullptr;
    RecordingUrlOpener* urls = nullptr;
    RecordingAndroidBridge* bridge = nullptr;
    RecordingLocalNotifications* notifications = nullptr;
    RecordingAnalytics* analytics = nullptr;
};

class Services {
public:
    // Desktop ad network (the setting "ads" false: the null one), URL opener, Android bridge,
    // notifications in the data folder, analytics in the data folder.
    static void installDesktop(const DesktopServicesOptions& options = {});
    static RecordingServices installRecording();
    static void uninstall();
    // One frame of every service: due ad events, reaped helpers, due notifications.
    static void update(float frameTime);
    // Registers uninstall() with the static-state registry.
    static void registerStatics();
};

// Calls Services::update before the frame's routines, so an ad event's handlers run in that frame.
class ServicesSystem final : public EngineSystem {
public:
    const char* systemName() const override { return "services"; }
    void preRoutines() override;
};

} // namespace engine
