#include "tests/fuzz/FuzzWorld.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/ui/CanvasScaler.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Quillborne::Fuzz {

namespace {

std::filesystem::path& Root()
{
    static std::filesystem::path root;
    return root;
}

void RemoveRoot()
{
    std::error_code error;
    if (!Root().empty()) std::filesystem::remove_all(Root(), error);
}

}  // namespace

Engine::World& FuzzWorld()
{
    static std::unique_ptr<Engine::World> world = [] {
        // Every rejected input logs; a million lines on the console would be the whole cost.
        Engine::Debug::SetConsoleEcho(false);
        // In memory where the machine has it: the save file's atomic writes flush to disk, and
        // a disk flush per input would be the whole cost.
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quill-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Root() = pattern;
        std::atexit(RemoveRoot);
        Engine::WorldOptions options;
        options.dataRoot = Root();
        // The engine's own component classes, which templates and scenes may name.
        if (!Engine::ComponentRegistry::Register<Engine::CanvasScaler>() ||
            !Engine::ComponentRegistry::Register<Engine::Animator>() ||
            !Engine::ComponentRegistry::Register<Engine::ParticleSystem>())
            std::abort();
        return std::make_unique<Engine::World>(options);
    }();
    return *world;
}

}  // namespace Quillborne::Fuzz
