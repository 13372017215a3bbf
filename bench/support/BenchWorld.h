// A world of one benchmark's own under a temporary data root named after the benchmark and the
// process, removed with the world, so that no benchmark leaves a file behind.
#pragma once

#include "platform/engine/World.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace QuillBench {

class BenchWorld
{
public:
    // The data root is <temp>/quill-<name>-bench-<pid>; `options.dataRoot` is set to it.
    explicit BenchWorld(std::string_view name, Engine::WorldOptions options = {});
    ~BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    Engine::World& world() { return *m_world; }
    Engine::World& operator*() { return *m_world; }
    Engine::World* operator->() { return m_world.get(); }
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
    std::unique_ptr<Engine::World> m_world;
};

}  // namespace QuillBench
