// The host's own texts come from uname(2); a test's texts replace them until cleared.
#include "platform/device/SystemInfo.h"

#include <sys/utsname.h>

#include <mutex>

namespace Engine {

namespace {

// Answers questions about the host by looking first for a test's text under one mutex and, when
// there is none, asking uname afresh on that call. The overrides are independent optionals, so a
// test can replace one text and leave the others to the host. The lock covers just the copy out of
// an override or the store into it, and is released before the system call.
std::mutex s_lock;
std::optional<std::string> s_operatingSystem;
std::optional<std::string> s_deviceModel;
std::optional<std::string> s_deviceName;

utsname Uname()
{
    utsname names{};
    // A failed call leaves the buffers zeroed, so callers read empty strings rather than partly
    // filled ones.
    if (uname(&names) != 0) names = utsname{};
    return names;
}

}  // namespace

std::string SystemInfo::operatingSystem()
{
    {
        std::lock_guard lock(s_lock);
        if (s_operatingSystem) return *s_operatingSystem;
    }
    const utsname names = Uname();
    std::string text = names.sysname;
    if (names.release[0] != '\0') text += std::string(" ") + names.release;
    return text;
}

std::string SystemInfo::deviceModel()
{
    {
        std::lock_guard lock(s_lock);
        if (s_deviceModel) return *s_deviceModel;
    }
    return Uname().machine;
}

std::string SystemInfo::operatingSystemDescription()
{
    // Each of these two calls takes s_lock itself, so this method must not hold it: std::mutex is
    // not recursive.
    std::string text = operatingSystem();
    const std::string machine = deviceModel();
    if (!machine.empty()) text += " " + machine;
    return text;
}

std::string SystemInfo::deviceName()
{
    {
        std::lock_guard lock(s_lock);
        if (s_deviceName) return *s_deviceName;
    }
    return Uname().nodename;
}

std::string SystemInfo::deviceType() { return "Desktop"; }

void SystemInfo::SetDeviceNameForTesting(std::optional<std::string> text)
{
    std::lock_guard lock(s_lock);
    s_deviceName = std::move(text);
}

void SystemInfo::SetOperatingSystemForTesting(std::optional<std::string> text)
{
    std::lock_guard lock(s_lock);
    s_operatingSystem = std::move(text);
}

void SystemInfo::SetDeviceModelForTesting(std::optional<std::string> text)
{
    std::lock_guard lock(s_lock);
    s_deviceModel = std::move(text);
}

}  // namespace Engine
