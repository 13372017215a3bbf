// The size and speed texts shown to the user.
#include "assets/download/Downloader.h"

#include <gtest/gtest.h>

using Quillborne::Framework::Assets::Downloader;

namespace {

// Pins the formatting of sizes and speeds: steps of 1024, two decimals, and MB as the largest
// unit.
TEST(DownloaderDisplay, SizesUseTwoDecimalsOfTheLargestUnitTheyReach)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, still below the MB step, and
    // prints as 1024.00KB. Above MB there is no further step, so 5 GiB reads 5120.00MB, and a
    // negative size stays in bytes.
    for (const Case& c : {Case{1536, "1.50KB"}, Case{512, "512.00B"}, Case{3 * 1048576, "3.00MB"}, Case{0, "0.00B"},
                          Case{1023, "1023.00B"}, Case{1024, "1.00KB"}, Case{1048575, "1024.00KB"},
                          Case{1048576, "1.00MB"}, Case{5LL * 1073741824, "5120.00MB"}, Case{-5, "-5.00B"}})
        EXPECT_EQ(Downloader::GetDisplaySize(c.bytes), c.text) << c.bytes;
}

TEST(DownloaderDisplay, SpeedsUseTheSameStepsPerSecond)
{
    struct Case {
        float speed;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "0.00B/s"}, Case{100.5f, "100.50B/s"}, Case{1536.0f, "1.50KB/s"},
                          Case{2.5f * 1048576, "2.50MB/s"}})
        EXPECT_EQ(Downloader::GetDisplaySpeed(c.speed), c.text) << c.speed;
}

}  // namespace
