// The memory and profiling figures a developer page shows: the heap as the C library sees it,
// the process's resident and mapped sizes, and an estimate of one scene object's footprint.
// There is no sampling profiler here: it is reported supported but never enabled, and it
// writes no binary log unless a test says so. Main thread only.
#pragma once

#include "platform/engine/Sanitizers.h"

#include <cstdint>
#include <string>

namespace Engine {

class SceneObject;

class Profiler {
public:
    Profiler() = delete;

    static bool supported();
    static bool enabled();
    // Empty while no binary log is written.
    static const std::string& logFile();
    static void SetEnabled(bool enabled);
    static void SetLogFile(std::string path);

    // Whether the heap figures below follow the program's allocations: not under
    // AddressSanitizer, whose allocator takes the C library's place.
    static constexpr bool kHeapFiguresFollowAllocations = !kAddressSanitized;

    // The code runs natively: its "scripting heap" is the C library's heap.
    static std::string ScriptingRuntimeName();
    // Bytes handed out by the heap's main arena and not yet freed.
    static std::int64_t ScriptingHeapUsedSize();
    // Bytes the heap holds from the system: its arenas and its separately mapped blocks.
    static std::int64_t ScriptingHeapSize();

    // The six figures below at one moment, from one heap query and one read of the process's
    // page counts (what a page drawn every frame shows).
    struct MemoryFigures {
        std::int64_t scriptingHeapUsedSize = 0;
        std::int64_t scriptingHeapSize = 0;
        std::int64_t usedHeapSize = 0;
        std::int64_t totalAllocatedMemory = 0;
        std::int64_t totalReservedMemory = 0;
        std::int64_t totalUnusedReservedMemory = 0;
    };
    static MemoryFigures Memory();

    // Every block in use, mapped ones included.
    static std::int64_t UsedHeapSize();
    // What the process has in memory (resident pages).
    static std::int64_t TotalAllocatedMemory();
    // What the process has mapped, touched or not.
    static std::int64_t TotalReservedMemory();
    // Mapped but not resident; never below 0.
    static std::int64_t TotalUnusedReservedMemory();
    // There is no frame-temporary allocator: always 0.
    static std::uint32_t TempAllocatorSize();

    // The object itself, its name's storage beyond the object, and its components (as far as
    // the engine knows them: the component base, the list that holds them). What a derived
    // component allocates of its own is not seen.
    static std::int64_t RuntimeMemorySize(const SceneObject& object);
};

}  // namespace Engine
