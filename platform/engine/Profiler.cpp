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

// Answers memory queries by taking one snapshot in Memory, from which the heap and process getters
// each pick a single field, so a caller that needs several figures should call Memory once instead
// of repeating its two queries per getter. The enabled flag and the log path are only stored and
// handed back; no other code here acts on them. RuntimeMemorySize stands apart from the snapshot
// and adds up an estimate from the object's name and its components.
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
    // The first two fields are the total and the resident size, counted in pages. If either fails
    // to parse, both figures stay zero, so a caller never gets one without the other.
    if (!(statm >> size >> resident)) return pages;
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 when it fails; 4096 then stands in, so that 300 pages become 1,228,800
    // bytes and not a negative size.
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

Profiler::MemoryFigures Profiler::Memory()
{
    const struct mallinfo2 info = mallinfo2();
    const ProcessPages pages = ReadStatm();
    MemoryFigures figures;
    figures.scriptingHeapUsedSize = static_cast<std::int64_t>(info.uordblks);
    figures.scriptingHeapSize = static_cast<std::int64_t>(info.arena + info.hblkhd);
    figures.usedHeapSize = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
    figures.totalAllocatedMemory = pages.resident;
    figures.totalReservedMemory = pages.size;
    // With 500 bytes mapped and 120 resident this gives 380; a resident size above the mapped one
    // gives 0.
    figures.totalUnusedReservedMemory = pages.size > pages.resident ? pages.size - pages.resident : 0;
    return figures;
}

std::int64_t Profiler::ScriptingHeapUsedSize() { return Memory().scriptingHeapUsedSize; }
std::int64_t Profiler::ScriptingHeapSize() { return Memory().scriptingHeapSize; }
std::int64_t Profiler::UsedHeapSize() { return Memory().usedHeapSize; }
std::int64_t Profiler::TotalAllocatedMemory() { return Memory().totalAllocatedMemory; }
std::int64_t Profiler::TotalReservedMemory() { return Memory().totalReservedMemory; }
std::int64_t Profiler::TotalUnusedReservedMemory() { return Memory().totalUnusedReservedMemory; }

std::uint32_t Profiler::TempAllocatorSize() { return 0; }

std::int64_t Profiler::RuntimeMemorySize(const SceneObject& object)
{
    std::int64_t size = sizeof(SceneObject);
    // A short name lives inside the object (small-string storage); a long one on the heap.
    const std::string& name = object.name();
    // An empty string's capacity is the small-string limit, so a larger one means a heap buffer.
    // The 1 counts the terminating null: a capacity of 30 adds 31 bytes.
    if (name.capacity() > std::string().capacity()) size += static_cast<std::int64_t>(name.capacity()) + 1;
    const auto components = object.GetComponents<Component>();
    size += static_cast<std::int64_t>(components.size() * sizeof(Component));
    // Past the first, components are held in a list of owning pointers.
    if (components.size() > 1)
        size += static_cast<std::int64_t>((components.size() - 1) * sizeof(std::unique_ptr<Component>));
    return size;
}

}  // namespace Engine
