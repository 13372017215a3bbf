/*
 * Checks how the file manager turns a relative path into a file or its bytes. Loose files in the
 * search folders come first, beginning with the update folder; after them come the shipped copies,
 * which path lookups take from streaming assets and reads take from the entries under assets/ in
 * the zip package. The package is opened when the manager is created, so tests that write the
 * package file by hand or move its path call ResetManager before they use it. The last group
 * checks that paths and links leading out of these folders are refused with one logged error.
 */
#include "services/files/FileManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Application.h"
#include "services/files/FilePath.h"
#include "tests/services/files/FilesFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;

class FileManagerTest : public FilesTest {
protected:
    // Fetches the instance anew at each call, so that no test holds a reference across
    // ResetManager.
    FileManager& Files() { return FileManager::Instance(); }

    // Gives a missing result its own text, which keeps it apart from a file that exists but is
    // empty.
    std::string Read(std::optional<FileManager::Bytes> bytes) { return bytes ? Text(*bytes) : "<none>"; }
    // Stream buffer iterators copy each byte, whitespace included, which formatted reading with >>
    // would skip.
    static std::string Drain(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }
};

// ---- Creation ----

TEST_F(FileManagerTest, CreationSearchesTheUpdateFolderAndOpensThePackage)
{
    MakePackage({{"assets/a.txt", "A"}});
    EXPECT_EQ(Files().SearchDirList(), (std::vector<std::string>{FilePath::PersistentDataPath4Res()}));
    EXPECT_TRUE(Files().HasPackage());
}

TEST_F(FileManagerTest, WithoutAPackageFileNothingIsOpenedAndPackageReadsSayCantOpenApk)
{
    EXPECT_FALSE(Files().HasPackage());
    EXPECT_TRUE(Errors().empty()) << "a missing package is no fault at creation";
    // The missing package is reported only here, when a read needs it, and the read returns no
    // value instead of throwing.
    EXPECT_EQ(Files().ReadDataInAndriodApk("a.txt"), std::nullopt);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"can't open apk"}));
}

TEST_F(FileManagerTest, APackageThatIsNoZipArchiveIsReportedAndLeftClosed)
{
    WriteFile(Package(), "not a zip archive at all");
    // The package was written by hand, so the manager has to be created again to try to open it.
    ResetManager();
    EXPECT_FALSE(Files().HasPackage());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("cannot be opened as a zip archive"), std::string::npos);
}

TEST_F(FileManagerTest, ThePackagePathCanBeSetByTheHost)
{
    const fs::path elsewhere = dataRoot() / "install/game.apk";
    fs::create_directories(elsewhere.parent_path());
    WriteZip(elsewhere, {{"assets/a.txt", "A"}}, false);
    // The path must be set before the reset, because the new manager opens whatever package the
    // path names at that moment.
    Engine::Application::SetPackagePath(elsewhere);
    ResetManager();
    EXPECT_EQ(Read(Files().ReadSync("a.txt")), "A");
}

// ---- Finding ----

TEST_F(FileManagerTest, SearchFoldersAreTriedInOrder)
{
    const fs::path first = dataRoot() / "first", second = dataRoot() / "second";
    // shared.txt lies in both folders and only.txt in the second alone, so one lookup shows the
    // order and the other shows that the search goes on after a miss.
    WriteFile(second / "shared.txt", "2");
    WriteFile(second / "only.txt", "2");
    WriteFile(first / "shared.txt", "1");
    Files().AddSearchPath(first.string());
    Files().AddSearchPath(second.string());

    EXPECT_EQ(Files().FindFilePathInExteral("shared.txt"), first.string() + "/shared.txt");
    EXPECT_EQ(Files().FindFilePathInExteral("only.txt"), second.string() + "/only.txt");
    // A miss among loose files is an empty text and no logged error, so a caller can go on to look
    // elsewhere.
    EXPECT_EQ(Files().FindFilePathInExteral("none.txt"), "");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FileManagerTest, AFolderIsNotFoundAsAFile)
{
    fs::create_directories(Bundles() / "dir");
    fs::create_directories(Streaming() / "dir");
    // The two lookups say "not found" differently: this one by an empty text, FindFilePath by an
    // empty optional.
    EXPECT_EQ(Files().FindFilePathInExteral("dir"), "");
    EXPECT_EQ(Files().FindFilePath("dir"), std::nullopt);
}

TEST_F(FileManagerTest, FindFilePathPrefersTheUpdateFolderToStreamingAssets)
{
    WriteFile(Streaming() / "both.txt", "shipped");
    WriteFile(Streaming() / "shipped.txt", "shipped");
    WriteFile(Bundles() / "both.txt", "update");

    // The update folder's text has no trailing separator, so one is put in between; the streaming
    // assets path already ends with one.
    EXPECT_EQ(Files().FindFilePath("both.txt"), FilePath::PersistentDataPath4Res() + "/both.txt");
    EXPECT_EQ(Files().FindFilePath("shipped.txt"), FilePath::StreamingAssetsPath() + "shipped.txt");
    // This lookup passes over the update folder, so it names the shipped copy even though an
    // updated one exists.
    EXPECT_EQ(Files().FindFilePathInternal("both.txt"), FilePath::StreamingAssetsPath() + "both.txt");
    EXPECT_EQ(Files().FindFilePath("none.txt"), std::nullopt);
    EXPECT_EQ(Files().FindFilePathInternal("none.txt"), std::nullopt);
}

TEST_F(FileManagerTest, AnEmptySearchFolderIsRefusedRatherThanSearchingTheRoot)
{
    // Joined with a separator, an empty folder would turn "a.txt" into "/a.txt", a path from the
    // file system's root. The list therefore keeps only the update folder.
    Files().AddSearchPath("");
    EXPECT_EQ(Files().SearchDirList().size(), 1u);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(FileManagerTest, ThePackageIsSearchedIgnoringCaseButReadWithExactCase)
{
    MakePackage({{"assets/UI/Main.json", "{}"}, {"assets/folder/", ""}, {"other/root.txt", "x"}});
    // FileExists matches the entry assets/UI/Main.json in any case, while FindResInAppInternal
    // wants the stored spelling. A name that FileExists accepts may thus still be missed by an
    // exact lookup.
    EXPECT_TRUE(Files().FileExists("ui/main.json"));
    EXPECT_TRUE(Files().FindResInAppInternal("UI/Main.json"));
    EXPECT_FALSE(Files().FindResInAppInternal("ui/main.json"));
    EXPECT_FALSE(Files().FileExists("folder/")) << "a folder entry is no file";
    EXPECT_FALSE(Files().FileExists("root.txt")) << "only entries under assets/ count";
    EXPECT_TRUE(Errors().empty());
}

// ---- Reading ----

TEST_F(FileManagerTest, ReadSyncReturnsTheUpdateCopyOfAFileThatIsAlsoInThePackage)
{
    MakePackage({{"assets/config/table.json", "from the package"}});
    WriteFile(Bundles() / "config/table.json", "from the update");
    EXPECT_EQ(Read(Files().ReadSync("config/table.json")), "from the update");
    EXPECT_EQ(Read(Files().ReadSyncInternal("config/table.json")), "from the package");
}

TEST_F(FileManagerTest, ReadSyncFallsBackToThePackage)
{
    // The length is given because the text starts with a zero byte and would otherwise end there.
    // Zero and 0xFF bytes coming back unchanged show that the content is not treated as text.
    const std::string binary("\x00\xff\x10zip\x00", 7);
    MakePackage({{"assets/data.bin", binary}, {"assets/empty.txt", ""}});
    EXPECT_EQ(Read(Files().ReadSync("data.bin")), binary);
    EXPECT_EQ(Read(Files().ReadSync("empty.txt")), "") << "an empty entry is read, not missing";
    // Looking at loose files only, this read gives no value and logs nothing; that silence lets
    // ReadSync turn to the package without a false error.
    EXPECT_EQ(Files().ReadSyncExtenal("data.bin"), std::nullopt);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FileManagerTest, AFileFoundNowhereIsLoggedWithItsRelativePath)
{
    MakePackage({{"assets/a.txt", "A"}});
    EXPECT_EQ(Files().ReadSync("missing/b.txt"), std::nullopt);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Can't Find File missing/b.txt"}));
}

TEST_F(FileManagerTest, AbsolutePathsAreReadAsTheyStand)
{
    const fs::path file = dataRoot() / "loose.bin";
    WriteFile(file, std::string("a\0b", 3));
    EXPECT_EQ(Read(Files().ReadSyncByAbsoluteFilePath(file.string())), std::string("a\0b", 3));
    EXPECT_EQ(Files().ReadSyncByAbsoluteFilePath((dataRoot() / "missing").string()), std::nullopt);
    EXPECT_EQ(Files().ReadSyncByAbsoluteFilePath(""), std::nullopt);
    // ReadFile throws for a missing file, where the member function above returns no value for the
    // same path.
    EXPECT_THROW(FileManager::ReadFile(dataRoot() / "missing"), QuillborneFrameworkException);
}

TEST_F(FileManagerTest, ADamagedPackageEntryThrowsInsteadOfGivingWrongBytes)
{
    const std::string content = "the original content of the entry";
    // The entry has to be stored uncompressed here, or its content could not be found in the
    // archive's bytes below.
    MakePackage({{"assets/damaged.txt", content}}, true);
    std::string archive = ReadText(Package());
    const std::size_t at = archive.find(content);
    ASSERT_NE(at, std::string::npos);
    // One letter is replaced by another, so sizes and offsets still fit and the archive opens
    // normally. Only the entry's checksum no longer matches, which is noticed when the entry is
    // read.
    archive[at] = 'X';
    WriteFile(Package(), archive);
    ResetManager();
    EXPECT_THROW(Files().ReadSync("damaged.txt"), QuillborneFrameworkException);
}

// ---- Streams ----

TEST_F(FileManagerTest, AStreamIsOpenedOnALooseFileOrNone)
{
    const fs::path file = dataRoot() / "loose.txt";
    WriteFile(file, "loose");
    auto stream = Files().OpenReadStream(file.string());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(Drain(*stream), "loose");
    EXPECT_EQ(Files().OpenReadStream(""), nullptr);
    EXPECT_EQ(Files().OpenReadStream((dataRoot() / "missing.txt").string()), nullptr);
}

TEST_F(FileManagerTest, PackageEntriesAreListedAndOpenedByTheirPackagePath)
{
    MakePackage({{"assets/ui/icon.png", "icon"}, {"assets/icon.png", "root icon"}, {"lib/icon.png", "no asset"},
                 {"assets/ui/icon.png.meta", "meta"}});
    std::vector<std::string> found;
    // Only entries under assets/ whose last name is exactly icon.png count, which leaves out
    // lib/icon.png and icon.png.meta. The root icon comes first although it was packed second.
    Files().GetFileInInner("icon.png", &found);
    const std::string package = Engine::Application::packagePath();
    ASSERT_EQ(found, (std::vector<std::string>{package + "/!/assets/icon.png", package + "/!/assets/ui/icon.png"}));

    // A listed path can be handed straight back: the part before "/!/" names the package, the part
    // after it the entry.
    auto stream = Files().OpenReadStream(found[1]);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(Drain(*stream), "icon");
    // A null list is accepted and simply receives nothing.
    Files().GetFileInInner("icon.png", nullptr);
}

TEST_F(FileManagerTest, AMissingPackageEntryIsLoggedWithItsFullPath)
{
    MakePackage({{"assets/a.txt", "A"}});
    const std::string path = Engine::Application::packagePath() + "/!/assets/b.txt";
    EXPECT_EQ(Files().OpenStreamInZip(path), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Can't Find File " + path}));
}

TEST_F(FileManagerTest, APackagePathWithoutTheAssetsMarkerFindsNothing)
{
    MakePackage({{"assets/a.txt", "A"}});
    // Without "/!/assets/" the path names no entry, although assets/a.txt exists; the lookup does
    // not guess and logs one error.
    EXPECT_EQ(Files().OpenReadStream(Engine::Application::packagePath() + "/a.txt"), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

// ---- Refused paths ----

const std::string kBadPaths[] = {
    "../../secret.txt", "a/../../../secret.txt", "/etc/hostname", "\\secret.txt", "..\\..\\secret.txt",
    "C:secret.txt", "C:/secret.txt", "", std::string("a.txt\0../../secret.txt", 23),
};

// The bad forms climb upwards, start at a root or drive, use backslashes, are empty, or hide a
// zero byte after a valid name. Each is tried with each of the ten lookups.
TEST_F(FileManagerTest, EveryLookupRefusesABadPathOnceAndReadsNothing)
{
    WriteFile(dataRoot() / "secret.txt", "secret");
    // a.txt exists loose and in the package, so a lookup that stopped at the zero byte in the last
    // bad path would find it and fail the test.
    WriteFile(Bundles() / "a.txt", "A");
    // One entry is literally named with "..", so an exact name match would succeed if the path
    // were not checked first.
    MakePackage({{"assets/a.txt", "A"}, {"assets/../../secret.txt", "secret"}, {"secret.txt", "secret"}});
    const std::vector<std::pair<const char*, std::function<bool(const std::string&)>>> lookups = {
        {"FindFilePathInExteral", [&](const std::string& p) { return !Files().FindFilePathInExteral(p).empty(); }},
        {"FindFilePathInternal", [&](const std::string& p) { return Files().FindFilePathInternal(p).has_value(); }},
        {"FindFilePath", [&](const std::string& p) { return Files().FindFilePath(p).has_value(); }},
        {"FileExists", [&](const std::string& p) { return Files().FileExists(p); }},
        {"FindResInAppInternal", [&](const std::string& p) { return Files().FindResInAppInternal(p); }},
        {"ReadSync", [&](const std::string& p) { return Files().ReadSync(p).has_value(); }},
        {"ReadSyncExtenal", [&](const std::string& p) { return Files().ReadSyncExtenal(p).has_value(); }},
        {"ReadSyncInternal", [&](const std::string& p) { return Files().ReadSyncInternal(p).has_value(); }},
        {"ReadDataInAndriodApk", [&](const std::string& p) { return Files().ReadDataInAndriodApk(p).has_value(); }},
        {"OpenStreamInZip",
         [&](const std::string& p) { return Files().OpenStreamInZip(Package().string() + "/!/assets/" + p) != nullptr; }},
    };
    for (const auto& [name, lookup] : lookups) {
        for (const std::string& bad : kBadPaths) {
            // Cleared for each pair, so the count below shows one error per call. A lookup that
            // checked the path again at its second place would log twice.
            ClearLog();
            EXPECT_FALSE(lookup(bad)) << name << " of \"" << bad << "\"";
            EXPECT_EQ(Errors().size(), 1u) << name << " of \"" << bad << "\"";
        }
    }
}

TEST_F(FileManagerTest, AFileLinkedOutOfItsFolderIsRefusedAndNotReplacedByThePackageCopy)
{
    WriteFile(dataRoot() / "secret.txt", "secret");
    MakePackage({{"assets/a.txt", "package"}});
    fs::create_symlink(dataRoot() / "secret.txt", Bundles() / "a.txt");
    fs::create_symlink(dataRoot() / "secret.txt", Streaming() / "b.txt");

    // The refusal ends the read. Falling back to the package would return "package" and hide the
    // bad link from the caller.
    EXPECT_EQ(Files().ReadSync("a.txt"), std::nullopt);
    EXPECT_EQ(Errors().size(), 1u);
    ClearLog();
    EXPECT_EQ(Files().FindFilePathInternal("b.txt"), std::nullopt);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(FileManagerTest, ALinkThatStaysInsideItsFolderIsFollowed)
{
    WriteFile(Bundles() / "real/a.txt", "A");
    fs::create_symlink(Bundles() / "real/a.txt", Bundles() / "alias.txt");
    // What matters is where the link leads, not that it is one: the target is still inside the
    // update folder.
    EXPECT_EQ(Read(Files().ReadSync("alias.txt")), "A");
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
