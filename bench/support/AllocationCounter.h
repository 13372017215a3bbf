// Counts every heap allocation of the benchmark executable, so a path meant to run without
// allocating shows at once when it starts to.
#pragma once

#include <cstdint>

namespace QuillBench {

// Allocations made so far by every thread of the process.
std::uint64_t AllocationCount();

// Allocations made between construction and Count().
class AllocationScope
{
public:
    AllocationScope() : m_Start(AllocationCount()) {}
    [[nodiscard]] std::uint64_t Count() const { return AllocationCount() - m_Start; }

private:
    std::uint64_t m_Start;
};

}  // namespace QuillBench
