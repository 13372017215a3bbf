// The device's own texts: from the host unless a test sets them.
#include "platform/device/SystemInfo.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <optional>

namespace {

using Engine::SystemInfo;

class SystemInfoTest : public ::testing::Test {
protected:
    // The texts set for testing are static and outlive a test, so they are cleared here, where
    // gtest comes even after a failed ASSERT; a leftover "phone" would otherwise reach the next
    // test.
    void TearDown() override
    {
        SystemInfo::SetOperatingSystemForTesting(std::nullopt);
        SystemInfo::SetDeviceModelForTesting(std::nullopt);
        SystemInfo::SetDeviceNameForTesting(std::nullopt);
    }
};

TEST_F(SystemInfoTest, HostTextsComeFromTheKernel)
{
    utsname names{};
    // An ASSERT, since the comparisons below mean nothing if uname left the fields empty.
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(SystemInfo::deviceName(), names.nodename);
    EXPECT_EQ(SystemInfo::deviceType(), "Desktop");
    EXPECT_EQ(SystemInfo::operatingSystemDescription(),
              std::string(names.sysname) + " " + names.release + " " + names.machine);
}

TEST_F(SystemInfoTest, TestTextsReplaceTheHostsUntilCleared)
{
    SystemInfo::SetDeviceNameForTesting("phone");
    SystemInfo::SetOperatingSystemForTesting("Android OS 13");
    SystemInfo::SetDeviceModelForTesting("Pixel 7");
    EXPECT_EQ(SystemInfo::deviceName(), "phone");
    // System and model are joined by one space: "Android OS 13" and "Pixel 7".
    EXPECT_EQ(SystemInfo::operatingSystemDescription(), "Android OS 13 Pixel 7");

    // Clears the name alone; TearDown clears the other two.
    SystemInfo::SetDeviceNameForTesting(std::nullopt);
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    EXPECT_EQ(SystemInfo::deviceName(), names.nodename);
}

}  // namespace
