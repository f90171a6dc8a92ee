// A headless engine with the recording services, an empty scene and the platform's statics at launch.
#pragma once

#include "platform/ad_wrappers.h"
#include "platform/boot_loader.h"
#include "platform/consent_region.h"
#include "platform/plugin_interface.h"
#include "platform/privacy_settings.h"
#include "platform/video_reward_helper.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/net/reachability.h"
#include "engine/prefs/prefs.h"
#include "engine/services/services.h"
#include "engine/testing/headless_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Manager = PluginInterface::MossfenAdManager;

// Puts the static state back to its values at launch, so no test sees what another left.
// Registration comes first, because resetAll can reach only owners that are registered.
inline void ResetPlatformStatics() {
    PluginInterface::registerStatics();
    // An owner missing from the registry would silently keep its values between tests, so its
    // absence is reported as a failure.
    for (const char* owner : {"PluginInterface", "MossfenAdManager", "ZXConsentRegion", "ZXConsentForm",
                              "VideoRewardHelper", "LoadGame"})
        EXPECT_TRUE(engine::StaticState::has(owner)) << owner;
    engine::StaticState::resetAll();
    engine::Reachability::reset();
}

// Owns the engine for one test and gives short access to its recording services. References from
// h(), net() and bridge() belong to the current harness and must not be kept across a Boot.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(engine::HarnessOptions{}); }
    void TearDown() override {
        // The engine goes before the statics are reset, so its shutdown still finds the state it
        // ran with.
        m_harness.reset();
        ResetPlatformStatics();
    }
    // May be called again inside a test to stand for a new launch. A scene other than the empty
    // one must be registered by the caller beforehand, as the boot looks it up by name.
    void Boot(const engine::HarnessOptions& options, const char* scene = "platform_empty") {
        m_harness.reset();
        ResetPlatformStatics();
        engine::SceneManager::registerScene("platform_empty", [](engine::Scene&) {});
        m_harness = std::make_unique<engine::HeadlessHarness>(options);
        ASSERT_TRUE(m_harness->boot(scene));
        m_services = m_harness->services();
        // Comes after the reset above, which would clear it. Tests are online unless they say
        // otherwise.
        engine::Reachability::setTestOverride(true);
    }

    engine::HeadlessHarness& h() { return *m_harness; }
    engine::RecordingAdNetwork& net() { return *m_services.ads; }
    engine::RecordingAndroidBridge& bridge() { return *m_services.bridge; }
    void Step(int frames = 1) { m_harness->step(frames); }
    // Sixty frames make a second, and the added half rounds to the nearest frame: 2 seconds are
    // 120 frames.
    void StepSeconds(double seconds) { m_harness->step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // The ad manager with its three ads made and answered by the network.
    Manager* MakeAds() {
        Manager* m = PluginInterface::AdsInstance();
        m->Create();
        // The network does not finish initializing by itself, so the test answers for it and then
        // gives the manager two frames to act.
        net().completeInitialization();
        Step(2);
        return m;
    }
    void Fire(engine::AdFormat format, engine::AdEvent event) {
        auto ad = net().latest(format);
        ASSERT_TRUE(ad) << "no live ad of that format";
        net().fire(*ad, std::move(event));
        Step();
    }
    std::vector<engine::RecordingAdNetwork::Call> Calls(const char* what, engine::AdFormat format) const {
        std::vector<engine::RecordingAdNetwork::Call> out;
        for (const auto& c : m_services.ads->calls())
            if (c.what == what && c.format == format) out.push_back(c);
        return out;
    }
    size_t Count(const char* what, engine::AdFormat format) const { return Calls(what, format).size(); }
    // Lets every load of the format fail and returns the waits between one attempt (a `what` call) and the
    // next, in real or in game seconds.
    std::vector<double> RetryGaps(engine::AdFormat format, const char* what, size_t count, bool realTime) {
        const auto now = [realTime] {
            return realTime ? engine::Time::realtimeAsDouble() : engine::Time::timeAsDouble();
        };
        const auto failLatest = [&] {
            net().fire(*net().latest(format),
                       engine::AdEvent::failedToLoad(engine::ad_error::NoFill, "no fill"));
        };
        // Counted before the first failure, so the attempt already under way is not taken for a
        // retry.
        size_t seen = Count(what, format);
        double last = now();
        std::vector<double> gaps;
        failLatest();
        // Gives up after 54,000 frames, 15 minutes of play, and returns the gaps found so far. A
        // caller must therefore check the size before it reads them.
        for (int i = 0; i < 60 * 900 && gaps.size() < count; ++i) {
            Step();
            if (const size_t n = Count(what, format); n > seen) {
                seen = n;
                gaps.push_back(now() - last);
                // The clock is marked before this attempt fails, so each gap runs from one attempt
                // to the next and not from the start.
                last = now();
                failLatest();
            }
        }
        return gaps;
    }

    // Declared before the harness, so it exists before the engine boots and outlives it. Messages
    // logged during the boot are captured too.
    engine::LogCapture m_log;

private:
    std::unique_ptr<engine::HeadlessHarness> m_harness;
    engine::RecordingServices m_services;
};
