// The engine's preference store: one entry per name, persisted by Save to one owner-only file,
// and an unreadable file kept aside rather than lost.
#include "platform/engine/PlayerPrefs.h"

#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using ::testing::HasSubstr;

class PlayerPrefsTest : public EngineTest {
protected:
    // The base class goes first because the store belongs to the current world's data root. Reload
    // then drops whatever is in memory, so a test starts from what is on disk.
    void SetUp() override
    {
        EngineTest::SetUp();
        PlayerPrefs::Reload();
    }
    // Runs in the reverse order of SetUp, and unsaved entries are dropped before the base class
    // cleans up.
    void TearDown() override
    {
        PlayerPrefs::Reload();
        EngineTest::TearDown();
    }

    fs::path File() const { return dataRoot() / "PlayerPrefs.txt"; }
    // Binary mode returns the bytes unchanged. A file that cannot be opened reads as an empty
    // string.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& path, std::string_view text)
    {
        // The temporary stream is closed at the end of the statement, so the whole text is in the
        // file before the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartOnlyWhenSaved)
{
    // Reload stands in for a restart: it forgets what is in memory, and the next access sees what
    // was saved.
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ann");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann");
    EXPECT_EQ(PlayerPrefs::FilePath(), File());
}

TEST_F(PlayerPrefsTest, ANameHoldsOneEntryOfOneKind)
{
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("a", "x");
    // Asking for another kind than the one stored gives the caller's default. The text "x"
    // replaced the number 1, so GetInt returns -1 and not the old value.
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "x");
    EXPECT_EQ(PlayerPrefs::TryGetString("a"), "x");
    PlayerPrefs::SetFloat("a", 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("a", "d"), "d");
    EXPECT_EQ(PlayerPrefs::TryGetString("a"), std::nullopt);
    EXPECT_EQ(PlayerPrefs::GetFloat("a"), 2.0f);

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("b", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, NamesAndTextsOfAnyBytesReadBackExactly)
{
    // The names and texts hold the characters that a line-based file with spaces between its
    // fields would trip over. Texts with null bytes are given explicit lengths, 10 and 3, because
    // a plain literal would end at the first null.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty name"},
        {"with space", "line\nbreak\r\ttab"},
        {"100%", "%41 is not an escape here"},
        {"caf\xC3\xA9", "\xE2\x98\x85 star"},
        {std::string("nul\0inside", 10), std::string("\0\x01\xFF", 3)},
        {"empty text", ""},
    };
    for (const auto& [name, text] : cases) PlayerPrefs::SetString(name, text);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    // TryGetString is used because it tells a stored empty text from a missing entry, which
    // GetString with its default would not.
    for (const auto& [name, text] : cases) EXPECT_EQ(PlayerPrefs::TryGetString(name), text) << name;
}

TEST_F(PlayerPrefsTest, NumbersReadBackBitForBit)
{
    // The values are awkward for a decimal round trip: 0.1f has no exact binary form, 1e-45f is
    // the smallest subnormal, and infinity is no ordinary number.
    const std::vector<float> floats = {0.1f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    // The bit patterns are compared because -0.0f == 0.0f is true, so a lost sign would go
    // unnoticed. NaN never equals itself and is checked apart with isnan.
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
}

TEST_F(PlayerPrefsTest, TheFileIsOwnerOnlyAndNoTemporaryFileStays)
{
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions; 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Listing every regular file in the folder catches a leftover under whatever name it has.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataRoot()))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"PlayerPrefs.txt"});
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsMovedAsideAndANewStoreBegins)
{
    // Three kinds of damage: no valid header, a number that does not parse, and an entry that
    // breaks off early.
    for (const char* damaged : {"not a preference file", "QuillPrefs 1\ni a notanumber\n", "QuillPrefs 1\ns cut-off"}) {
        // The previous round left a loaded store in memory. Without this Reload the damaged file
        // would not be read.
        PlayerPrefs::Reload();
        std::error_code ignored;
        // The suffix is added to a temporary copy of the path, giving PlayerPrefs.txt.corrupt. The
        // error_code overload keeps a missing file from throwing in the first round.
        fs::remove(fs::path(File()) += ".corrupt", ignored);
        Write(File(), damaged);

        // This first read loads the file, and that is when it is moved aside; the checks below
        // depend on it.
        EXPECT_EQ(PlayerPrefs::GetInt("a", 5), 5) << damaged;
        EXPECT_EQ(Read(fs::path(File()) += ".corrupt"), damaged);
        EXPECT_GE(CountLogged(Engine::LogType::Error), 1);
        PlayerPrefs::SetInt("a", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    }
}

TEST_F(PlayerPrefsTest, EachWorldHasTheStoreOfItsOwnDataRoot)
{
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const fs::path otherRoot = dataRoot() / "other";
    {
        Engine::WorldOptions options;
        options.dataRoot = otherRoot;
        // While this world exists the static calls go to its store, so the value saved for the
        // fixture's world is not visible.
        Engine::World other(options);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        PlayerPrefs::SetInt("a", 2);
        EXPECT_TRUE(PlayerPrefs::Save());
    }
    // The entry must begin right after the header line of 13 characters, so nothing from the first
    // world's store comes before it.
    EXPECT_EQ(Read(otherRoot / "PlayerPrefs.txt").find("i a 2"), std::string("QuillPrefs 1\n").size());
}

class PlayerPrefsThreads : public PlayerPrefsTest {};

TEST_F(PlayerPrefsThreads, WritersOnSeveralThreadsLoseNoEntry)
{
    std::vector<std::thread> writers;
    // Each thread writes names of its own, 4 x 500 = 2000 entries in all. Saves at i = 0, 100,
    // 200, 300 and 400 overlap the other threads' writes.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                PlayerPrefs::SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
                if (i % 100 == 0) PlayerPrefs::Save();
            }
        });
    // The final Save must follow the joins, or it could miss entries still being written.
    for (auto& writer : writers) writer.join();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    // The default of -1 is never a written value, so a lost entry cannot pass for a stored one.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 500; ++i) ASSERT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
}

TEST_F(PlayerPrefsThreads, ABackgroundSaveLandsBeforeAnyLaterSaveAndBeforeTheWorldEnds)
{
    // The two background saves may still be pending when Save runs. If an older one landed after
    // it, the file would lose gems or go back to coins = 1.
    PlayerPrefs::SetInt("coins", 1);
    PlayerPrefs::SaveInBackground();
    PlayerPrefs::SetInt("coins", 2);
    PlayerPrefs::SaveInBackground();
    PlayerPrefs::SetInt("gems", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 3);

    const fs::path otherRoot = dataRoot() / "other";
    {
        Engine::WorldOptions options;
        options.dataRoot = otherRoot;
        Engine::World other(options);
        PlayerPrefs::SetString("name", "Ann");
        // The world ends directly after this call, so its end has to wait for the write; the file
        // is read just below.
        PlayerPrefs::SaveInBackground();
    }
    EXPECT_THAT(Read(otherRoot / "PlayerPrefs.txt"), HasSubstr("Ann"));
    for (const auto& entry : fs::directory_iterator(otherRoot))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".PlayerPrefs.txt.")) << entry.path();
}

TEST_F(PlayerPrefsThreads, AFailedBackgroundSaveIsLoggedAndTheNextSaveWritesTheChanges)
{
    PlayerPrefs::SetInt("coins", 5);
    // A non-empty folder cannot be replaced by a file, so the save is bound to fail.
    fs::create_directories(File() / "in-the-way");  // a folder where the file goes
    PlayerPrefs::SaveInBackground();
    // The failed attempt has to be over before Step, otherwise its log line might not be there to
    // deliver.
    PlayerPrefs::WaitForSave();
    Step();  // the writer's log line reaches the main thread's listeners
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
    fs::remove_all(File());
    // Nothing was set since the failure, so this passes only if the failed save left its changes
    // marked as unsaved.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

// A plain TEST without the fixture, so no World exists. The setter is ignored and GetInt returns
// its default, 3, not the 1 just set.
TEST(PlayerPrefsWithoutWorld, GivesDefaultsAndDropsChanges)
{
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    EXPECT_FALSE(PlayerPrefs::Save());
}

}  // namespace
