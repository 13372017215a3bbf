/*
 * Saves manifests to a real folder and loads them back, checking the bytes on disk, the folder's
 * entries and the reported errors. A save either replaces the whole file or leaves the earlier one
 * as it was, so the failure tests first save a default manifest and compare against it afterwards.
 * FileSizeCap makes a write fail partway through. Loading must tell apart a missing file, one that
 * cannot be read and one whose content is refused.
 */
#include "assets/manifest/Versions.h"

#include "tests/assets/manifest/ManifestSamples.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>

namespace Quillborne::Framework::Assets::Testing {
namespace {

namespace fs = std::filesystem;

class VersionsSaveTest : public EngineTest {
protected:
    fs::path Folder() const { return dataRoot() / "Bundles"; }
    fs::path Manifest() const { return Folder() / "versions.bundle"; }

    // A file that cannot be opened reads as an empty string, so a comparison with expected bytes
    // fails instead of passing by accident. Binary mode keeps the bytes as they are.
    static std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static void WriteFile(const fs::path& path, const std::string& bytes)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the function returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Every entry of the folder: a save leaves no temporary file behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
        return names;
    }
};

// Caps the size of any file this process writes, so that a write fails even for root.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write returns an error that Save can report.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_previous;
        // Lowers just the soft limit. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap()
    {
        // The limit goes back before the handler; the other way round, a write in between could
        // still end the process.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time.
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
};

TEST_F(VersionsSaveTest, ASavedManifestLoadsBackWithTheSameBytes)
{
    std::string error;
    ASSERT_TRUE(SampleVersions().Save(Manifest(), &error)) << error;
    EXPECT_EQ(ReadFile(Manifest()), SampleVersions().Serialize());
    const auto loaded = Versions::Load(Manifest(), false);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.versions->Serialize(), SampleVersions().Serialize());
    EXPECT_EQ(Entries(), std::vector<std::string>{"versions.bundle"});
}

TEST_F(VersionsSaveTest, SavingReplacesAnOlderFileAndMakesMissingFolders)
{
    WriteFile(Manifest(), "old bytes that are longer than the default manifest is");
    ASSERT_TRUE(Versions{}.Save(Manifest()));
    EXPECT_EQ(ReadFile(Manifest()), Versions{}.Serialize());

    const fs::path deeper = Folder() / "a" / "b" / "versions.bundle";
    ASSERT_TRUE(Versions{}.Save(deeper));
    EXPECT_TRUE(fs::is_regular_file(deeper));
}

TEST_F(VersionsSaveTest, AFailedWriteLeavesThePreviousFileWholeAndIsReported)
{
    ASSERT_TRUE(Versions{}.Save(Manifest()));
    Versions big = SampleVersions();
    // Keeps the two sample directories and adds 198 texts of 100 bytes, nearly 20000 bytes with
    // their length bytes, far above the 4096 allowed below.
    big.dirs.resize(200, std::string(100, 'd'));
    std::string error;
    {
        // The cap holds for the whole process, test output included, so it ends with this block
        // before anything is checked.
        FileSizeCap cap(4096);
        EXPECT_FALSE(big.Save(Manifest(), &error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(Manifest()), Versions{}.Serialize());
    EXPECT_EQ(Entries(), std::vector<std::string>{"versions.bundle"});
}

TEST_F(VersionsSaveTest, AFolderThatCannotBeMadeIsReported)
{
    // A plain file stands where the folder should be, so creating the folder fails whatever rights
    // the process has.
    WriteFile(dataRoot() / "plain-file", "x");
    std::string error;
    EXPECT_FALSE(Versions{}.Save(dataRoot() / "plain-file" / "versions.bundle", &error));
    EXPECT_NE(error.find("The manifest is not saved to "), std::string::npos) << error;
}

TEST_F(VersionsSaveTest, AManifestTheReaderWouldRefuseIsNotWritten)
{
    ASSERT_TRUE(Versions{}.Save(Manifest()));
    ManifestParts parts = SampleParts();
    // Build does not check names, so the bad one gets as far as Save.
    parts.bundles[1].name = "../../outside.bundle";
    const Versions bad = parts.Build();
    std::string error;
    EXPECT_FALSE(bad.Save(Manifest(), &error));
    EXPECT_NE(error.find("bundle 1: name \"../../outside.bundle\""), std::string::npos) << error;
    EXPECT_EQ(ReadFile(Manifest()), Versions{}.Serialize());
}

TEST_F(VersionsSaveTest, LoadingTellsAMissingFileFromABadOne)
{
    const auto missing = Versions::Load(Manifest(), false);
    EXPECT_EQ(missing.status, VersionsReadStatus::Missing);
    EXPECT_FALSE(missing);

    // The first 40 bytes end inside the second directory text.
    WriteFile(Manifest(), SampleVersions().Serialize().substr(0, 40));
    const auto bad = Versions::Load(Manifest(), false);
    EXPECT_EQ(bad.status, VersionsReadStatus::Refused);
    EXPECT_FALSE(bad.versions.has_value()) << "a refused manifest must not come back as an empty one";
    EXPECT_NE(bad.error.find(Manifest().string()), std::string::npos) << bad.error;

    // A folder exists, so it is not missing, but it has no bytes to refuse either.
    fs::create_directories(Folder() / "folder.bundle");
    EXPECT_EQ(Versions::Load(Folder() / "folder.bundle", false).status, VersionsReadStatus::Unreadable);
}

TEST_F(VersionsSaveTest, LoadingAsAServerManifestForcesTheShippedLocation)
{
    ASSERT_TRUE(SampleVersions().Save(Manifest()));
    const auto loaded = Versions::Load(Manifest(), true);
    ASSERT_TRUE(loaded) << loaded.error;
    // One sample bundle has location 0. Read as a built-in manifest the count would be 2.
    EXPECT_EQ(loaded.versions->GetFilesInBuild().size(), 3u);
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
