/*
 * Gives an engine world its own temporary data root and deletes that folder on destruction.
 */
#include "bench/support/BenchWorld.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace QuillBench {

BenchWorld::BenchWorld(std::string_view name, Engine::WorldOptions options)
    : m_root(std::filesystem::temp_directory_path() /
             ("quill-" + std::string(name) + "-bench-" + std::to_string(::getpid())))
{
    options.dataRoot = m_root;
    m_world = std::make_unique<Engine::World>(options);
}

BenchWorld::~BenchWorld()
{
    // The world must be gone before the folder it uses as its data root is removed.
    m_world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

}  // namespace QuillBench
