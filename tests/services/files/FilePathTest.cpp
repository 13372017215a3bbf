/*
 * Checks the folder texts that FilePath builds from the engine's data paths, the choice between an
 * updated and a shipped resource, and the helpers for parent folders and recursive searches.
 * Application folders are created when first requested and their texts are then kept, so tests
 * that need a fresh start call Reset. Tests that use these folders run on a fixture or build their
 * own World, because without one the base path is unknown. Paths that would leave their base
 * folder give an empty text and one logged error, while a missing world or a folder that cannot be
 * listed throws.
 */
#include "services/files/FilePath.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Application.h"
#include "tests/services/files/FilesFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;

class FilePathTest : public FilesTest {
protected:
    std::string Persistent() const { return FilePath::PersistentDataPath(); }
};

// ---- Folders ----

TEST_F(FilePathTest, PlatformFoldersEndWithASeparator)
{
    EXPECT_EQ(FilePath::PersistentDataPath(), Engine::Application::persistentDataPath() + "/");
    EXPECT_EQ(FilePath::StreamingAssetsPath(), Engine::Application::streamingAssetsPath() + "/");
}

TEST_F(FilePathTest, EachApplicationFolderIsNamedAndMadeAtItsFirstRequest)
{
    // suffix is the end of the returned text and folder the name on disk. They differ because the
    // update folder is returned without a trailing separator and the others with one.
    struct Case {
        const std::string& (*getter)();
        std::string suffix;
        std::string folder;
    };
    const Case cases[] = {
        {&FilePath::PersistentDataPath4Res, "Bundles", "Bundles"},
        {&FilePath::PersistentDataPath4Photo, "Photos/", "Photos"},
        {&FilePath::PersistentDataPath4Log, "Log/", "Log"},
        {&FilePath::PersistentDownloadCachePath, "Download/", "Download"},
        {&FilePath::PersistentDataPath4Recorder, "Cache/", "Cache"},
    };
    // The fixture's file manager has asked for the update folder already.
    FilePath::Reset();
    // Reset forgets the kept text and this removes the folder. Without the reset the getter would
    // return its stored text and not create the folder again.
    fs::remove_all(Persistent() + "Bundles");
    for (const Case& c : cases) {
        // The folder must be absent beforehand, or the check after the call would not show that
        // the getter made it.
        ASSERT_FALSE(fs::exists(Persistent() + c.folder)) << c.folder;
        EXPECT_EQ(c.getter(), Persistent() + c.suffix);
        EXPECT_TRUE(fs::is_directory(Persistent() + c.folder)) << c.folder;
    }
    EXPECT_EQ(FilePath::PersistentDataPath4Photo().find('\\'), std::string::npos);
}

TEST_F(FilePathTest, AFolderTextIsKeptAfterItsFirstRequest)
{
    const std::string log = FilePath::PersistentDataPath4Log();
    // Deleting the folder does not clear the kept text, so the second request returns the same
    // path without creating anything. Code that removes such a folder has to restore it itself or
    // call Reset.
    fs::remove_all(log);
    EXPECT_EQ(FilePath::PersistentDataPath4Log(), log);
    EXPECT_FALSE(fs::exists(log)) << "made once, at the first request only";
}

TEST(FilePathWithoutWorld, FoldersAreUnknownUntilAWorldExistsAndNoneIsMadeAtTheRoot)
{
    // Drops texts kept by earlier tests, which would otherwise answer although no world exists.
    FilePath::Reset();
    // The bare path may be empty, but the calls below would create a folder from it, so they throw
    // instead of building on an unknown base.
    EXPECT_EQ(FilePath::PersistentDataPath(), "");
    EXPECT_THROW(FilePath::PersistentDataPath4Log(), QuillborneFrameworkException);
    EXPECT_THROW(FilePath::GetPersistentPath("Sub"), QuillborneFrameworkException);

    const Quillborne::Testing::TemporaryFolder root("quill-filepath");
    Engine::WorldOptions options;
    options.dataRoot = root.path();
    {
        Engine::World world(options);
        // No Reset comes in between: the empty answer given before the world existed was not kept.
        EXPECT_EQ(FilePath::PersistentDataPath(), Engine::Application::persistentDataPath() + "/");
        EXPECT_TRUE(fs::is_directory(FilePath::PersistentDataPath4Log()));
    }
    // The kept texts point into the temporary folder of this test and must not reach the next one.
    FilePath::Reset();
}

TEST_F(FilePathTest, APersistentSubFolderIsMadeButNotKept)
{
    const std::string folder = FilePath::GetPersistentPath("Saves/Slot1");
    EXPECT_EQ(folder, Persistent() + "Saves/Slot1");
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove_all(folder);
    // Unlike the named application folders, this path is worked out at each call, so a deleted
    // folder comes back.
    EXPECT_EQ(FilePath::GetPersistentPath("Saves/Slot1"), folder);
    EXPECT_TRUE(fs::is_directory(folder)) << "not stored: made again";
}

// Covers climbing, rooted, backslash, drive and scheme-like forms, and a hidden zero byte.
// "a/../../outside" goes into a, back to the base, and then one level above it, so checking only
// the start of a path would miss it.
const std::string kBadPaths[] = {
    "../outside", "a/../../outside", "/etc", "\\server\\share", "..\\outside", "C:outside", "C:/outside",
    "file:outside", std::string("a\0b", 3),
};

// Sorted because directory iteration has no fixed order, and two snapshots of the same tree must
// compare equal.
std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) entries.push_back(entry.path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST_F(FilePathTest, ABadSubFolderIsLoggedOnceAndMadeNowhere)
{
    // Taken over the whole data root and not just the persistent folder, so that a folder created
    // beside it by a climbing path is noticed too.
    const std::vector<std::string> before = Tree(dataRoot());
    for (const std::string& bad : kBadPaths) {
        ClearLog();
        EXPECT_EQ(FilePath::GetPersistentPath(bad), "") << bad;
        EXPECT_EQ(Errors().size(), 1u) << bad;
    }
    EXPECT_EQ(Tree(dataRoot()), before);
}

// ---- Update or shipped copy ----

TEST_F(FilePathTest, AResourceInTheUpdateFolderWinsOverTheShippedOne)
{
    WriteFile(Bundles() / "ui/main.ab", "new");
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("/ui/main.ab"), FilePath::PersistentDataPath4Res() + "/ui/main.ab");
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("ui/main.ab"), FilePath::PersistentDataPath4Res() + "/ui/main.ab")
        << "without the leading separator it still names a file inside the update folder";
}

TEST_F(FilePathTest, AResourceMissingFromTheUpdateFolderIsTakenFromStreamingAssets)
{
    // The update folder's text has no trailing separator, so plain joining would turn "main.ab"
    // into "Bundlesmain.ab" and find this file by mistake.
    WriteFile(Persistent() + "Bundlesmain.ab", "a sibling of the update folder, not inside it");
    // The test puts no main.ab into streaming assets, yet its path is returned: a result from
    // there does not prove that the file exists.
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("main.ab"), FilePath::StreamingAssetsPath() + "main.ab");
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("/main.ab"), FilePath::StreamingAssetsPath() + "main.ab");
}

TEST_F(FilePathTest, ABadResourcePathGivesNothing)
{
    WriteFile(dataRoot() / "secret.ab", "secret");
    // One leading "/" is the callers' usual form, so a rooted path starts with two.
    std::vector<std::string> bad(std::begin(kBadPaths), std::end(kBadPaths));
    // A single leading "/" is dropped, which would make "/etc" the harmless relative name "etc";
    // with two, one is left and the path is still rooted.
    std::replace(bad.begin(), bad.end(), std::string("/etc"), std::string("//etc"));
    for (const std::string& path : bad) {
        ClearLog();
        EXPECT_EQ(FilePath::GetResPathInPersistentOrStream(path), "") << path;
        EXPECT_EQ(Errors().size(), 1u) << path;
    }
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("/../../secret.ab"), "");
}

TEST_F(FilePathTest, AnUpdateFileLinkedOutsideItsFolderIsRefused)
{
    WriteFile(dataRoot() / "secret.ab", "secret");
    fs::create_symlink(dataRoot() / "secret.ab", Bundles() / "main.ab");
    // The result is empty and not the streaming assets path, so a bad link is not mistaken for a
    // missing update.
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("/main.ab"), "");
    EXPECT_EQ(Errors().size(), 1u);
}

// ---- Parent folders ----

TEST(FilePathParentDir, CutsAtTheLastSeparatorOncePerLevel)
{
    struct Case {
        std::string dir;
        int floor;
        std::string parent;
    };
    // floor is the number of cuts: "a/b/c" with 2 loses "/c", then "/b". A trailing separator uses
    // up a cut of its own, so "a/b/" only becomes "a/b", and "/a" leaves an empty text.
    const Case cases[] = {
        {"a/b/c", 2, "a"}, {"a/b/c", 1, "a/b"}, {"a/b/c", 0, "a/b/c"}, {"a/b/", 1, "a/b"}, {"/a", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FilePath::GetParentDir(c.dir, c.floor), c.parent) << c.dir << " " << c.floor;
}

TEST(FilePathParentDir, MoreLevelsThanSeparatorsOrANegativeCountThrow)
{
    // "a/b" has a single separator, so the second cut finds none; the call throws instead of
    // returning a shortened result.
    EXPECT_THROW(FilePath::GetParentDir("a/b", 2), QuillborneFrameworkException);
    EXPECT_THROW(FilePath::GetParentDir("a", 1), QuillborneFrameworkException);
    EXPECT_THROW(FilePath::GetParentDir("a/b", -1), QuillborneFrameworkException);
}

// ---- Searching folders ----

class FilePathSearchTest : public FilesTest {
protected:
    void SetUp() override
    {
        // Must run first, since the tree is built under the data root that the base fixture
        // provides.
        FilesTest::SetUp();
        m_root = dataRoot() / "tree";
        WriteFile(m_root / "x.txt", "");
        WriteFile(m_root / "b/x.txt", "");
        WriteFile(m_root / "b/deep/x.txt", "");
        // Near misses for the file search: another case, a longer name, and below them a folder x
        // holding a file of a different name.
        WriteFile(m_root / "a/X.txt", "other case");
        WriteFile(m_root / "a/x.txt.bak", "other name");
        WriteFile(m_root / "a/x/inner.txt", "");
        WriteFile(m_root / "c/x/x/leaf.txt", "");
    }
    std::string Root() const { return m_root.string(); }
    std::string At(const std::string& relative) const { return (m_root / relative).string(); }

    fs::path m_root;
};

TEST_F(FilePathSearchTest, EveryFileOfTheExactNameIsFoundInAllSubFolders)
{
    // The entry already in the list must survive, as results are appended. A folder's own file
    // comes before those of its subfolders.
    std::vector<std::string> found{"kept"};
    FilePath::GetFileInFolder(Root(), "x.txt", &found);
    EXPECT_EQ(found, (std::vector<std::string>{"kept", At("x.txt"), At("b/x.txt"), At("b/deep/x.txt")}));
}

TEST_F(FilePathSearchTest, EveryFolderOfTheExactNameIsFoundIncludingNestedOnes)
{
    std::vector<std::string> found;
    FilePath::GetFolderInFolder(Root(), "x", &found);
    // c/x/x is listed too, so a folder that matches is itself searched further.
    EXPECT_EQ(found, (std::vector<std::string>{At("a/x"), At("c/x"), At("c/x/x")}));
}

TEST_F(FilePathSearchTest, WithoutAResultListNothingHappens)
{
    // The folder is missing as well, which would throw if a list were given; the null list is
    // therefore noticed before the folder is opened.
    EXPECT_NO_THROW(FilePath::GetFileInFolder(Root() + "/missing", "x.txt", nullptr));
    EXPECT_NO_THROW(FilePath::GetFolderInFolder(Root() + "/missing", "x", nullptr));
}

TEST_F(FilePathSearchTest, AMissingFolderThrows)
{
    std::vector<std::string> found;
    EXPECT_THROW(FilePath::GetFileInFolder(Root() + "/missing", "x.txt", &found), QuillborneFrameworkException);
    EXPECT_THROW(FilePath::GetFolderInFolder(Root() + "/missing", "x", &found), QuillborneFrameworkException);
    // Repeats the call to look at the exception itself: its message tells what failed, and the
    // inner exception keeps the underlying cause.
    try {
        FilePath::GetFileInFolder(Root() + "/missing", "x.txt", &found);
    } catch (const QuillborneFrameworkException& e) {
        EXPECT_NE(std::string(e.what()).find("cannot list the folder"), std::string::npos) << e.what();
        EXPECT_TRUE(e.InnerException() != nullptr);
    }
}

TEST_F(FilePathSearchTest, ALinkBackUpTheTreeIsNotFollowed)
{
    // Following this link would lead back to the root and find x.txt again as b/loop/x.txt, and so
    // on without end. The counts stay at the three files and three folders of the real tree.
    fs::create_directory_symlink(m_root, m_root / "b/loop");
    std::vector<std::string> files, folders;
    FilePath::GetFileInFolder(Root(), "x.txt", &files);
    FilePath::GetFolderInFolder(Root(), "x", &folders);
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(folders.size(), 3u);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
