/*
 * Loads the settings file from its default path and checks the lengths of its named values, then
 * checks that two failed loads leave an earlier value readable. Both tests read through
 * Instance(), which shows whatever Load or SetForTesting last put in force.
 */
#include "services/config/BuildSettings.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quillborne::Framework;

TEST(BuildSettingsTest, TheBuildsFileHoldsEverySecretInItsForm)
{
    // Ends the test when loading fails, since the length checks below would then say nothing about
    // the file.
    ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
    const BuildSettings& settings = BuildSettings::Instance();
    EXPECT_EQ(settings.Get("SaveFileKey").size(), 16u);
    EXPECT_EQ(settings.Get("SaveFileIV").size(), 15u);
    EXPECT_EQ(settings.Get("TableKey").size(), 17u);
    EXPECT_EQ(settings.Get("TableIV"), settings.Get("SaveFileKey")) << "the table IV is the save file's key text";
    EXPECT_EQ(settings.Get("EncryptDefaultKey").size(), 16u);
    EXPECT_EQ(settings.Get("EncryptDefaultIV").size(), 10u);
    EXPECT_EQ(settings.Get("DesFieldKey").size(), 8u);
    EXPECT_EQ(settings.Get("AppKey").size(), 8u);
    EXPECT_EQ(settings.Get("AppSecret").size(), 32u);
    // Find tells an absent key from an empty value; Get gives empty text for it.
    EXPECT_FALSE(settings.Find("NoSuchKey").has_value());
    EXPECT_EQ(settings.Get("NoSuchKey"), "");
}

TEST(BuildSettingsTest, AnUnreadableFileKeepsTheSettingsInForce)
{
    Quillborne::Testing::LogRecorder log;
    BuildSettings::SetForTesting({{"AppKey", "12345678"}});
    const Quillborne::Testing::TemporaryFolder folder;
    const auto broken = folder / "broken-settings.json";
    // The unnamed stream closes at the end of this statement, so the unclosed array is on disk
    // before Load reads it.
    std::ofstream(broken) << "[1, 2";
    EXPECT_FALSE(BuildSettings::Load(broken));
    EXPECT_FALSE(BuildSettings::Load(broken.string() + ".missing"));
    EXPECT_EQ(BuildSettings::Instance().Get("AppKey"), "12345678");
    // One error for each failed load, the malformed file and the missing one.
    EXPECT_EQ(log.Errors().size(), 2u);
    for (const auto& line : log.Errors()) EXPECT_EQ(line.find("12345678"), std::string::npos) << "values are never logged";
}
