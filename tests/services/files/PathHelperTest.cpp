/*
 * Checks the text rules for cutting paths into names and folders. One table of paths drives two
 * tests, which compare the path without its suffix and the bare file name. The remaining tests
 * cover absent input, which passes through as absent, and the folder form, which is made absolute
 * and refuses text it cannot use.
 */
#include "services/files/PathHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quillborne::Framework::Testing {
namespace {

// One path with both expected results: withoutSuffix keeps the folders in front, name drops them.
struct NameCase {
    std::string path;
    std::string withoutSuffix;
    std::string name;
};

// Only the last dot of the file name starts a suffix, and not when it is the first character:
// "archive.tar.gz" loses ".gz", ".gitkeep" loses nothing, and the dot in the folder "UI.v2" does
// not count. A slash at the very start stays in the name, so "/Main.asset" gives "/Main".
const NameCase kNames[] = {
    {"Assets/UI/Main.asset", "Assets/UI/Main", "Main"},
    {"Main.asset", "Main", "Main"},
    {"Main", "Main", "Main"},
    {"archive.tar.gz", "archive.tar", "archive.tar"},
    {".gitkeep", ".gitkeep", ".gitkeep"},
    {"Assets/UI/.gitkeep", "Assets/UI/.gitkeep", ".gitkeep"},
    {"Assets/UI.v2/Main", "Assets/UI.v2/Main", "Main"},
    {"Assets/UI.v2/Main.prefab", "Assets/UI.v2/Main", "Main"},
    {"/Main.asset", "/Main", "/Main"},
    {"", "", ""},
};

TEST(PathHelperTest, TheSuffixIsCutOnlyFromTheFileName)
{
    for (const NameCase& c : kNames) EXPECT_EQ(PathHelper::FileNameWithoutSuffix(c.path), c.withoutSuffix) << c.path;
}

TEST(PathHelperTest, AnAssetPathGivesTheBareFileName)
{
    for (const NameCase& c : kNames) EXPECT_EQ(PathHelper::FullAssetPath2Name(c.path), c.name) << c.path;
}

TEST(PathHelperTest, NoneGivesNone)
{
    EXPECT_EQ(PathHelper::FileNameWithoutSuffix(std::nullopt), std::nullopt);
    EXPECT_EQ(PathHelper::FullAssetPath2Name(std::nullopt), std::nullopt);
}

TEST(PathHelperTest, TheFolderPathIsAbsoluteNormalisedAndEndsWithOneSeparator)
{
    EXPECT_EQ(PathHelper::GetFolderPath("/a/b/c.txt"), "/a/b/");
    EXPECT_EQ(PathHelper::GetFolderPath("/a/b/../c/./d.txt"), "/a/c/");
    EXPECT_EQ(PathHelper::GetFolderPath("/top.txt"), "/");
    // A relative path is resolved against the working directory, so the expected text has to be
    // built at run time.
    EXPECT_EQ(PathHelper::GetFolderPath("sub/f.txt"), (std::filesystem::current_path() / "sub").string() + "/");
}

TEST(PathHelperTest, AnEmptyFolderPathRequestThrows)
{
    EXPECT_THROW(PathHelper::GetFolderPath(""), QuillborneFrameworkException);
    // The explicit length of 3 keeps the zero character inside the text; without it the string
    // would end after "a".
    EXPECT_THROW(PathHelper::GetFolderPath(std::string("a\0b", 3)), QuillborneFrameworkException);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
