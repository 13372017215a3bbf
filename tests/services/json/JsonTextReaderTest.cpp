// Reading a record from the parser's events must give what parsing the document and reading
// from it gives: the same values, or the same failure message.
#include "services/json/JsonHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Quillborne::Framework;

namespace {

// The counter is in the field list here, so it appears in the text written back. If one way of
// reading ran EndInit more often than the other, the two outcomes would differ.
struct Leaf {
    int Age = 3;
    std::string Name = "Rex";
    int inits = 0;
    void EndInit() { ++inits; }
    static constexpr auto JsonFields = Json::Fields(Json::Field("Age", &Leaf::Age), Json::Field("Name", &Leaf::Name),
                                                    Json::Field("inits", &Leaf::inits));
};

// Mixes plain members with nested, collected, nullable and dynamic ones, so that one type takes
// the reader through its different ways of storing a value.
struct Record {
    int Id = 0;
    std::string Text;
    float Speed = 0;
    bool Flag = false;
    Leaf Pet;
    std::vector<Leaf> Pets;
    std::map<std::string, int> Scores;
    std::optional<int> Maybe;
    std::unique_ptr<Leaf> Owned;
    nlohmann::ordered_json Extra;
    int Level() const { return m_level; }
    // Doubling shows whether the setter was used: a Level of 4 in the text is written back as 8,
    // while a direct write would give 4.
    void SetLevel(int level) { m_level = level * 2; }
    int m_level = 0;
    static constexpr auto JsonFields = Json::Fields(
        Json::Field("Id", &Record::Id), Json::Field("Text", &Record::Text), Json::Field("Speed", &Record::Speed),
        Json::Field("Flag", &Record::Flag), Json::Field("Pet", &Record::Pet), Json::Field("Pets", &Record::Pets),
        Json::Field("Scores", &Record::Scores), Json::Field("Maybe", &Record::Maybe), Json::Field("Owned", &Record::Owned),
        Json::Field("Extra", &Record::Extra), Json::Property("Level", &Record::Level, &Record::SetLevel));
};

// The outcome as one text: the record written back, or the failure's message.
template <typename Read>
std::string Outcome(Read read)
{
    // Only the framework's exception becomes part of the outcome. Another type of exception
    // escapes and fails the test, so a raw parser error cannot pass as a matching refusal.
    try {
        const std::optional<Record> record = read();
        return record ? JsonHelper::ToJson(*record) : "no object";
    } catch (const QuillborneFrameworkException& error) {
        return std::string("failure: ") + error.what();
    }
}

TEST(JsonTextReaderTest, ReadsWhatTheDocumentFormReadsAndRefusesWhatItRefuses)
{
    // No expected results are listed, because the two ways of reading are compared with each
    // other. The hard cases are those where an event reader has already met a bad member when a
    // later event changes the outcome: a repeat of the member makes {"Id":"x","Id":1} succeed, and
    // a syntax error further on replaces the member's own failure.
    const char* texts[] = {
        // values of every kind, nested records, collected members, unknown members
        R"({"Id":7,"Text":"a\nb\u00e9","Speed":2.5,"Flag":true,"Level":4})",
        R"({"Pet":{"Age":9,"Unknown":{"x":[1,{"y":2}]}},"Pets":[{},{"Name":"Tom"}],"Scores":{"a":1,"b":2}})",
        R"({"Maybe":5,"Owned":{"Age":1},"Extra":{"k":[1,2,{"z":null}]},"skip":[[],{}],"more":"x"})",
        R"({"Maybe":null,"Owned":null,"Pet":null,"Text":null,"Pets":null})",
        R"({"Scores":{"a":1,"a":2},"Id":1,"Id":2})",
        R"(  {"Id":1}  )", "{}", "null", "", " \r\n",
        // kinds and ranges, at every depth
        R"({"Id":"3"})", R"({"Id":1.5})", R"({"Id":3000000000})", R"({"Id":-3000000000})", R"({"Id":-7})", R"({"Pet":{"Age":99999999999}})",
        R"({"Pets":[{"Age":5000000000}]})", R"({"Id":18446744073709551616})", R"({"Id":1e3})", R"({"Text":5})", R"({"Flag":0})",
        R"({"Speed":1e39})", R"({"Pet":{"Age":true}})", R"({"Pets":[{},{"Age":"x"}]})", R"({"Pet":[]})", R"({"Pet":5})",
        R"({"Scores":{"a":"b"}})", R"({"Owned":{"Age":"x"}})", R"({"Level":"x"})", R"({"Id":null})",
        // a repeated member: only the last counts, whole, and an earlier bad one fails nothing
        R"({"Scores":{"a":{}},"Scores":{}})", R"({"Id":"x","Id":1})", R"({"Pet":{"Age":"x"},"Pet":{"Age":2}})",
        R"({"Pet":{"Name":"Tom"},"Pet":{"Age":2}})", R"({"Pet":{"Age":1},"Pet":{"Age":1}})",
        R"({"Pets":[{"Age":"x"}],"Pets":[]})", R"({"Id":1,"Id":"x"})", R"({"Pet":{"Age":1,"Age":"x"}})",
        // not a record
        "5", "\"text\"", "[1,2]", "true",
        // not JSON, also where a member is bad as well: the parse failure comes first
        "{", R"({"Id":1,})", "tru", "{} {}", "{\"Text\":\"\xFF\"}", R"({"Id":"x"} junk)", R"({"Id":"x",)",
        R"({"Pet":{"Age":"x"})", "{\"Text\":\"\x01\"}", R"({"Id":01})", R"({"Text":"\ud800"})",
    };
    for (const char* text : texts) {
        const std::string fromEvents = Outcome([&] { return JsonHelper::FromJson<Record>(text); });
        // The reference way takes two steps: the whole text is parsed into a document, then the
        // record is read from it. Syntax errors therefore come before any member is looked at.
        const std::string fromDocument = Outcome([&] { return JsonHelper::FromJsonValue<Record>(JsonHelper::Parse(text, Engine::Reflect::FullName<Record>())); });
        // Messages are compared as well as values, so a refusal with another path or another
        // wording is a failure too.
        EXPECT_EQ(fromEvents, fromDocument) << text;
    }
}

TEST(JsonTextReaderTest, EndInitRunsOnceOnTheRecordAndOnEachNestedRecord)
{
    const auto leaf = JsonHelper::FromJson<Leaf>(R"({"Age":1})");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->inits, 1);
    // Empty objects are enough to cause the call, both for an element of a list and for an object
    // that reading has to create behind a pointer.
    const auto record = JsonHelper::FromJson<Record>(R"({"Pet":{"Age":2},"Pets":[{}],"Owned":{}})");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Pet.inits, 1);
    EXPECT_EQ(record->Pets.at(0).inits, 1);
    EXPECT_EQ(record->Owned->inits, 1);
}

// Contains itself through a pointer, so a text can nest records to whatever depth a test needs.
struct Deep {
    std::unique_ptr<Deep> next;
    Leaf leaf;
    static constexpr auto JsonFields = Json::Fields(Json::Field("next", &Deep::next), Json::Field("leaf", &Deep::leaf));
};

TEST(JsonTextReaderTest, NestingBeyondTheCapIsRefusedBeforeReading)
{
    std::string deep;
    // The <= makes MaxReadDepth + 1 objects, one more than the cap. The closing braces below match
    // that number, so the text is well-formed and only its depth is at fault.
    for (int i = 0; i <= Json::MaxReadDepth; ++i) deep += R"({"next":)";
    deep += "null";
    deep.append(Json::MaxReadDepth + 1, '}');
    EXPECT_THROW(JsonHelper::FromJson<Deep>(deep), QuillborneFrameworkException);
}

}  // namespace
