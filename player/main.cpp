// The headless player: makes the engine on a fresh data root, loads the first scene with the
// boot object and steps frames at 30 per second. The first start runs against the player's
// simulator (quillborne-sim, a child process on a free loopback port), which also serves the
// sample's next server version (two changed bundles): the version window fetches and downloads
// it, the consent window takes an injected click, the main window opens, the game-server client
// logs in, the demo runs, and the road ends with the quit toast's Escape (the world loop ends on
// the quit request). The boot object makes its components once per process, so the next start
// of the application is a second process on the same data root (this executable again, with
// --second-start), which finds the consent stored, runs the demo for seventeen seconds and quits.
// A developer build also shows the debug console's badge; before the quit the first start opens
// the console, runs a command from its Code page and keeps a picture of it as
// build/player/console.png.
#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "player/GameServerSimProcess.h"
#include "player/PlayerAnalytics.h"
#include "player/PlayerDemo.h"
#include "player/PlayerAds.h"
#ifdef QUILL_DEBUG_CONSOLE
#include "player/PlayerConsole.h"
#include "platform/gui/Gui.h"
#endif
#include "player/PlayerOnline.h"
#include "player/PlayerRoad.h"
#include "player/PlayerTour.h"
#include "services/config/BuildSettings.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Quillborne::AppComponent::AppBoot;
using Quillborne::Player::GameServerSimProcess;
using Quillborne::Player::PlayerDemo;
using Quillborne::Player::PlayerAds;
using Quillborne::Player::PlayerOnline;
using Quillborne::Player::PlayerRoad;
using Quillborne::Player::PlayerTour;

constexpr float kFrame = 1.0f / 32;  // close to 30 per second and exact in binary
constexpr int kFrames = 544;         // seventeen seconds: the analytics start events come 15 s after Init
constexpr int kPauseFrame = kFrames / 2;
// The first start ends on the quit request; this bounds it when the road stops short.
constexpr int kRoadFrameLimit = 60 * 32;
constexpr std::string_view kSecondStart = "--second-start";

// A folder of this run alone: players started at the same time never share their files.
std::filesystem::path MakeDataRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillborne-player-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// The boot object's scene-set fields: the built-in bundles, and the version check against
// `downloadURL` when one is given (the patch "extra" is what the start downloads).
nlohmann::json BootFields(const std::string& downloadURL)
{
    const std::filesystem::path built = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
    nlohmann::json fields = {{"buildInBundlesPath", built.string() + "/"}, {"assetsPlatform", "Linux"}};
    if (downloadURL.empty()) {
        fields["m_needCheckVersion"] = false;
    } else {
        fields["m_needCheckVersion"] = true;
        fields["downloadURL_Release"] = downloadURL;
        fields["patches4Init"] = {"extra"};
    }
    return fields;
}

// The game server of the online run: this build's settings with GameServerHost and
// RemoteConfigHost pointing at the simulator, written into the run's folder (it holds the build's secrets: owner only)
// and loaded for the process. The key and secret stay the build's, which the simulator
// checks against.
bool WriteOnlineSettings(const std::filesystem::path& file, const std::string& host)
{
    std::ifstream in(Quillborne::Framework::BuildSettings::DefaultPath(), std::ios::binary);
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) return false;
    settings["GameServerHost"] = host;
    settings["RemoteConfigHost"] = host;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::error_code ignored;
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ignored);
        out << settings.dump(2) << '\n';
        if (!out.flush()) return false;
    }
    return Quillborne::Framework::BuildSettings::Load(file);
}

void RunWorld(const Engine::WorldOptions& options, const std::string& downloadURL = {}, bool online = false)
{
    PlayerRoad::RunQuitRoad = online;
    const int frames = online ? kRoadFrameLimit : kFrames;
    {
        Engine::World world(options);
        const nlohmann::json fields = BootFields(downloadURL);
        world.RegisterScene("Launch", [&fields, online](Engine::World& w) {
            // The boot object with its scene-set fields, applied before it wakes.
            Engine::SceneObject* boot = w.CreateObject("AppBoot");
            boot->SetActive(false);
            boot->AddComponent<AppBoot>()->ApplyFields(fields);
            boot->SetActive(true);
            // The demo outlives the first scene: the start-up loads the main scene in its place.
            Engine::SceneObject* demo = w.CreateObject("PlayerDemo");
            w.DontDestroyOnLoad(demo);
            demo->AddComponent<PlayerDemo>();
            Engine::SceneObject* road = w.CreateObject("PlayerRoad");
            w.DontDestroyOnLoad(road);
            road->AddComponent<PlayerRoad>();
#ifdef QUILL_DEBUG_CONSOLE
            Quillborne::Player::PlayerConsole::Install();
            if (online) {
                Engine::SceneObject* console = w.CreateObject("PlayerConsole");
                w.DontDestroyOnLoad(console);
                auto* look = console->AddComponent<Quillborne::Player::PlayerConsole>();
                PlayerRoad::ConsoleLook = [look](PlayerRoad::ConsoleDone done) { look->Begin(std::move(done)); };
            }
#endif
            if (online) {
                Engine::SceneObject* client = w.CreateObject("PlayerOnline");
                w.DontDestroyOnLoad(client);
                client->AddComponent<PlayerOnline>();
                Engine::SceneObject* tour = w.CreateObject("PlayerTour");
                w.DontDestroyOnLoad(tour);
                tour->AddComponent<PlayerTour>();
                Engine::SceneObject* ads = w.CreateObject("PlayerAds");
                w.DontDestroyOnLoad(ads);
                ads->AddComponent<PlayerAds>();
            }
        });
        world.LoadScene("Launch");
        PlayerDemo::Report("scene Launch loaded; data root " + options.dataRoot.string());

        int frame = 0;
        for (; frame < frames && !Engine::Application::QuitRequested(); ++frame) {
            if (frame == kPauseFrame) {
                world.Pause(true);
                world.Pause(false);
                world.Focus(true);
            }
            world.Step(kFrame);
            // A moment of real time for the network thread, which copies the built-in manifest.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (Engine::Application::QuitRequested())
            PlayerDemo::Report(Quillborne::AppComponent::ComponentBoot::Components().empty()
                                   ? "quit requested after " + std::to_string(frame) +
                                         " frames, the components shut down by ComponentBoot.Shutdown(Quit): the world loop ends"
                                   : "quit requested after " + std::to_string(frame) + " frames: the world loop ends");
        else if (online)
            PlayerDemo::Report("road failed: no quit within " + std::to_string(frames) + " frames");
        world.Quit();
        world.Step(kFrame);
    }
    PlayerRoad::ConsoleLook = nullptr;
#ifdef QUILL_DEBUG_CONSOLE
    Engine::GUI::SetBackend(nullptr);
#endif
    Quillborne::Player::PlayerAnalytics::End();
    PlayerDemo::Report(Quillborne::Framework::FrameworkBoot::Modules().empty()
                           ? "boot object destroyed: modules shut down, reference pool emptied"
                           : "boot object destroyed, but modules are still registered");
}

// The next start of the application: this executable again on the same data root.
int RunSecondStart(const std::filesystem::path& dataRoot)
{
    std::fflush(stdout);
    std::string self = "/proc/self/exe";
    std::string flag(kSecondStart);
    std::string root = dataRoot.string();
    char* argv[] = {self.data(), flag.data(), root.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
        PlayerDemo::Report("the second start could not be started");
        return EXIT_FAILURE;
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return EXIT_FAILURE;
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv)
{
    Engine::WorldOptions options;
    options.resourcesRoot = QUILL_SAMPLE_RESOURCES;
    if (argc == 3 && argv[1] == kSecondStart) {
        options.dataRoot = argv[2];
        RunWorld(options);
        return EXIT_SUCCESS;
    }

    options.dataRoot = MakeDataRoot();
    if (options.dataRoot.empty()) {
        PlayerDemo::Report("cannot make a data root under " + std::filesystem::temp_directory_path().string());
        return EXIT_FAILURE;
    }
    // The first start goes online, against the simulator in a folder of this run, which also
    // serves the next server version for the version check.
    const std::filesystem::path serverFolder = options.dataRoot / "game-server";
    const std::filesystem::path settings = serverFolder / "build-settings.json";
    GameServerSimProcess server;
    std::string error;
    std::error_code made;
    std::filesystem::create_directories(serverFolder, made);
    // The port is known only once it runs: it starts on the build's own file, and the copy
    // naming its address is written before the client reads it.
    const std::filesystem::path update = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "server-update";
    if (!server.Start(QUILL_SIM_BINARY, serverFolder, Quillborne::Framework::BuildSettings::DefaultPath(), error, update)) {
        PlayerDemo::Report("quillborne-sim did not start: " + error);
        std::error_code ignored;
        std::filesystem::remove_all(options.dataRoot, ignored);
        return EXIT_FAILURE;
    }
    if (!WriteOnlineSettings(settings, server.BaseUrl())) {
        PlayerDemo::Report("the online build settings could not be written to " + settings.string());
        server.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(options.dataRoot, ignored);
        return EXIT_FAILURE;
    }
    PlayerDemo::Report("game server: quillborne-sim on 127.0.0.1:" + std::to_string(server.Port()) + ", GameServerHost and RemoteConfigHost " +
                       server.BaseUrl() + "; serving " + update.string() + " for the version check");
    PlayerOnline::ServerPort = server.Port();
#ifdef QUILL_DEBUG_CONSOLE
    Quillborne::Player::PlayerConsole::PictureFile = options.dataRoot / "console.png";
#endif
    RunWorld(options, server.BaseUrl() + "/", true);
#ifdef QUILL_DEBUG_CONSOLE
    // The data root goes at the end of the run: the picture is kept beside the player.
    if (std::error_code copied; std::filesystem::exists(Quillborne::Player::PlayerConsole::PictureFile)) {
        const std::filesystem::path kept = std::filesystem::path(QUILL_PLAYER_OUTPUT_DIR) / "console.png";
        std::filesystem::copy_file(Quillborne::Player::PlayerConsole::PictureFile, kept,
                                   std::filesystem::copy_options::overwrite_existing, copied);
        PlayerDemo::Report(copied ? "console: the picture could not be kept: " + copied.message()
                                  : "console: picture kept as " + kept.string());
    }
#endif
    const int serverStatus = server.Stop();
    PlayerDemo::Report("quillborne-sim stopped: exit status " + std::to_string(serverStatus));
    PlayerDemo::Report("restarting the world on the same data root");
    const int second = RunSecondStart(options.dataRoot);

    std::error_code ignored;
    std::filesystem::remove_all(options.dataRoot, ignored);
    return second;
}
