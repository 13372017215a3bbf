// What the device says about itself: the operating system's description and the device model,
// as the HTTP User-Agent reports them, and the device's name and kind. Tests set their own texts.
#pragma once

#include <optional>
#include <string>

namespace Engine {

class SystemInfo {
public:
    SystemInfo() = delete;

    // "Linux 6.1.0-13-amd64" and the like: the kernel's name and release on this host.
    static std::string operatingSystem();
    // The machine's hardware name on this host ("x86_64"); a phone reports its model.
    static std::string deviceModel();

    // The operating system with the machine: "Linux 6.1.0-13-amd64 x86_64".
    static std::string operatingSystemDescription();
    // The name the user gave the device; on this host its network node name.
    static std::string deviceName();
    // The kind of device: "Desktop" here, a phone says "Handheld".
    static std::string deviceType();

    // Safe from any thread; std::nullopt goes back to the host's own text.
    static void SetOperatingSystemForTesting(std::optional<std::string> text);
    static void SetDeviceModelForTesting(std::optional<std::string> text);
    static void SetDeviceNameForTesting(std::optional<std::string> text);
};

}  // namespace Engine
