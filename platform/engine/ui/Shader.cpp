// Loaded shaders, kept per world so that each world (and test) starts with only the default.
#include "platform/engine/ui/Shader.h"

#include "platform/engine/World.h"

namespace Engine {

namespace {

// Keeps the names of the loaded shaders in an extension of the current world, seeded with the
// default one. The Shader functions reach it through Current, so without a world a load is dropped
// and a lookup finds nothing.
class LoadedShaders : public WorldExtension {
public:
    explicit LoadedShaders(World&) { names.emplace(Shader::DefaultUI); }
    // The transparent comparison lets find and contains take a string_view without building a
    // string.
    std::set<std::string, std::less<>> names;
};

LoadedShaders* Current()
{
    World* world = World::Current();
    return world ? &world->Extension<LoadedShaders>() : nullptr;
}

}  // namespace

void Shader::Load(std::string_view name)
{
    if (LoadedShaders* loaded = Current(); loaded && !name.empty()) loaded->names.emplace(name);
}

void Shader::Unload(std::string_view name)
{
    // The default name is seeded only when the set is made, so erasing it would not be made good
    // later.
    if (name == DefaultUI) return;
    if (LoadedShaders* loaded = Current())
        if (auto found = loaded->names.find(name); found != loaded->names.end()) loaded->names.erase(found);
}

bool Shader::Find(std::string_view name)
{
    const LoadedShaders* loaded = Current();
    return loaded && loaded->names.contains(name);
}

std::set<std::string, std::less<>> Shader::Loaded()
{
    const LoadedShaders* loaded = Current();
    return loaded ? loaded->names : std::set<std::string, std::less<>>{};
}

}  // namespace Engine
