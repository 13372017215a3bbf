// The save file: its name and form, the cache, the arrays, failures of reading and writing,
// and the encryption flag across runs.
#include "services/records/FileBasedPrefs.h"

#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/records/FileBasedPrefsQuitListener.h"
#include "tests/services/records/RecordsFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds ways to find and read the save file in either form. The store is static, so tests reach it
// through FileBasedPrefs and use Restart or Reset to begin a new run.
class FileBasedPrefsTest : public RecordsTest {
protected:
    // The save file of the flag's name, whichever it is.
    fs::path SaveFile() const { return FileBasedPrefs::IsEncrypt() ? EncryptedSaveFile() : PlainSaveFile(); }
    // The stored text as JSON, decrypted when it is cipher text.
    std::string StoredJson() const
    {
        // SaveFile follows the flag as it is now, while the store fixes its name at first use. A
        // test that changes the flag in between must name the file itself.
        const std::string text = ReadText(SaveFile());
        // The first character decides: a plain model starts with a brace, which is not in the
        // Base64 alphabet. An empty file is returned as it is.
        return !text.empty() && text.front() != '{' ? Decrypted(text) : text;
    }
    fs::path Aside(const fs::path& file, const char* suffix = ".corrupt") const
    {
        fs::path aside = file;
        // Appends to the whole name, where replace_extension could cut part of it and /= would
        // name a file inside a folder.
        aside += suffix;
        return aside;
    }
};

// ---- Name and form ----

TEST_F(FileBasedPrefsTest, TheEncryptedFileNameIsTheSignedTwoLaneHashOfTheStoreName)
{
    // The number is fixed because it becomes the file's name on disk: a change to the hash would
    // leave existing save files unfound.
    EXPECT_EQ(FileBasedPrefs::EncryptedFileNameHash(), -1029025493);
    // With no characters both lanes keep their start value of 5381. The unsigned sum wraps at 32
    // bits and gives 371857150, which is then read as signed.
    EXPECT_EQ(FileBasedPrefs::StableHash(u""), static_cast<std::int32_t>(5381u + 5381u * 0x5D588B65u));
    // The walk ends at a unit of value 0, whatever follows it.
    EXPECT_EQ(FileBasedPrefs::StableHash(std::u16string_view(u"ab\0cd", 5)), FileBasedPrefs::StableHash(u"ab"));
}

TEST_F(FileBasedPrefsTest, FirstUseCreatesAnEncryptedEmptyModelUnderTheHashedNameOwnerOnly)
{
    // Load alone creates the file; no setter or save is needed.
    ASSERT_TRUE(FileBasedPrefs::Load());
    EXPECT_EQ(FileBasedPrefs::GetSaveFilePath(), EncryptedSaveFile().string());
    ASSERT_TRUE(fs::exists(EncryptedSaveFile()));
    const std::string stored = ReadText(EncryptedSaveFile());
    // A member name that can be read in the file would mean that it was written as plain text.
    EXPECT_THAT(stored, Not(HasSubstr("StringData")));
    EXPECT_EQ(Decrypted(stored), kEmptyModel);
    // Mode 0600 lets the owner read and write and gives group and others nothing.
    EXPECT_EQ(Mode(EncryptedSaveFile()), 0600u);
    EXPECT_FALSE(fs::exists(PlainSaveFile()));
}

TEST_F(FileBasedPrefsTest, FirstUseWithoutEncryptionCreatesThePlainFile)
{
    FileBasedPrefs::SetIsEncrypt(false);
    ASSERT_TRUE(FileBasedPrefs::Load());
    EXPECT_EQ(FileBasedPrefs::GetSaveFilePath(), PlainSaveFile().string());
    EXPECT_EQ(ReadText(PlainSaveFile()), kEmptyModel);
    // The same call returns the stored text whatever its form, which is JSON here because
    // encryption is off.
    EXPECT_EQ(FileBasedPrefs::GetSaveFileAsJson(), kEmptyModel);
}

TEST_F(FileBasedPrefsTest, TheFileIsCompactAsciiJsonWithArraysInOrderAndEntriesInInsertionOrder)
{
    FileBasedPrefs::SetIsEncrypt(false);
    FileBasedPrefs::SetBool("on", true);
    FileBasedPrefs::SetInt("b", 1);
    FileBasedPrefs::SetInt("a", 3);
    FileBasedPrefs::SetInt("b", 2);  // updated in place
    FileBasedPrefs::SetFloat("ratio", 0.75f);
    FileBasedPrefs::SetFloat("whole", 2.0f);
    FileBasedPrefs::SetString("name", "caf\xC3\xA9\n\"q\"");
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    // The boolean was set first but its array comes last, since the array order is fixed. "b"
    // keeps its place ahead of "a" after the update, the accented letter becomes an escape, and
    // 2.0 keeps its decimal part.
    EXPECT_EQ(ReadText(PlainSaveFile()),
              R"({"StringData":[{"Key":"name","Value":"caf\u00E9\n\"q\""}],)"
              R"("IntData":[{"Key":"b","Value":2},{"Key":"a","Value":3}],)"
              R"("FloatData":[{"Key":"ratio","Value":0.75},{"Key":"whole","Value":2.0}],)"
              R"("BoolData":[{"Key":"on","Value":true}]})");
}

// ---- The cache ----

TEST_F(FileBasedPrefsTest, SettersChangeTheCacheAndOnlyASaveReachesTheFile)
{
    FileBasedPrefs::SetInt("a", 1);
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
    // The file exists because first use created it, but the new value is not in it yet.
    EXPECT_EQ(StoredJson(), kEmptyModel);

    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    EXPECT_EQ(StoredJson(), R"({"StringData":[],"IntData":[{"Key":"a","Value":1}],"FloatData":[],"BoolData":[]})");
    // Drops the cache, so the next read can only be answered from the file.
    Restart();
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
}

TEST_F(FileBasedPrefsTest, EachArrayIsANamespaceOfItsOwn)
{
    FileBasedPrefs::SetInt("a", 1);
    FileBasedPrefs::SetString("a", "x");
    EXPECT_TRUE(FileBasedPrefs::HasKeyForInt("a"));
    EXPECT_TRUE(FileBasedPrefs::HasKeyForString("a"));
    EXPECT_FALSE(FileBasedPrefs::HasKeyForFloat("a"));
    EXPECT_FALSE(FileBasedPrefs::HasKeyForBool("a"));
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
    EXPECT_EQ(FileBasedPrefs::GetString("a", ""), "x");
    // The key has an int and a text but no boolean, so the default is returned and nothing is
    // converted.
    EXPECT_FALSE(FileBasedPrefs::GetBool("a", false));

    FileBasedPrefs::DeleteInt("a");
    EXPECT_FALSE(FileBasedPrefs::HasKeyForInt("a"));
    // HasKey without a kind looks through the arrays, and the text under "a" is still there.
    EXPECT_TRUE(FileBasedPrefs::HasKey("a"));

    FileBasedPrefs::SetFloat("a", 1.5f);
    // At this point "a" has a text and a float, and DeleteKey must remove both.
    FileBasedPrefs::DeleteKey("a");
    EXPECT_FALSE(FileBasedPrefs::HasKey("a"));
}

TEST_F(FileBasedPrefsTest, KeysAreComparedExactly)
{
    FileBasedPrefs::SetInt("Key", 1);
    // Neither upper and lower case nor trailing spaces are evened out.
    EXPECT_FALSE(FileBasedPrefs::HasKey("key"));
    EXPECT_FALSE(FileBasedPrefs::HasKey("Key "));
    EXPECT_EQ(FileBasedPrefs::GetInt("key", 7), 7);
}

TEST_F(FileBasedPrefsTest, DeletingOneEntryKeepsTheOrderAndTheIndexOfTheRest)
{
    for (int i = 0; i < 5; ++i) FileBasedPrefs::SetInt("k" + std::to_string(i), i);
    // Removing k1 moves k2, k3 and k4 down by one place, so the key index must move with them.
    // With a stale index the next write, meant for k3, would land on k4.
    FileBasedPrefs::DeleteInt("k1");
    FileBasedPrefs::SetInt("k3", 30);
    // A deleted key has lost its old place and is added at the end.
    FileBasedPrefs::SetInt("k1", 10);
    const auto& items = FileBasedPrefs::GetSaveFile().IntData();
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& item : items) seen.emplace_back(item.Key, item.Value);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"k0", 0}, {"k2", 2}, {"k3", 30}, {"k4", 4}, {"k1", 10}}));
}

TEST_F(FileBasedPrefsTest, AMissingTextIsNeitherReadNorStored)
{
    FileBasedPrefs::SetString("a", "x");
    // "a" does hold a text, yet a null default gives no text back. The read with an empty default
    // below shows that the entry is there.
    EXPECT_EQ(FileBasedPrefs::GetString("a", nullptr), std::nullopt);
    EXPECT_EQ(FileBasedPrefs::GetString("a", std::nullopt), std::nullopt);
    EXPECT_EQ(FileBasedPrefs::GetString("a", ""), "x");

    // Storing a null text is not a way to delete: the old value stays, and a new key is not
    // created.
    FileBasedPrefs::SetString("a", nullptr);
    FileBasedPrefs::SetString("b", std::nullopt);
    EXPECT_EQ(FileBasedPrefs::GetString("a", ""), "x");
    EXPECT_FALSE(FileBasedPrefs::HasKey("b"));
}

TEST_F(FileBasedPrefsTest, FloatsReadBackBitForBitAfterASave)
{
    // Chosen for being hard to print: values without an exact short decimal form, negative zero,
    // the smallest normal and subnormal numbers and one close to the maximum.
    const std::vector<float> values = {0.1f, 1.0f / 3, -0.0f, 3.4028233e38f, 1.17549435e-38f, 1e-45f, 16777216.0f, -2.5f};
    for (std::size_t i = 0; i < values.size(); ++i) FileBasedPrefs::SetFloat("f" + std::to_string(i), values[i]);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    Restart();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(FileBasedPrefs::GetFloat("f" + std::to_string(i), 99.0f)),
                  std::bit_cast<std::uint32_t>(values[i]))
            << values[i];
}

TEST_F(FileBasedPrefsTest, ANonFiniteFloatIsRefusedSoEverySaveStillWorks)
{
    FileBasedPrefs::SetFloat("speed", 1.5f);
    // The refusal has to happen in the setter. The model would accept the value, and then writing
    // the whole file would fail because of one entry.
    FileBasedPrefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    FileBasedPrefs::SetFloat("other", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Errors().size(), 2u);
    // A refused write leaves the earlier value in place.
    EXPECT_EQ(FileBasedPrefs::GetFloat("speed", 0), 1.5f);
    EXPECT_FALSE(FileBasedPrefs::HasKey("other"));
    EXPECT_TRUE(FileBasedPrefs::ManualySave());
}

TEST_F(FileBasedPrefsTest, NoFloatEverMakesTheFileUnreadableAtTheNextStart)
{
    FileBasedPrefs::SetInt("coins", 10);
    for (float extreme : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()}) {
        FileBasedPrefs::SetFloat("extreme", extreme);
        ASSERT_TRUE(FileBasedPrefs::ManualySave());
        Restart();
        // The coins are the witness: had the file been unreadable at the restart, an empty store
        // would have replaced it and this would read 0.
        EXPECT_EQ(FileBasedPrefs::GetInt("coins", 0), 10);
        EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 0);
        // Stored exactly, or refused (logged) when its JSON text would not read back.
        if (FileBasedPrefs::HasKeyForFloat("extreme")) EXPECT_EQ(FileBasedPrefs::GetFloat("extreme", 0), extreme);
        else EXPECT_FALSE(Errors().empty());
    }
}

// ---- Whole-file operations ----

TEST_F(FileBasedPrefsTest, DeleteAllEmptiesTheFileAtOnce)
{
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    // "b" exists only in the cache and "a" in the file too, so DeleteAll has to clear both places.
    FileBasedPrefs::SetInt("b", 2);
    EXPECT_TRUE(FileBasedPrefs::DeleteAll());
    EXPECT_EQ(StoredJson(), kEmptyModel);
    EXPECT_FALSE(FileBasedPrefs::HasKey("a"));
    EXPECT_FALSE(FileBasedPrefs::HasKey("b"));
}

TEST_F(FileBasedPrefsTest, AnOverwrittenFileIsWhatTheNextReadSees)
{
    FileBasedPrefs::SetInt("a", 1);
    FileBasedPrefsSaveFileModel model;
    model.UpdateOrAddData("a", 5);
    model.UpdateOrAddData("s", "text");
    // The cache holds an unsaved 1 for "a" at this point. The overwrite must also replace the
    // cache, or the old value would answer below and return to the file with the next save.
    ASSERT_TRUE(FileBasedPrefs::OverwriteLocalSaveFile(model));
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 5);
    EXPECT_EQ(FileBasedPrefs::GetString("s", ""), "text");
}

TEST_F(FileBasedPrefsTest, ASaveAfterALargerOneHoldsOnlyTheSmallerStore)
{
    for (const bool encrypt : {true, false}) {
        Restart();
        // Set after the restart and before first use, because the file name is fixed then and
        // SaveFile goes by the flag.
        FileBasedPrefs::SetIsEncrypt(encrypt);
        // Makes the first file far longer than the last one. Bytes left over from it would appear
        // behind the short text, or spoil its decryption.
        for (int i = 0; i < 2000; ++i) FileBasedPrefs::SetString("k" + std::to_string(i), std::string(30, 'x'));
        ASSERT_TRUE(FileBasedPrefs::ManualySave());
        ASSERT_TRUE(FileBasedPrefs::DeleteAll());
        FileBasedPrefs::SetInt("a", 1);
        ASSERT_TRUE(FileBasedPrefs::ManualySave());
        EXPECT_EQ(StoredJson(), R"({"StringData":[],"IntData":[{"Key":"a","Value":1}],"FloatData":[],"BoolData":[]})") << encrypt;
    }
}

TEST_F(FileBasedPrefsTest, AnOverwriteWithAFloatThatHasNoJsonFormIsReportedAndKeepsTheFile)
{
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    const std::string before = ReadText(EncryptedSaveFile());
    FileBasedPrefsSaveFileModel model;
    // Placed in the model directly, since SetFloat would refuse the value before it got this far.
    model.UpdateOrAddData("bad", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(FileBasedPrefs::OverwriteLocalSaveFile(model));
    // The logged error must say which array holds the value that cannot be written.
    EXPECT_THAT(Errors(), ::testing::Contains(HasSubstr("FloatData")));
    EXPECT_EQ(ReadText(EncryptedSaveFile()), before);
    // The failed overwrite must not reach the cache either.
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
}

TEST_F(FileBasedPrefsTest, TheStoredTextIsGivenAsStored)
{
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    const std::string stored = FileBasedPrefs::GetSaveFileAsJson();
    // With encryption on, this is the cipher text exactly as it lies in the file, despite the
    // method's name; a caller who wants JSON must decrypt it.
    EXPECT_EQ(stored, ReadText(EncryptedSaveFile()));
    EXPECT_THAT(Decrypted(stored), HasSubstr(R"({"Key":"a","Value":1})"));
}

TEST_F(FileBasedPrefsTest, AKeyAFileHoldsTwiceInOneArrayReadsAsItsFirstEntry)
{
    FileBasedPrefs::SetIsEncrypt(false);
    // The other three arrays are left out, and the file is still accepted with those arrays empty.
    WriteFile(PlainSaveFile(), R"({"IntData":[{"Key":"a","Value":1},{"Key":"b","Value":2},{"Key":"a","Value":3}]})");
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
    FileBasedPrefs::SetInt("a", 9);
    FileBasedPrefs::DeleteInt("a");
    // The second entry for "a" was dropped while reading. Had it been kept, deleting the first
    // would bring the value 3 to light.
    EXPECT_FALSE(FileBasedPrefs::HasKey("a"));
    EXPECT_EQ(FileBasedPrefs::GetInt("b", 0), 2);
}

// ---- Unreadable files ----

struct UnreadableCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    // The flag in force during the test, and with it the file name used. It does not encrypt the
    // content.
    bool encrypt;
    // The bytes written to the file as they are.
    std::string content;
    const char* reason;  // part of the logged failure
};

// GoogleTest finds this by the argument's type and prints the short name instead of the raw
// content.
void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

// Joins the save file fixture with the parameter, so GetParam and the file helpers are at hand in
// one test.
class UnreadableSaveFile : public FileBasedPrefsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSaveFile, IsMovedAsideLoggedAndReplacedByAnEmptyStore)
{
    const UnreadableCase& c = GetParam();
    // Must come first: both the test's SaveFile and the store choose the name by this flag.
    FileBasedPrefs::SetIsEncrypt(c.encrypt);
    WriteFile(SaveFile(), c.content);

    // The first read opens the file. It must survive the bad content and answer with the default.
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 7), 7);
    EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : "), 1);
    std::string logged;
    // The lines are joined because the reason may stand in another line than the message counted
    // above.
    for (const auto& line : Logged()) logged += line.text;
    EXPECT_THAT(logged, HasSubstr(c.reason));
    EXPECT_EQ(ReadText(Aside(SaveFile())), c.content) << "the unreadable file is kept whole";
    // The replacement is already on disk, although nothing was saved here.
    EXPECT_EQ(StoredJson(), kEmptyModel);
}

// The cases fail at different stages: text that does not parse, JSON of the wrong shape, content
// that is neither JSON nor Base64, and cipher text made with another key pair. A file can be
// turned away at any of these stages, and the outcome has to be the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableSaveFile,
    ::testing::Values(UnreadableCase{"PlainTextThatIsNotJson", false, "{\"IntData\":[{\"Key\":\"a\"", "not JSON"},
                      UnreadableCase{"JsonOfAnotherShape", false, R"({"IntData":{"a":1}})", "IntData"},
                      UnreadableCase{"TextThatIsNotBase64", true, "not*base64*at*all", "neither JSON save data nor AES cipher text"},
                      UnreadableCase{"PlainJsonArray", false, "[]", "JSON that is not an object"},
                      UnreadableCase{"PlainJsonAfterAByteOrderMark", false, "\xEF\xBB\xBF{\"IntData\":[]}", "byte-order mark"},
                      UnreadableCase{"EncryptedJsonArray", true, "[1, 2]", "JSON that is not an object"},
                      UnreadableCase{"CipherTextUnderAnotherKey", true,
                                     Encrypt::AesStr(R"({"IntData":[]})", "anotherkey123456", "anotheriv654321"), "decrypted"},
                      UnreadableCase{"AZeroByteFile", true, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileBasedPrefsTest, ASecondUnreadableFileNeverReplacesTheFirstOneMovedAside)
{
    FileBasedPrefs::SetIsEncrypt(false);
    WriteFile(PlainSaveFile(), "first");
    FileBasedPrefs::Load();
    // Needed so that the second bad file is read at all; the running store already has its content
    // in memory.
    Restart();
    WriteFile(PlainSaveFile(), "second");
    FileBasedPrefs::Load();
    EXPECT_EQ(ReadText(Aside(PlainSaveFile())), "first");
    // The name ending in .corrupt is taken, so a number is put before the suffix and the first
    // file is kept.
    EXPECT_EQ(ReadText(Aside(PlainSaveFile(), ".1.corrupt")), "second");
}

TEST_F(FileBasedPrefsTest, AFolderAtTheSaveFilesPathIsReportedAndLeftAlone)
{
    FileBasedPrefs::SetIsEncrypt(false);
    fs::create_directories(PlainSaveFile());
    // Something inside the folder that would be lost if the store removed or replaced what it
    // finds at its path.
    WriteFile(PlainSaveFile() / "photo.png", "mine");
    FileBasedPrefs::SetInt("a", 3);
    // The store goes on working from memory; just the operations that must reach the file report
    // failure.
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 3);
    EXPECT_FALSE(FileBasedPrefs::ManualySave());
    EXPECT_FALSE(FileBasedPrefs::DeleteAll());
    EXPECT_TRUE(fs::is_directory(PlainSaveFile()));
    EXPECT_EQ(ReadText(PlainSaveFile() / "photo.png"), "mine");
    // A folder is not treated like an unreadable file, so it is not moved aside.
    EXPECT_FALSE(fs::exists(Aside(PlainSaveFile())));
    EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 0);
    EXPECT_THAT(Errors(), ::testing::Contains(HasSubstr("is a folder: it is left alone")));
}

TEST_F(FileBasedPrefsTest, TemporaryFilesOfCutOffSavesAreRemovedAtTheNextOpen)
{
    FileBasedPrefs::SetIsEncrypt(false);
    WriteFile(PlainSaveFile(), R"({"IntData":[{"Key":"a","Value":4}]})");
    // What a save killed before its rename leaves beside the file.
    const fs::path stale = SaveFolder() / ".QUILLBORNE_FileBasedPrefs.x7Kq2B";
    // Cut off in the middle of an entry. If this were taken for the save file, the read below
    // could not give 4.
    WriteFile(stale, R"({"IntData":[{"Key":"a","Val)");
    // Starts with a dot and has the same ending but another store's name, so the clean-up must
    // compare the name and not just the pattern.
    const fs::path other = SaveFolder() / ".Another.x7Kq2B";
    WriteFile(other, "not ours");
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 4);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(other));
}

// ---- Writing failures ----

TEST_F(FileBasedPrefsTest, AFailedWriteIsReportedAndLeavesThePreviousFileAndTheCache)
{
    FileBasedPrefs::SetIsEncrypt(false);
    FileBasedPrefs::SetInt("kept", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    const std::string before = ReadText(PlainSaveFile());
    // 500 texts of 40 characters are 20000 bytes before any JSON around them, well past the limit
    // of 1024 set below.
    for (int i = 0; i < 500; ++i) FileBasedPrefs::SetString("bulk" + std::to_string(i), std::string(40, 'x'));

    // RLIMIT_FSIZE limits how large a file this process may write, which makes a write fail part
    // of the way through without a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so that the limit is lifted before any check can fail
    // and the test's own output is not cut short.
    const bool written = FileBasedPrefs::ManualySave();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(Errors().empty());
    // The earlier file is unchanged to the byte, so the failed text was never written over it.
    EXPECT_EQ(ReadText(PlainSaveFile()), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(SaveFolder())) names.push_back(entry.path().filename().string());
    // The full listing of the folder must be the save file alone, which also catches a temporary
    // file under an unexpected name.
    EXPECT_EQ(names, std::vector<std::string>{"QUILLBORNE_FileBasedPrefs"}) << "no temporary file is left behind";
    EXPECT_TRUE(FileBasedPrefs::ManualySave()) << "the cache kept its content for the next save";
    EXPECT_THAT(ReadText(PlainSaveFile()), HasSubstr("bulk499"));
}

TEST_F(FileBasedPrefsTest, AFailedEncryptionIsReportedWithoutTouchingTheFileOrShowingAKey)
{
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    const std::string before = ReadText(EncryptedSaveFile());
    // Copied before the settings are replaced, both to put the pair back and to search the log for
    // it.
    const std::string key = SaveFileKey(), iv = SaveFileIV();

    // A key that the encryption refuses, so the save fails before there is anything to write.
    BuildSettings::SetForTesting({{"SaveFileKey", "short"}, {"SaveFileIV", iv}});
    FileBasedPrefs::SetInt("a", 2);
    EXPECT_FALSE(FileBasedPrefs::ManualySave());
    EXPECT_EQ(ReadText(EncryptedSaveFile()), before);

    BuildSettings::SetForTesting({{"SaveFileKey", key}, {"SaveFileIV", iv}});
    // With the right key back, the value set during the failure is still in the cache and can be
    // saved; the restart below proves that it reached the file.
    EXPECT_TRUE(FileBasedPrefs::ManualySave());
    Restart();
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 2);
    EXPECT_THAT(AllLogged(), Not(HasSubstr(key)));
    EXPECT_THAT(AllLogged(), Not(HasSubstr(iv)));
    // A key that was refused must stay out of the log just like a good one.
    EXPECT_THAT(AllLogged(), Not(HasSubstr("short")));
}

TEST_F(FileBasedPrefsTest, ReadingWithAWrongKeyNeverShowsTheKeyPair)
{
    WriteFile(EncryptedSaveFile(), Encrypt::AesStr(kEmptyModel, "anotherkey123456", "anotheriv654321"));
    FileBasedPrefs::Load();
    // Makes sure that the failure really happened. Without it the checks on the log would also
    // pass when nothing had been logged.
    ASSERT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 1);
    EXPECT_THAT(AllLogged(), Not(HasSubstr(SaveFileKey())));
    EXPECT_THAT(AllLogged(), Not(HasSubstr(SaveFileIV())));
}

// ---- The encryption flag across runs ----

TEST_F(FileBasedPrefsTest, ChangingTheFlagAfterFirstUseChangesTheFormButNotTheName)
{
    FileBasedPrefs::Load();  // fixes the hashed name
    // Comes after first use, so the hashed name stays while the content turns plain at the next
    // save.
    FileBasedPrefs::SetIsEncrypt(false);
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    EXPECT_EQ(FileBasedPrefs::GetSaveFilePath(), EncryptedSaveFile().string());
    // An opening brace as the first character means plain JSON, now under the name that otherwise
    // holds cipher text.
    EXPECT_EQ(ReadText(EncryptedSaveFile()).front(), '{');
    EXPECT_FALSE(fs::exists(PlainSaveFile()));

    // The next run starts with the flag on again: the plain text under the hashed name is read.
    FileBasedPrefs::Reset();
    // The form is recognized from the content, not from the flag. Otherwise the plain text would
    // count as unreadable and the value would be lost.
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
    EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 0);
    EXPECT_FALSE(fs::exists(Aside(EncryptedSaveFile())));
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    // Each save uses the flag of its own moment, so the file is cipher text again.
    EXPECT_EQ(Decrypted(ReadText(EncryptedSaveFile())), R"({"StringData":[],"IntData":[{"Key":"a","Value":1}],"FloatData":[],"BoolData":[]})");
}

TEST_F(FileBasedPrefsTest, AnEncryptedFileFoundWhileEncryptionIsOffIsReadAndRewrittenPlain)
{
    FileBasedPrefs::SetIsEncrypt(false);
    // The reverse case: cipher text under the plain name while the flag is off.
    WriteFile(PlainSaveFile(), Encrypted(R"({"IntData":[{"Key":"a","Value":4}]})"));
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 4);
    EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 0);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    // The new file is plain and lists all four arrays, although the text read had only one.
    EXPECT_EQ(ReadText(PlainSaveFile()), R"({"StringData":[],"IntData":[{"Key":"a","Value":4}],"FloatData":[],"BoolData":[]})");
}

TEST_F(FileBasedPrefsTest, SwitchingTheFlagBetweenRunsStartsFromTheOtherFileNotAnUnreadableOne)
{
    FileBasedPrefs::SetInt("a", 1);
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    FileBasedPrefs::Reset();
    // Set after Reset and before first use, so this run settles on the plain name, unlike the test
    // above that changes the flag in the middle of a run.
    FileBasedPrefs::SetIsEncrypt(false);
    // Values do not carry over between the two names: the plain file is new and the setting reads
    // as its default.
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 0);
    EXPECT_EQ(CountEngineLogged("SAVE FILE IN WRONG FORMAT"), 0);
    EXPECT_TRUE(fs::exists(EncryptedSaveFile())) << "the other run's file is left alone";
}

// ---- The quit listener ----

TEST_F(FileBasedPrefsTest, TheQuitListenerSavesOnPauseFocusAndQuitAndOnlyOneLives)
{
    FileBasedPrefs::SetIsEncrypt(false);
    Engine::SceneObject* first = world().CreateObject("PrefsListener");
    auto* listener = first->AddComponent<FileBasedPrefsQuitListener>();
    Engine::SceneObject* second = world().CreateObject("PrefsListener2");
    second->AddComponent<FileBasedPrefsQuitListener>();
    // The second listener's object is gone after this step, so the checks on it must not come
    // earlier.
    Step();
    EXPECT_EQ(FileBasedPrefsQuitListener::Instance(), listener);
    // The whole object goes, not just its component, and the first listener stays the instance.
    EXPECT_EQ(world().Find("PrefsListener2"), nullptr);
    EXPECT_TRUE(first->IsDontDestroyOnLoad());

    // A new value before each event shows which event saved: a pause, the loss of focus or the
    // quit that failed to save would leave the previous number in the file.
    FileBasedPrefs::SetInt("a", 1);
    world().Pause(true);
    EXPECT_THAT(ReadText(PlainSaveFile()), HasSubstr(R"({"Key":"a","Value":1})"));
    FileBasedPrefs::SetInt("a", 2);
    world().Focus(false);
    EXPECT_THAT(ReadText(PlainSaveFile()), HasSubstr(R"({"Key":"a","Value":2})"));
    FileBasedPrefs::SetInt("a", 3);
    world().Quit();
    EXPECT_THAT(ReadText(PlainSaveFile()), HasSubstr(R"({"Key":"a","Value":3})"));
    // After the quit no pointer to the listener may remain, or later code would use a dead object.
    EXPECT_EQ(FileBasedPrefsQuitListener::Instance(), nullptr);
}

// ---- Without a data folder ----

TEST(FileBasedPrefsWithoutWorld, SettingsHeldBeforeThereIsAFolderNeverReplaceTheRealFile)
{
    // This test has no fixture, so it clears the static store and the cached paths itself, here
    // and again at the end.
    FileBasedPrefs::Reset();
    FilePath::Reset();
    Quillborne::Testing::LogRecorder log;
    FileBasedPrefs::SetIsEncrypt(false);
    // With no folder to read from, the setting is held in memory and can be read back, but saving
    // it must fail.
    FileBasedPrefs::SetInt("a", 1);
    EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 1);
    EXPECT_FALSE(FileBasedPrefs::HasKey("b"));
    EXPECT_FALSE(FileBasedPrefs::ManualySave());
    const auto errors = log.Errors();
    // Several calls above run into the missing folder, yet the message appears once.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](const std::string& e) { return e.find("has no folder") != std::string::npos; }), 1)
        << "logged once per store";

    const Quillborne::Testing::TemporaryFolder folder("quill-prefs");
    const fs::path& root = folder.path();
    {
        // The inner scope ends the world before the temporary folder, declared outside it, is
        // removed.
        Engine::WorldOptions options;
        options.dataRoot = root;
        Engine::World world(options);
        fs::create_directories(root / "persistent" / "Cache");
        // The stream is a temporary that closes at the end of the statement, so the text is
        // complete on disk before the read below.
        std::ofstream(root / "persistent" / "Cache" / "QUILLBORNE_FileBasedPrefs")
            << R"({"IntData":[{"Key":"a","Value":5}]})";
        // The file's 5 wins over the 1 held in memory. Keeping the held value would let the save
        // below replace a player's real settings with those of a start without a folder.
        EXPECT_EQ(FileBasedPrefs::GetInt("a", 0), 5);
        EXPECT_TRUE(FileBasedPrefs::ManualySave());
    }
    // The paths found above point into a folder that is about to vanish, so the static state is
    // cleared for the tests that follow.
    FileBasedPrefs::Reset();
    FilePath::Reset();
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
