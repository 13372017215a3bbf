// Byte counts as the device page writes them: whole bytes below 1 KB, then two decimals of the
// largest unit up to TB, rounded half away from zero.
#include "debug/device/Billboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Quillborne::DebugConsole::Debugger;

struct SizeCase {
    std::int64_t size;
    const char* text;
};

// The first group are the unit boundaries; the rest were checked against Python's
// format(float32(size) / 1024**n, ".2f"), none of them at a rounding tie.
const SizeCase kCases[] = {
    {0, "0 Bytes"},
    {1, "1 Bytes"},
    {1023, "1023 Bytes"},
    {1024, "1.00 KB"},
    {1152, "1.13 KB"},  // 1.125: half away from zero
    {1536, "1.50 KB"},
    {1048576, "1.00 MB"},
    {1073741824, "1.00 GB"},
    {1099511627776, "1.00 TB"},
    {77777, "75.95 KB"},
    {999999, "976.56 KB"},
    {1048575, "1024.00 KB"},  // still below 1 MB: the unit follows the byte count, not the rounding
    {1234567, "1.18 MB"},
    {123456789, "117.74 MB"},
    {5000000000, "4.66 GB"},
    {1000000000000000, "909.49 TB"},
    {9007199254740992, "8192.00 TB"},
};

TEST(BillboardSizeString, WritesEachCountInItsUnit)
{
    for (const SizeCase& c : kCases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(Debugger::Billboard::GetSizeString(c.size), c.text);
    }
}

}  // namespace
