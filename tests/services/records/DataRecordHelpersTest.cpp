// The two settings backends: what they share (defaults, objects, persistence) and where they
// differ (booleans as ints in the preference store, an array per kind in the save file).
#include "platform/engine/PlayerPrefs.h"
#include "services/records/DefaultDataRecordHelper.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/services/records/RecordsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillborne::Framework::Testing {
namespace {

using DataRecord::DefaultDataRecordHelper;
using DataRecord::FileBasedDataRecordHelper;
using ::testing::HasSubstr;

// Sample object for the object tests. JsonFields ties the JSON names to the members, and the
// defaulted comparison checks both of them, so a test sees any member that was lost on the way.
struct Profile {
    std::string name;
    int level = 1;
    bool operator==(const Profile&) const = default;
    static constexpr auto JsonFields = Json::Fields(Json::Field("name", &Profile::name), Json::Field("level", &Profile::level));
};

// Typed fixture: a test written once runs for both backends. The base class depends on the
// template parameter, so the test bodies reach its members through this->.
template <typename Helper>
class DataRecordHelpers : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // The flag is static state of FileBasedPrefs, not of the helper, so it is set again for
        // each test.
        FileBasedPrefs::SetIsEncrypt(false);
    }

    // The next run of the process, as far as the backend's store is concerned.
    void Restart()
    {
        // Both stores are restarted whichever backend is under test, which lets a test stay
        // ignorant of the backend it runs on.
        RecordsTest::Restart();
        Engine::PlayerPrefs::Reload();
    }

    Helper helper;
};

using Backends = ::testing::Types<DefaultDataRecordHelper, FileBasedDataRecordHelper>;
TYPED_TEST_SUITE(DataRecordHelpers, Backends);

TYPED_TEST(DataRecordHelpers, MissingSettingsReadAsTheirDefaults)
{
    auto& h = this->helper;
    EXPECT_TRUE(h.Load());
    // Without a default argument a missing setting reads as the zero value of its kind: false, 0,
    // 0.0f or an empty text.
    EXPECT_FALSE(h.GetBool("b"));
    EXPECT_TRUE(h.GetBool("b", true));
    EXPECT_EQ(h.GetInt("i"), 0);
    EXPECT_EQ(h.GetInt("i", 5), 5);
    EXPECT_EQ(h.GetFloat("f"), 0.0f);
    EXPECT_EQ(h.GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(h.GetString("s"), "");
    EXPECT_EQ(h.GetString("s", "d"), "d");
    // Checked after the reads: asking with a default must not store that default.
    EXPECT_FALSE(h.HasKey("s"));
}

TYPED_TEST(DataRecordHelpers, SavedSettingsAreThereInTheNextRun)
{
    auto& h = this->helper;
    h.SetBool("b", true);
    h.SetInt("i", -3);
    h.SetFloat("f", 0.125f);
    h.SetString("s", "text");
    h.SetObject("o", Profile{"Ann", 4});
    ASSERT_TRUE(h.Save());
    // The helper object lives on across the restart, so the values below have to come from the
    // backend's store.
    this->Restart();
    EXPECT_TRUE(h.GetBool("b"));
    EXPECT_EQ(h.GetInt("i"), -3);
    EXPECT_EQ(h.GetFloat("f"), 0.125f);
    EXPECT_EQ(h.GetString("s"), "text");
    // The template keyword is needed because the type of h depends on the type parameter.
    EXPECT_EQ(h.template GetObject<Profile>("o"), (Profile{"Ann", 4}));
}

TYPED_TEST(DataRecordHelpers, AnObjectReadsAsTheDefaultUntilItsNameHoldsAText)
{
    auto& h = this->helper;
    const Profile fallback{"none", 0};
    EXPECT_EQ(h.template GetObject<Profile>("p"), std::nullopt);
    EXPECT_EQ(h.template GetObject<Profile>("p", fallback), fallback);
    h.SetInt("p", 3);  // an int is no text
    EXPECT_EQ(h.template GetObject<Profile>("p", fallback), fallback);
    h.SetString("p", R"({"level":9})");
    // The fallback is used whole or not at all. The text has no name, so name comes from Profile's
    // own initializer and is empty, not "none" as in the fallback.
    EXPECT_EQ(h.template GetObject<Profile>("p", fallback), (Profile{"", 9}));
}

TYPED_TEST(DataRecordHelpers, AStoredTextThatIsNoObjectIsLoggedAndReadsAsTheDefault)
{
    auto& h = this->helper;
    // Two different failures follow, text that does not parse and JSON with a member of the wrong
    // type. Each logs one error, and the second must name the member.
    h.SetString("p", "{not json");
    EXPECT_EQ(h.template GetObject<Profile>("p", Profile{"d", 2}), (Profile{"d", 2}));
    h.SetString("p", R"({"level":"high"})");
    EXPECT_EQ(h.template GetObject<Profile>("p"), std::nullopt);
    ASSERT_EQ(this->Errors().size(), 2u);
    EXPECT_THAT(this->Errors()[1], HasSubstr("level"));
}

TYPED_TEST(DataRecordHelpers, DeletingRemovesOneNameOrAll)
{
    auto& h = this->helper;
    h.SetInt("a", 1);
    h.SetString("b", "x");
    h.DeleteKey("a");
    EXPECT_FALSE(h.HasKey("a"));
    EXPECT_TRUE(h.HasKey("b"));
    h.DeleteAll();
    EXPECT_FALSE(h.HasKey("b"));
}

class DefaultBackend : public RecordsTest {
protected:
    DefaultDataRecordHelper helper;
};

TEST_F(DefaultBackend, ABooleanIsStoredAsTheIntOneOrZero)
{
    helper.SetBool("a", true);
    EXPECT_EQ(helper.GetInt("a"), 1);
    helper.SetBool("a", false);
    // The default of 7 shows that the 0 was really stored; a missing entry would have given 7.
    EXPECT_EQ(helper.GetInt("a", 7), 0);
    helper.SetInt("n", 5);
    // A boolean read is a test for non-zero, not for the value 1.
    EXPECT_TRUE(helper.GetBool("n"));
}

TEST_F(DefaultBackend, AFailedWriteOfTheStoreIsReported)
{
    helper.SetInt("a", 1);
    const std::filesystem::path file = Engine::PlayerPrefs::FilePath();
    std::filesystem::create_directories(file);  // a folder where the file should go
    EXPECT_FALSE(helper.Save());
}

class FileBackend : public RecordsTest {
protected:
    FileBasedDataRecordHelper helper;
};

TEST_F(FileBackend, EachKindKeepsItsOwnArray)
{
    helper.SetBool("a", true);
    // The boolean sits in another array, so the int read finds nothing and gives 0, while HasKey
    // looks across the kinds.
    EXPECT_EQ(helper.GetInt("a"), 0);
    EXPECT_TRUE(helper.HasKey("a"));
    helper.SetInt("a", 3);
    EXPECT_TRUE(helper.GetBool("a"));
    EXPECT_EQ(helper.GetInt("a"), 3);
    EXPECT_TRUE(FileBasedPrefs::HasKeyForBool("a"));
    EXPECT_TRUE(FileBasedPrefs::HasKeyForInt("a"));
}

TEST_F(FileBackend, DeleteAllEmptiesTheFileWithoutASave)
{
    FileBasedPrefs::SetIsEncrypt(false);
    helper.SetInt("a", 1);
    ASSERT_TRUE(helper.Save());
    // No Save follows: the file still holds "a" from the save above, and DeleteAll itself has to
    // rewrite it.
    helper.DeleteAll();
    EXPECT_EQ(ReadText(PlainSaveFile()), kEmptyModel);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
