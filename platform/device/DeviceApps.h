// The device's other apps: links handed to the system to open (never to a shell), and the
// package manager's answer about installed packages. A recorder a test reads and sets.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class DeviceApps {
public:
    DeviceApps() = delete;

    struct PackageInfo {
        std::string packageName;
        int flags = 0;
    };

    // Hands the link to the system's link handler; kept in the recorder.
    static void OpenURL(std::string url);
    static std::vector<std::string> OpenedUrls();

    // The package's information, or none when it is not installed. Throws std::runtime_error
    // (as the phone's runtime reports a native exception) while queries are set to fail.
    static std::optional<PackageInfo> GetPackageInfo(std::string_view packageName, int flags);
    static void SetInstalled(std::string packageName, bool installed);
    static void SetQueriesFail(bool fail);
    static int QueryCount();

    // Nothing installed or opened, queries answered.
    static void Reset();
};

}  // namespace Engine
