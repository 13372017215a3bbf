// The device apps recorder.
#include "platform/device/DeviceApps.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Engine {

namespace {

// Keeps one process-wide record of opened links, installed package names, a failure switch and a
// query counter, which the static methods read and change under a single mutex. Opened links only
// pile up in the record; package queries are answered from the list that SetInstalled edits.
// OpenedUrls returns a copy, so its result stays as it was when another thread opens more links.
struct AppsState {
    std::mutex lock;
    std::vector<std::string> opened;
    std::vector<std::string> installed;
    bool fail = false;
    int queries = 0;
};

AppsState& State()
{
    static AppsState state;
    return state;
}

}  // namespace

void DeviceApps::OpenURL(std::string url)
{
    std::lock_guard lock(State().lock);
    State().opened.push_back(std::move(url));
}

std::vector<std::string> DeviceApps::OpenedUrls()
{
    std::lock_guard lock(State().lock);
    return State().opened;
}

std::optional<DeviceApps::PackageInfo> DeviceApps::GetPackageInfo(std::string_view packageName, int flags)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Counted before the failure check, so a query that throws or finds nothing still counts.
    ++s.queries;
    if (s.fail) throw std::runtime_error("android.content.pm.PackageManager$NameNotFoundException");
    if (std::find(s.installed.begin(), s.installed.end(), packageName) == s.installed.end()) return std::nullopt;
    return PackageInfo{std::string(packageName), flags};
}

void DeviceApps::SetInstalled(std::string packageName, bool installed)
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    // Erasing first keeps a name in the list at most once, however often it is installed.
    std::erase(s.installed, packageName);
    if (installed) s.installed.push_back(std::move(packageName));
}

void DeviceApps::SetQueriesFail(bool fail)
{
    std::lock_guard lock(State().lock);
    State().fail = fail;
}

int DeviceApps::QueryCount()
{
    std::lock_guard lock(State().lock);
    return State().queries;
}

void DeviceApps::Reset()
{
    auto& s = State();
    std::lock_guard lock(s.lock);
    s.opened.clear();
    s.installed.clear();
    s.fail = false;
    s.queries = 0;
}

}  // namespace Engine
