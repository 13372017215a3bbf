// Object templates as a bundle hands them over: read from JSON, then instantiated in the world
// through the component registry (which holds the engine's own component classes, as content
// names them), destroyed and the frame finished, so every input starts from the same world.
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::World& world = Quillborne::Fuzz::FuzzWorld();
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
