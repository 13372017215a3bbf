// The headless player: makes the engine on a fresh data root, loads the first scene with the
// boot object, steps eight seconds of frames at 30 per second and quits; then restarts the
// world on the same data root, as the next start of the application, and quits again.
#include "player/BootComponent.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace {

constexpr float kFrame = 1.0f / 32;  // close to 30 per second and exact in binary
constexpr int kFrames = 256;         // eight seconds

// A folder of this run alone: players started at the same time never share their files.
std::filesystem::path MakeDataRoot()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillborne-player-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void RunWorld(const Engine::WorldOptions& options)
{
    using Quillborne::Player::BootComponent;

    Engine::World world(options);
    world.RegisterScene("Launch", [](Engine::World& w) {
        w.CreateObject("AppBoot")->AddComponent<BootComponent>();
    });
    world.LoadScene("Launch");
    BootComponent::Report("scene Launch loaded; data root " + options.dataRoot.string());

    for (int i = 0; i < kFrames; ++i) {
        if (i == kFrames / 2) {
            world.Pause(true);
            world.Pause(false);
            world.Focus(true);
        }
        world.Step(kFrame);
        // A moment of real time for the network thread, which copies the built-in manifest.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    world.Quit();
    world.Step(kFrame);
}

}  // namespace

int main()
{
    using Quillborne::Player::BootComponent;

    Engine::WorldOptions options;
    options.dataRoot = MakeDataRoot();
    if (options.dataRoot.empty()) {
        BootComponent::Report("cannot make a data root under " + std::filesystem::temp_directory_path().string());
        return EXIT_FAILURE;
    }
    options.resourcesRoot = QUILL_SAMPLE_RESOURCES;

    RunWorld(options);
    BootComponent::Report("restarting the world on the same data root");
    RunWorld(options);

    std::error_code ignored;
    std::filesystem::remove_all(options.dataRoot, ignored);
    return EXIT_SUCCESS;
}
