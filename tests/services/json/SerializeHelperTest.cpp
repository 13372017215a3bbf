/*
 * Drives the JSON, binary and XML save and load calls of SerializeHelper against real files in a
 * folder set up for the tests, with a few cases fed from string streams. A typical test writes a
 * small model, checks the stored text or bytes, reads it back and compares the JSON text of both
 * values. Failures are judged by three things together: the return value or exception, the number
 * of logged errors, and what is left in the folder. The build settings and the AES key slot are
 * process-wide state, so the fixture reloads the settings around the tests and several tests check
 * that the slot is empty.
 */
#include "services/json/SerializeHelper.h"

#include "services/config/BuildSettings.h"
#include "services/crypto/EncryptHelper.h"
#include "services/files/FileManager.h"
#include "tests/services/files/FilesFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Quillborne::Framework::Testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using namespace std::string_literals;

// The listing in JsonFields sets the names and the order of the JSON members, which the exact-text
// tests below depend on. Members are filled by position in brace initialisers such as {"coins",
// 120}, so reordering them changes the sample data.
struct Item {
    std::string Key;
    int Value = 0;
    static constexpr auto JsonFields = Json::Fields(Json::Field("Key", &Item::Key), Json::Field("Value", &Item::Value));
};

// Covers a nested list, a float and a text in one object. It has no equality operator, which is
// why the tests compare two models through JsonHelper::ToJson.
struct Model {
    std::vector<Item> IntData;
    float Ratio = 0;
    std::string Note;
    static constexpr auto JsonFields =
        Json::Fields(Json::Field("IntData", &Model::IntData), Json::Field("Ratio", &Model::Ratio), Json::Field("Note", &Model::Note));
};

// A second shape that shares no field with Model, used to show that a record of one type cannot be
// taken as another.
struct Other {
    int x = 0;
    static constexpr auto JsonFields = Json::Fields(Json::Field("x", &Other::x));
};

Model Sample()
{
    // The values are picked for exact checks: 0.75 has an exact float form and prints without
    // rounding, the two bytes C3 A9 are one non-ASCII character in UTF-8, and the line break must
    // be escaped in JSON.
    return Model{{{"coins", 120}, {"caf\xC3\xA9", -1}}, 0.75f, "line\nbreak"};
}

class SerializeHelperTest : public FilesTest {
protected:
    void TearDown() override
    {
        // One test replaces the shared settings through SetForTesting with keys that cannot
        // encrypt. Reloading the defaults here keeps them from leaking into the next test.
        BuildSettings::Load(BuildSettings::DefaultPath());
        FilesTest::TearDown();
    }

    fs::path Folder() const { return dataRoot() / "saves"; }
    fs::path File(const char* name = "save.json") const { return Folder() / name; }

    void SetUp() override
    {
        FilesTest::SetUp();
        // The encrypted cases take their key and IV from these settings. A failed ASSERT in SetUp
        // makes the test framework skip the test body, so no case runs on missing settings.
        ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
        fs::create_directories(Folder());
    }

    // Lists the direct children of the folder, subfolders included, so a leftover temporary file
    // shows up as an extra name. Sorting is needed because directory iteration has no defined
    // order.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Folder())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- JSON: writing ----

TEST_F(SerializeHelperTest, AnEmptyPathOrAMissingObjectWritesNothing)
{
    // An empty path and three kinds of missing object (null smart pointer, null raw pointer, empty
    // optional) return false as ordinary outcomes: nothing is logged and no file appears, with
    // encryption on or off.
    EXPECT_FALSE(SerializeHelper::SerializeJson("", Sample(), false));
    EXPECT_FALSE(SerializeHelper::SerializeJson(File(), std::unique_ptr<Model>(), false));
    EXPECT_FALSE(SerializeHelper::SerializeJson(File(), static_cast<const Model*>(nullptr), true));
    EXPECT_FALSE(SerializeHelper::SerializeJson(File(), std::optional<Model>(), false));
    EXPECT_TRUE(FolderEntries().empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SerializeHelperTest, APlainFileHoldsExactlyTheJsonTextReadableByItsOwnerOnly)
{
    ASSERT_TRUE(SerializeHelper::SerializeJson(File(), Sample(), false));
    EXPECT_EQ(ReadText(File()), R"({"IntData":[{"Key":"coins","Value":120},{"Key":"caf\u00E9","Value":-1}],"Ratio":0.75,"Note":"line\nbreak"})");
    // The mask keeps the nine read, write and execute bits and drops the special ones, so the
    // comparison means mode 0600 exactly.
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"}) << "no temporary file stays behind";

    const auto back = SerializeHelper::DeserializeJson<Model>(File(), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(JsonHelper::ToJson(*back), JsonHelper::ToJson(Sample()));
}

TEST_F(SerializeHelperTest, AnEncryptedFileHoldsTheAesTextUnderTheSaveFileKeyAndReadsBack)
{
    ASSERT_TRUE(SerializeHelper::SerializeJson(File(), Sample(), true));
    const std::string stored = ReadText(File());
    const auto& settings = BuildSettings::Instance();
    // The expected text is computed separately from the same JSON, key and IV. This works because
    // the same inputs give the same AES text; a random IV for each write would break the
    // comparison.
    EXPECT_EQ(stored, Encrypt::AesStr(JsonHelper::ToJson(Sample()), settings.Get("SaveFileKey"), settings.Get("SaveFileIV")));
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey()) << "the key slot is cleared after use";

    const auto back = SerializeHelper::DeserializeJson<Model>(File(), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IntData[0].Value, 120);
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SerializeHelperTest, AFailedWriteLeavesThePreviousFileWholeAndReportsIt)
{
    ASSERT_TRUE(SerializeHelper::SerializeJson(File(), Sample(), false));
    const std::string before = ReadText(File());

    Model unwritable = Sample();
    // JSON has no form for infinity, so this write fails while the value is being converted, and
    // the log line has to name the offending field.
    unwritable.Ratio = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(SerializeHelper::SerializeJson(File(), unwritable, false));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("Ratio"));

    // A disk that fills up half way: the file-size limit stands in for it.
    Model big = Sample();
    // 65536 characters against a limit of 4096 bytes, so the write breaks off after part of the
    // data has been accepted.
    big.Note.assign(1 << 16, 'x');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the file-size limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write call returns an error instead, which is the path under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering just the soft limit leaves the hard limit alone, so an unprivileged process can
    // raise it again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = SerializeHelper::SerializeJson(File(), big, false);
    // The limit and the handler are put back before the result is checked, because the checks and
    // the test report may write files themselves.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Errors().size(), 2u);
    // The old content survives both failures, and the listing below shows that the partly written
    // temporary file was removed as well.
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"save.json"});
}

TEST_F(SerializeHelperTest, AWriteIntoAMissingFolderOrOverAFolderIsReportedNotThrown)
{
    // Missing parent folders are not created: the final listing holds "taken" and no "no". The
    // second write targets an existing folder, which has to stay in place without a temporary file
    // beside it.
    EXPECT_FALSE(SerializeHelper::SerializeJson(Folder() / "no/such/folder/x.json", Sample(), false));
    fs::create_directories(Folder() / "taken");
    EXPECT_FALSE(SerializeHelper::SerializeJson(Folder() / "taken", Sample(), false));
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"taken"});
}

TEST_F(SerializeHelperTest, AFailedEncryptionIsLoggedAndTouchesNoFile)
{
    ASSERT_TRUE(SerializeHelper::SerializeJson(File(), Sample(), false));
    const std::string before = ReadText(File());
    // Five characters is not a valid AES key length, so encryption fails before the file from the
    // first write is replaced. The key slot must be empty after this failure too, not just after a
    // successful write.
    BuildSettings::SetForTesting({{"SaveFileKey", "short"}, {"SaveFileIV", "short"}});
    EXPECT_FALSE(SerializeHelper::SerializeJson(File(), Sample(), true));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("SerializeJson"));
    EXPECT_THAT(Errors()[0], ::testing::Not(HasSubstr("short"))) << "no key text is logged";
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey());
}

// ---- JSON: reading ----

TEST_F(SerializeHelperTest, AMissingOrEmptyFileGivesNoObjectSilentlyAndBadJsonGivesNoneWithAnError)
{
    // These cases count as "nothing saved yet" and leave the log empty. The empty file gives the
    // same result with encryption on, so it is not passed off as a failed decryption.
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>("", false));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("missing.json"), false));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(Folder(), false)) << "a folder is no file";
    WriteFile(File("empty.json"), "");
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("empty.json"), false));
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("empty.json"), true));
    EXPECT_TRUE(Errors().empty());

    // The text stops inside the array. Unlike an empty file this is damaged content, so it is
    // logged with the file name.
    WriteFile(File("bad.json"), "{\"IntData\":[");
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("bad.json"), false));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("bad.json"));

    // A file of 2^31 bytes (sparse) is refused by its length before any byte is read.
    WriteFile(File("huge.json"), "");
    // The shift is done in uintmax_t because 1 << 31 does not fit a 32-bit signed int.
    fs::resize_file(File("huge.json"), std::uintmax_t{1} << 31);
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("huge.json"), false));
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_THAT(Errors()[1], HasSubstr("2 GiB"));
    fs::remove(File("huge.json"));
    // Clearing the log lets the next case expect exactly one error again instead of a running
    // total.
    ClearLog();

    // Well-formed JSON of the wrong kind: Key must be text but holds a number. The error gives the
    // path to the value, with a zero-based list index.
    WriteFile(File("kind.json"), R"({"IntData":[{"Key":1}]})");
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("kind.json"), false));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], HasSubstr("IntData[0].Key"));
}

TEST_F(SerializeHelperTest, ReadingWithTheWrongEncryptionSettingGivesNoObjectAndAnError)
{
    ASSERT_TRUE(SerializeHelper::SerializeJson(File("secret.json"), Sample(), true));
    ASSERT_TRUE(SerializeHelper::SerializeJson(File("plain.json"), Sample(), false));
    // Both mix-ups fail with one error: AES text does not parse as JSON, and JSON text does not
    // decrypt. The attempt to decrypt plain text must also leave the key slot empty.
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("secret.json"), false));
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(File("plain.json"), true));
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_FALSE(EncryptHelper::Instance().HasAesKey());
}

// This overload fills an existing object and returns whether it did. A missing file and a broken
// one both leave Note at "kept"; a successful read replaces it.
TEST_F(SerializeHelperTest, ReadingIntoAnObjectChangesItOnlyWhenAnObjectWasRead)
{
    Model data;
    data.Note = "kept";
    EXPECT_FALSE(SerializeHelper::DeserializeJson(data, File("missing.json"), false));
    EXPECT_EQ(data.Note, "kept");
    WriteFile(File("bad.json"), "not json");
    EXPECT_FALSE(SerializeHelper::DeserializeJson(data, File("bad.json"), false));
    EXPECT_EQ(data.Note, "kept");

    ASSERT_TRUE(SerializeHelper::SerializeJson(File(), Sample(), false));
    EXPECT_TRUE(SerializeHelper::DeserializeJson(data, File(), false));
    EXPECT_EQ(data.Note, "line\nbreak");
}

TEST_F(SerializeHelperTest, AStreamIsReadToItsEndAndTakenOver)
{
    // A null stream and an empty one give no object without an error, as a missing or empty file
    // does, while the unclosed array "[1" is logged. The stream is handed over as a unique_ptr, so
    // the caller cannot use it afterwards.
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(std::unique_ptr<std::istream>(), false));
    const auto back = SerializeHelper::DeserializeJson<Model>(std::make_unique<std::istringstream>(JsonHelper::ToJson(Sample())), false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ratio, 0.75f);
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(std::make_unique<std::istringstream>(""), false));
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(SerializeHelper::DeserializeJson<Model>(std::make_unique<std::istringstream>("[1"), false));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(SerializeHelperTest, ARelativePathIsReadThroughTheFileManager)
{
    const fs::path search = dataRoot() / "search";
    WriteFile(search / "config/model.json", JsonHelper::ToJson(Sample()));
    // The relative path is resolved against the search folders registered here. The model lies
    // outside Folder(), so a find proves that the lookup went through the file manager.
    FileManager::Instance().AddSearchPath(search.string());

    const auto back = SerializeHelper::DeserializeJsonRelativePath<Model>("config/model.json", false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->IntData.size(), 2u);
    EXPECT_FALSE(SerializeHelper::DeserializeJsonRelativePath<Model>("", false));
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(SerializeHelper::DeserializeJsonRelativePath<Model>("config/none.json", false));
    // Accepts any number of reported lines, including none, as long as none of them names
    // DeserializeJson; a missing file is not to be reported a second time by the serializer.
    for (const auto& line : Errors()) EXPECT_THAT(line, ::testing::Not(HasSubstr("DeserializeJson"))) << "the file manager's report only";
    ClearLog();
    EXPECT_FALSE(SerializeHelper::DeserializeJsonRelativePath<Model>("config/model.json", true)) << "plain text is no AES text";
    EXPECT_EQ(Errors().size(), 1u);
}

// ---- Binary object form ----

TEST_F(SerializeHelperTest, TheBinaryFormReadsBackAsTheTypeItWasWrittenAs)
{
    EXPECT_FALSE(SerializeHelper::SerializeBinary("", Sample()));
    // A null pointer writes nothing, while a filled unique_ptr is written as the Model it points
    // to, as the type name checked below shows.
    EXPECT_FALSE(SerializeHelper::SerializeBinary(File("x.bin"), std::shared_ptr<Model>()));
    ASSERT_TRUE(SerializeHelper::SerializeBinary(File("model.bin"), std::make_unique<Model>(Sample())));

    const auto object = SerializeHelper::DeserializeBinary(File("model.bin"));
    ASSERT_TRUE(object);
    // The record carries the full type name, and As<T>() compares against it: asking for Other
    // throws instead of giving an object with default fields.
    EXPECT_EQ(object->TypeName, Engine::Reflect::FullName<Model>());
    const Model back = object->As<Model>();
    EXPECT_EQ(JsonHelper::ToJson(back), JsonHelper::ToJson(Sample()));
    EXPECT_THROW(object->As<Other>(), QuillborneFrameworkException) << "the caller picks the type, the file does not";

    EXPECT_FALSE(SerializeHelper::DeserializeBinary(fs::path()));
    // A missing file gives no object here, whereas DeserializeXML throws for one.
    EXPECT_FALSE(SerializeHelper::DeserializeBinary(File("missing.bin")));
}

TEST_F(SerializeHelperTest, TheBinaryRecordHasItsDocumentedLayout)
{
    // The ordered JSON type keeps insertion order, so "a" is encoded before "b" and the bytes can
    // be compared one for one.
    nlohmann::ordered_json value = {{"a", 1}, {"b", {true, nullptr, "\xC3\xA9", 0.5}}};
    const std::string bytes = BinaryObjectFormat::Encode("T", value);
    // A record is "QBOF", a version byte, the type name and one tagged value. Lengths and counts
    // are four bytes, low byte first, so the name "T" is 01 00 00 00 54. Object members are a
    // length-prefixed key followed by a value; the array holds true (02), null (00), text (06) and
    // a double (05), where 0.5 ends in E0 3F. The explicit lengths are needed because the literals
    // contain zero bytes.
    const std::string expected = std::string("QBOF\x01", 5) + std::string("\x01\0\0\0T", 5) +  // name
                                 std::string("\x08\x02\0\0\0", 5) +                          // object of two
                                 std::string("\x01\0\0\0" "a" "\x03\x01\0\0\0\0\0\0\0", 14) +
                                 std::string("\x01\0\0\0" "b" "\x07\x04\0\0\0", 10) + std::string("\x02\x00", 2) +
                                 std::string("\x06\x02\0\0\0\xC3\xA9", 7) + std::string("\x05\0\0\0\0\0\0\xE0\x3F", 9);
    EXPECT_EQ(bytes, expected);
}

TEST_F(SerializeHelperTest, AStreamMayHoldSeveralBinaryRecordsAndABadOneIsLoggedFromAStream)
{
    // Two records are joined without a separator. The second Read succeeds only if the first stops
    // exactly at the end of its own record.
    std::string both = BinaryObjectFormat::Encode(Engine::Reflect::FullName<Other>(), {{"x", 1}}) +
                       BinaryObjectFormat::Encode(Engine::Reflect::FullName<Other>(), {{"x", 2}});
    std::istringstream in(both);
    EXPECT_EQ(BinaryObjectFormat::Read(in).As<Other>().x, 1);
    EXPECT_EQ(BinaryObjectFormat::Read(in).As<Other>().x, 2);

    const std::string record = BinaryObjectFormat::Encode("T", {{"x", "text"}});
    // Cuts the record at every length from 0 to one byte short of whole. Each cut gives no object
    // and exactly one error, even the empty stream at cut 0, which a JSON read would pass over
    // silently.
    for (std::size_t cut = 0; cut < record.size(); ++cut)
        EXPECT_FALSE(SerializeHelper::DeserializeBinary(std::make_unique<std::istringstream>(record.substr(0, cut)))) << cut;
    EXPECT_EQ(Errors().size(), record.size());

    // Each row breaks one rule and names a part of the message it must produce. In the fifth, a
    // text claims 2147483647 bytes and none follow, so the length has to be checked against what
    // the stream holds. The last repeats the key "a" inside one object.
    const struct {
        std::string bytes;
        const char* why;
    } bad[] = {
        {"QBOX\x01", "does not start with"},
        {std::string("QBOF\x02", 5), "unknown version"},
        {std::string("QBOF\x01\0\0\0\0\x09", 10), "unknown value tag"},
        {std::string("QBOF\x01\0\0\0\0\x06\x01\0\0\0\xFF", 15), "not UTF-8"},
        {std::string("QBOF\x01\0\0\0\0\x06\xFF\xFF\xFF\x7F", 14), "truncated"},
        {std::string("QBOF\x01\0\0\0\0\x08\x02\0\0\0\x01\0\0\0a\0\x01\0\0\0a\0", 26), "appears twice"},
    };
    for (const auto& c : bad) {
        std::istringstream stream(c.bytes);
        try {
            BinaryObjectFormat::Read(stream);
            // Reached when Read accepts the bad bytes. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.why;
        } catch (const QuillborneFrameworkException& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.why));
        }
    }
    std::string deep = std::string("QBOF\x01\0\0\0\0", 9);
    // Each step opens an array with one element (tag 07, count 1), giving 100000 nested levels.
    // The reader must answer with an exception rather than run out of stack.
    for (int i = 0; i < 100000; ++i) deep += std::string("\x07\x01\0\0\0", 5);
    std::istringstream deepStream(deep);
    EXPECT_THROW(BinaryObjectFormat::Read(deepStream), QuillborneFrameworkException);

    // Twelve bytes are the header (5), the name (5), the object tag and the first byte of its
    // count, so the file ends inside a number.
    WriteFile(File("cut.bin"), record.substr(0, 12));
    EXPECT_THROW(SerializeHelper::DeserializeBinary(File("cut.bin")), QuillborneFrameworkException) << "a file's failure reaches the caller";
}

// ---- XML form ----

TEST_F(SerializeHelperTest, TheXmlFormIsTheW3cRepresentationOfTheJsonValue)
{
    // Objects become map elements, lists become array elements, and the member name moves into the
    // key attribute; list items carry no key. In element text < and & are escaped, but quotes stay
    // as they are.
    ASSERT_TRUE(SerializeHelper::SerializeXML(File("model.xml"), Model{{{"a<b", 1}}, 0.5f, "x & \"y\""}));
    EXPECT_EQ(ReadText(File("model.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<map xmlns=\"http://www.w3.org/2005/xpath-functions\">\n"
              "  <array key=\"IntData\">\n"
              "    <map>\n"
              "      <string key=\"Key\">a&lt;b</string>\n"
              "      <number key=\"Value\">1</number>\n"
              "    </map>\n"
              "  </array>\n"
              "  <number key=\"Ratio\">0.5</number>\n"
              "  <string key=\"Note\">x &amp; \"y\"</string>\n"
              "</map>\n");
}

TEST_F(SerializeHelperTest, TheXmlFormReadsBackEvenTextsXmlCannotCarry)
{
    Model model = Sample();
    // The s suffix makes a std::string of the full length; as a plain C string the text would end
    // at the zero byte. XML cannot carry zero or U+FFFF, and a parser turns a carriage return into
    // a line feed, so the text is stored with JSON escapes and marked escaped="true".
    model.Note = "tab\t nul\0 cr\r \xEF\xBF\xBF end"s;
    model.IntData.push_back({"key\nwith break", 3});
    ASSERT_TRUE(SerializeHelper::SerializeXML(File("model.xml"), model));
    const std::string xml = ReadText(File("model.xml"));
    EXPECT_THAT(xml, HasSubstr("<string key=\"Note\" escaped=\"true\">tab\\t nul\\u0000 cr\\r \\uFFFF end</string>"));
    const auto back = SerializeHelper::DeserializeXML<Model>(File("model.xml"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Note, model.Note);
    EXPECT_EQ(JsonHelper::ToJson(*back), JsonHelper::ToJson(model));

    // Map keys end up in an attribute, where an XML parser turns a raw tab into a space. The key
    // is therefore escaped as well, with its own marker, escaped-key.
    std::map<std::string, int> keyed{{"a\tb", 1}};
    ASSERT_TRUE(SerializeHelper::SerializeXML(File("keys.xml"), keyed));
    EXPECT_THAT(ReadText(File("keys.xml")), HasSubstr("<number escaped-key=\"true\" key=\"a\\tb\">1</number>"));
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((SerializeHelper::DeserializeXML<std::map<std::string, int>>(File("keys.xml"))), keyed);
}

TEST_F(SerializeHelperTest, HandWrittenXmlWithCommentsReferencesAndCdataIsRead)
{
    // Gathers forms that the writer does not produce: a byte order mark, single quotes, comments,
    // CRLF, spaces around = and members in another order. Note is pieced together from A (&#x41;),
    // B (&#66;), <, the CDATA text <raw> and an apostrophe. Spaces around a number are dropped,
    // and 1e2 fits an int as 100.
    WriteFile(File("hand.xml"),
              "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- saved by hand -->\n"
              "<map xmlns='http://www.w3.org/2005/xpath-functions'>\r\n"
              "  <string key='Note'>&#x41;&#66;&lt;<![CDATA[<raw>]]>&apos;</string>\n"
              "  <!-- a comment between members -->\n"
              "  <number key = \"Ratio\"> 2 </number>\n"
              "  <array key=\"IntData\"><map><string key=\"Key\">k</string><number key=\"Value\">1e2</number></map></array>\n"
              "</map>\n");
    const auto model = SerializeHelper::DeserializeXML<Model>(File("hand.xml"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Note, "AB<<raw>'");
    EXPECT_EQ(model->Ratio, 2.0f);
    EXPECT_EQ(model->IntData[0].Value, 100);
}

TEST_F(SerializeHelperTest, XmlThatIsNotTheFormIsRefusedAndAMissingFileThrows)
{
    // An empty path gives no object, but a missing file is an exception here, unlike in the JSON
    // and binary reads.
    EXPECT_FALSE(SerializeHelper::DeserializeXML<Model>(""));
    EXPECT_THROW(SerializeHelper::DeserializeXML<Model>(File("missing.xml")), QuillborneFrameworkException);

    // Each row has one fault and the message part that identifies it. "01" is refused because JSON
    // numbers have no leading zero, and object is not an element name since objects are written as
    // map. "appears twice" covers both a repeated map key and a repeated attribute.
    const struct {
        const char* xml;
        const char* why;
    } bad[] = {
        {"<!DOCTYPE map [<!ENTITY e \"x\">]><map/>", "DOCTYPE"},
        {"<map><string key=\"a\">&e;</string></map>", "unknown entity"},
        {"<map><string>no key</string></map>", "no key"},
        {"<array><string key=\"a\">x</string></array>", "key outside a map"},
        {"<map><null key=\"a\"/><null key=\"a\"/></map>", "appears twice"},
        {"<map><number key=\"a\">01</number></map>", "<number> holds"},
        {"<map><boolean key=\"a\">yes</boolean></map>", "<boolean> holds"},
        {"<map><object key=\"a\"/></map>", "unknown element"},
        {"<map>text</map>", "holds text"},
        {"<map><string key=\"a\">x</map>", "expected"},
        {"<map/><map/>", "after the root"},
        {"<map><string key=\"a\">&#0;</string></map>", "bad character reference"},
        {"<map><string key=\"a\" key=\"b\">x</string></map>", "appears twice"},
        {"<map><string key=\"a\" escaped=\"true\">\\q</string></map>", "bad escapes"},
        {"<map><string key=\"a\">\xFF</string></map>", "not UTF-8"},
    };
    for (const auto& c : bad) {
        WriteFile(File("bad.xml"), c.xml);
        try {
            (void)SerializeHelper::DeserializeXML<Model>(File("bad.xml"));
            ADD_FAILURE() << c.xml;
        } catch (const QuillborneFrameworkException& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.why)) << c.xml;
        }
    }

    std::string deep;
    // The 100000 arrays are opened and never closed. Reading into a plain JSON value keeps the
    // shape of a model out of the test, and the result must be an exception, not a stack overflow.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    WriteFile(File("deep.xml"), deep);
    EXPECT_THROW(SerializeHelper::DeserializeXML<nlohmann::ordered_json>(File("deep.xml")), QuillborneFrameworkException);
}

TEST_F(SerializeHelperTest, AnXmlOrBinaryWriteReplacesTheFileAtomically)
{
    ASSERT_TRUE(SerializeHelper::SerializeXML(File("m.xml"), Sample()));
    // The second document is shorter than the first. If the file were overwritten in place without
    // being cut, the tail of the old one would follow the root element and the read would throw.
    ASSERT_TRUE(SerializeHelper::SerializeXML(File("m.xml"), Other{5}));
    EXPECT_EQ(SerializeHelper::DeserializeXML<Other>(File("m.xml"))->x, 5);
    // A binary write that cannot create its file returns false and logs once, as the JSON write
    // does, even though a failed binary read from a file throws.
    EXPECT_FALSE(SerializeHelper::SerializeBinary(Folder() / "none/m.bin", Other{}));
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"m.xml"});
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
