// DeviceProfiles: a fixed table of known device models with their screen density and performance class.
#pragma once

#include <span>
#include <string>

class DeviceProfiles {
public:
    struct Device {
        const char* Name;
        float DPI;
        bool IsDeviceHighEnd;
        bool ThrottleLowFrameRate;
    };
    static std::span<const Device> Profiles();

    // The first profile named exactly as the device model; without one: false, false, the screen's DPI.
    static bool IsCurrentDeviceHighEnd();
    static bool IsCurrentDeviceRequiringFPSThrottle();
    static float GetDeviceDPI();
    static const Device* Find(const std::string& model);
};
