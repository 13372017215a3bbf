// Heap figures from mallinfo2, process figures from /proc/self/statm.
#include "platform/engine/Profiler.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <memory>

namespace Engine {

namespace {

bool g_enabled = false;
std::string g_logFile;

struct ProcessPages {
    std::int64_t size = 0;
    std::int64_t resident = 0;
};

// In bytes; zeros when the file cannot be read (no /proc in a sandbox).
ProcessPages ReadStatm()
{
    ProcessPages pages;
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    if (!(statm >> size >> resident)) return pages;
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::int64_t bytes = pageSize > 0 ? pageSize : 4096;
    pages.size = size * bytes;
    pages.resident = resident * bytes;
    return pages;
}

}  // namespace

bool Profiler::supported() { return true; }
bool Profiler::enabled() { return g_enabled; }
const std::string& Profiler::logFile() { return g_logFile; }
void Profiler::SetEnabled(bool enabled) { g_enabled = enabled; }
void Profiler::SetLogFile(std::string path) { g_logFile = std::move(path); }

std::string Profiler::ScriptingRuntimeName() { return "Native"; }

std::int64_t Profiler::ScriptingHeapUsedSize() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

std::int64_t Profiler::ScriptingHeapSize()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.arena + info.hblkhd);
}

std::int64_t Profiler::UsedHeapSize()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t Profiler::TotalAllocatedMemory() { return ReadStatm().resident; }
std::int64_t Profiler::TotalReservedMemory() { return ReadStatm().size; }

std::int64_t Profiler::TotalUnusedReservedMemory()
{
    const ProcessPages pages = ReadStatm();
    return pages.size > pages.resident ? pages.size - pages.resident : 0;
}

std::uint32_t Profiler::TempAllocatorSize() { return 0; }

std::int64_t Profiler::RuntimeMemorySize(const SceneObject& object)
{
    std::int64_t size = sizeof(SceneObject);
    // A short name lives inside the object (small-string storage); a long one on the heap.
    const std::string& name = object.name();
    if (name.capacity() > std::string().capacity()) size += static_cast<std::int64_t>(name.capacity()) + 1;
    const auto components = object.GetComponents<Component>();
    size += static_cast<std::int64_t>(components.size() * sizeof(Component));
    // Past the first, components are held in a list of owning pointers.
    if (components.size() > 1)
        size += static_cast<std::int64_t>((components.size() - 1) * sizeof(std::unique_ptr<Component>));
    return size;
}

}  // namespace Engine
