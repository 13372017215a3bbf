/*
 * Checks two ways of keeping a path inside a folder. The first judges the text alone and refuses
 * absolute paths, drive or scheme prefixes, parent segments and embedded null bytes. The second
 * resolves a path against real folders and symbolic links, so the fixture builds a small tree for
 * it. Printable makes refused paths readable in messages.
 */
#include "platform/engine/PathCheck.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using Engine::PathCheck;

TEST(PathCheckTest, RelativePathsWithoutEscapesAreSafe)
{
    // Dots count only as a whole segment, so "..a" passes, and a colon is accepted after the first
    // slash.
    for (const char* path : {"a", "a/b.txt", "a/./b", "./a", "..a", "a..b/c", "a/b:c", "a/", "assets/ui/Main.json"})
        EXPECT_TRUE(PathCheck::IsSafeRelative(path)) << path;
}

TEST(PathCheckTest, PathsThatLeaveOrReplaceTheirBaseAreRefused)
{
    // "a/.." is refused although it merely returns to the base. The explicit length 7 keeps the
    // bytes after the embedded null, which a plain literal would cut off.
    const std::string refused[] = {
        "", "..", "../a", "a/..", "a/../../b", "a\\..\\b", "..\\a", "/a", "\\a", "\\\\server\\share", "C:a", "C:/a",
        "c:\\a", "file:a", "http://host/a", std::string("a\0/../b", 7), std::string("\0", 1),
    };
    for (const std::string& path : refused) EXPECT_FALSE(PathCheck::IsSafeRelative(path)) << PathCheck::Printable(path);
}

TEST(PathCheckTest, PrintableShowsControlCharactersAsEscapes)
{
    EXPECT_EQ(PathCheck::Printable(std::string("a\0b\n", 4)), "a\\x00b\\x0A");
    // Bytes of UTF-8 text pass through unescaped.
    EXPECT_EQ(PathCheck::Printable("caf\xC3\xA9/x"), "caf\xC3\xA9/x");
}

class PathCheckFolders : public EngineTest {};

TEST_F(PathCheckFolders, APathStaysUnderItsBaseOnlyWhenItResolvesInsideIt)
{
    const fs::path base = dataRoot() / "base";
    fs::create_directories(base / "inner");
    fs::create_directories(dataRoot() / "base2");
    std::ofstream(dataRoot() / "secret.txt") << "secret";
    fs::create_symlink(dataRoot() / "secret.txt", base / "link.txt");
    // This link leads to the parent of base, so "up/secret.txt" looks inside but resolves outside.
    fs::create_directory_symlink(dataRoot(), base / "up");
    fs::create_symlink(base / "inner", base / "alias");

    EXPECT_TRUE(PathCheck::StaysUnder(base, base / "inner/file.txt"));
    // Neither a trailing slash on the base nor a target that does not exist yet changes the
    // answer.
    EXPECT_TRUE(PathCheck::StaysUnder(base.string() + "/", base / "missing/file.txt"));
    EXPECT_TRUE(PathCheck::StaysUnder(base, base));
    EXPECT_TRUE(PathCheck::StaysUnder(base, base / "alias/file.txt"));
    EXPECT_FALSE(PathCheck::StaysUnder(base, base / "../secret.txt"));
    EXPECT_FALSE(PathCheck::StaysUnder(base, dataRoot() / "base2/file.txt")) << "a name prefix is no folder prefix";
    EXPECT_FALSE(PathCheck::StaysUnder(base, base / "link.txt"));
    EXPECT_FALSE(PathCheck::StaysUnder(base, base / "up/secret.txt"));
}

}  // namespace
