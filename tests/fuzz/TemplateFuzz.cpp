// Object templates as a bundle hands them over: read from JSON, then instantiated in the world
// through the component registry (the engine's own component classes registered, as content
// names them), destroyed and the frame finished, so every input starts from the same world.
#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

namespace {

Engine::World& Prepared()
{
    static Engine::World& world = [] -> Engine::World& {
        Engine::World& made = Quillborne::Fuzz::FuzzWorld();
        if (!Engine::ComponentRegistry::Register<Engine::CanvasScaler>() ||
            !Engine::ComponentRegistry::Register<Engine::Animator>() ||
            !Engine::ComponentRegistry::Register<Engine::ParticleSystem>())
            std::abort();
        return made;
    }();
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::World& world = Prepared();
    std::string error;
    const auto made = Engine::SceneObjectTemplate::FromJson("Fuzzed", Quillborne::Fuzz::AsText(data, size), error);
    if (!made) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (Engine::SceneObject* instance = made->Instantiate()) world.Destroy(instance);
    world.Step(0.125f);
    return 0;
}
