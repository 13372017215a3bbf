// Facts about the running application as the engine reports them: data folders under
// one root, platform, version, reachability, language, and the quit, restart and
// low-memory signals. Backed by the current World; without one, defaults are read and
// settings are dropped.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// What a World holds for Application.
struct ApplicationState {
    struct Listener {
        int id;
        std::function<void()> callback;
    };

    std::filesystem::path dataRoot;
    // Set at run time; empty means the World's option, else the default under the data root.
    std::filesystem::path packagePath;
    std::filesystem::path resourcesRoot;
    std::string platform;
    std::string version;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string systemLanguage = "ChineseSimplified";
    bool runInBackground = false;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool quitRequested = false;
    bool restartRequested = false;
    std::vector<Listener> lowMemoryListeners;
    int nextListenerId = 1;
};

class Application {
public:
    // Folders under the world's data root, created on first use.
    static std::string persistentDataPath();
    static std::string streamingAssetsPath();
    static std::string temporaryCachePath();
    static std::string dataPath();

    // The installed application package (a zip archive); the file need not exist.
    // Defaults to "package.apk" under the data root; an empty path restores the default.
    static std::string packagePath();
    static void SetPackagePath(std::filesystem::path path);

    static std::string platform();
    static std::string version();

    static NetworkReachability internetReachability();
    // Reachable over carrier data or the local network.
    static bool IsInternetReachable() { return internetReachability() != NetworkReachability::NotReachable; }
    static void SetInternetReachability(NetworkReachability reachability);
    static std::string systemLanguage();
    static void SetSystemLanguage(std::string language);

    static bool runInBackground();
    static void SetRunInBackground(bool run);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // Requests only: the host reads them and ends or restarts the process.
    static void Quit();
    static bool QuitRequested();
    static void RequestRestart();
    static bool RestartRequested();

    // Called by World::LowMemory in the order added; 0 when there is no world.
    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);

    // A world exists and has not quit.
    static bool isPlaying();

private:
    friend class Resources;
    static ApplicationState* Writable();
    static const ApplicationState& Read();
    static std::string Folder(const char* name);
};

}  // namespace Engine
