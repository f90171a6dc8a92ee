/*
 * Looks up the running device by its model string in a constant table and answers questions about
 * its speed and density. Each query repeats the search, so there is no cached state and no set-up
 * call.
 */
#include "foundation/device_profiles.h"

#include "engine/core/app.h"

namespace {
constexpr DeviceProfiles::Device PROFILES[] = {
    {"Macmini5,1", 0.0f, true, false},
    {"asus Nexus 7", 75.0f, true, false},
    {"Sony Ericsson ST25i", 282.622f, false, false},
    {"samsung GT-I9000", 235.3703f, false, false},
    {"motorola MotoA953", 144.0f, false, true},
    {"samsung GT-I9300", 200.0f, true, false},
    {"samsung GT-I9100", 300.0f, true, false},
};
} // namespace

std::span<const DeviceProfiles::Device> DeviceProfiles::Profiles() {
    return PROFILES;
}

const DeviceProfiles::Device* DeviceProfiles::Find(const std::string& model) {
    // The comparison is case-sensitive and covers the whole string, maker prefix included.
    for (const auto& d : PROFILES)
        if (model == d.Name) return &d;
    return nullptr;
}

bool DeviceProfiles::IsCurrentDeviceHighEnd() {
    const Device* d = Find(engine::App::deviceModel());
    // The null test comes first, so an unlisted model counts as not high end.
    return d && d->IsDeviceHighEnd;
}

bool DeviceProfiles::IsCurrentDeviceRequiringFPSThrottle() {
    const Device* d = Find(engine::App::deviceModel());
    return d && d->ThrottleLowFrameRate;
}

float DeviceProfiles::GetDeviceDPI() {
    const Device* d = Find(engine::App::deviceModel());
    return d ? d->DPI : engine::App::screenDpi();
}
