/*
 * Checks that text files are read into UTF-8 whatever Unicode encoding their byte order mark
 * announces, and that writing replaces a file as a whole or leaves it as it was. Reading does not
 * fail: missing files give an empty text and broken bytes give replacement characters. Writing
 * reports failure by returning false and logging one error. The tests compare raw bytes and folder
 * listings, so that a stray mark or a leftover temporary file is noticed.
 */
#include "services/files/FileUtils.h"

#include "tests/services/files/FilesFixture.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public FilesTest {
protected:
    std::string At(const std::string& relative) const { return (dataRoot() / relative).string(); }

    std::vector<std::string> Entries(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- Reading ----

TEST_F(FileUtilsTest, AMissingFileReadsAsTheEmptyText)
{
    EXPECT_EQ(FileUtils::LoadTextFileByPath(At("missing.txt")), "");
    fs::create_directories(At("folder"));
    // A folder reads like a missing file, and both like an empty one, so the result alone does not
    // tell them apart.
    EXPECT_EQ(FileUtils::LoadTextFileByPath(At("folder")), "");
}

TEST_F(FileUtilsTest, TheByteOrderMarkSelectsTheEncodingAndIsDropped)
{
    // "aé😀": one, two and four UTF-8 bytes; U+1F600 needs a surrogate pair in UTF-16.
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one has
    // to be tested first. Lengths are given because of the zero bytes, and the literals are split
    // so that a following "a" is not read as part of a hex escape.
    const Case cases[] = {
        {"none", text},
        {"UTF-8", "\xEF\xBB\xBF" + text},
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\xE9\0\x3D\xD8\x00\xDE", 10)},
        {"UTF-16 BE", std::string("\xFE\xFF" "\0a\0\xE9\xD8\x3D\xDE\x00", 10)},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0" "a\0\0\0" "\xE9\0\0\0" "\x00\xF6\x01\x00", 16)},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF" "\0\0\0a" "\0\0\0\xE9" "\x00\x01\xF6\x00", 16)},
    };
    for (const Case& c : cases) {
        WriteFile(At("text.txt"), c.bytes);
        EXPECT_EQ(FileUtils::LoadTextFileByPath(At("text.txt")), text) << c.name;
    }
}

TEST_F(FileUtilsTest, BrokenSequencesBecomeReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // E2 82 is a valid beginning cut short and gives one replacement. C0 starts no valid sequence
    // and A0 may not follow ED, so those bytes are replaced one by one. The last value is
    // 0x110000, just past the highest code point.
    const Case cases[] = {
        {"stray continuation", "a\x80z", "a" + replacement + "z"},
        {"truncated sequence", "a\xE2\x82z", "a" + replacement + "z"},
        {"overlong", "\xC0\xAF", replacement + replacement},
        {"encoded surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"lone UTF-16 surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), replacement + "a"},
        {"odd UTF-16 length", std::string("\xFE\xFF\0a\0", 5), "a" + replacement},
        {"UTF-32 past U+10FFFF", std::string("\0\0\xFE\xFF\0\x11\0\0", 8), replacement},
    };
    for (const Case& c : cases) {
        WriteFile(At("text.txt"), c.bytes);
        EXPECT_EQ(FileUtils::LoadTextFileByPath(At("text.txt")), c.text) << c.name;
    }
}

// ---- Writing ----

TEST_F(FileUtilsTest, ATextIsWrittenAsUtf8WithoutAByteOrderMarkInANewFolder)
{
    const std::string path = At("styles/deep/style.txt");
    // The folders styles and deep do not exist yet, so the call has to create both.
    EXPECT_TRUE(FileUtils::CreateTextFile(path, "caf\xC3\xA9"));
    EXPECT_EQ(ReadText(path), "caf\xC3\xA9");
    EXPECT_EQ(FileUtils::LoadTextFileByPath(path), "caf\xC3\xA9");
}

TEST_F(FileUtilsTest, RewritingReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    const std::string path = At("out/style.txt");
    ASSERT_TRUE(FileUtils::CreateTextFile(path, "a much longer first version"));
    // The new text is shorter, so a write over the old content without truncation would leave its
    // tail behind.
    ASSERT_TRUE(FileUtils::CreateTextFile(path, "short"));
    EXPECT_EQ(ReadText(path), "short");
    EXPECT_TRUE(FileUtils::CreateTextFile(path, ""));
    EXPECT_EQ(ReadText(path), "");
    EXPECT_EQ(Entries(dataRoot() / "out"), (std::vector<std::string>{"style.txt"}));
}

TEST_F(FileUtilsTest, ARewrittenFileKeepsItsPermissions)
{
    const std::string path = At("private.txt");
    ASSERT_TRUE(FileUtils::CreateTextFile(path, "one"));
    // Set between the two writes, because a file put in place of the old one would otherwise carry
    // default permissions.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(FileUtils::CreateTextFile(path, "two"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileUtilsTest, AFailedWriteLeavesThePreviousFileIntactAndIsReported)
{
    const std::string path = At("out/style.txt");
    ASSERT_TRUE(FileUtils::CreateTextFile(path, "the previous version"));
    ClearLog();

    // A file-size limit makes the write fail part way, as a full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    // Only the soft limit is lowered, so it can be raised again without special rights. 4096 bytes
    // are far fewer than the 65536 written below. SIGXFSZ is ignored because its default action
    // would end the process instead of letting the write fail.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = FileUtils::CreateTextFile(path, std::string(64 * 1024, 'x'));
    // Limit and handler are restored before the checks, so that nothing after the write itself
    // runs under them.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(path), "the previous version");
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Entries(dataRoot() / "out"), (std::vector<std::string>{"style.txt"}))
        << "the temporary file is removed";
}

TEST_F(FileUtilsTest, PathsThatCannotNameAFileAreRefused)
{
    WriteFile(At("plain"), "a file, not a folder");
    fs::create_directories(At("folder"));
    // An empty path, a hidden zero byte, an existing folder with and without a trailing separator,
    // and a path that would need the file "plain" to be a folder.
    const std::string cases[] = {"", std::string("a\0b", 3), At("folder"), At("folder/"), At("plain/child.txt")};
    for (const std::string& path : cases) {
        ClearLog();
        EXPECT_FALSE(FileUtils::CreateTextFile(path, "text")) << path;
        EXPECT_EQ(Errors().size(), 1u) << path;
    }
    // Creating missing parent folders must not remove or replace a file that stands in the way.
    EXPECT_EQ(ReadText(At("plain")), "a file, not a folder");
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
