// The headless player: makes the engine, loads the first scene with the boot object,
// steps a few seconds of frames at 30 per second and quits.
#include "player/BootComponent.h"

#include "platform/engine/Debug.h"
#include "platform/engine/World.h"

#include <cstdlib>
#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 32;  // close to 30 per second and exact in binary
constexpr int kFrames = 96;          // three seconds

}  // namespace

int main()
{
    using Quillborne::Player::BootComponent;

    Engine::WorldOptions options;
    options.dataRoot = std::filesystem::temp_directory_path() / "quillborne-player";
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
    }
    world.Quit();
    world.Step(kFrame);
    return EXIT_SUCCESS;
}
