/*
 * Checks the conversion between C++ objects and JSON text in both directions. The sample types
 * name their members in a JsonFields list, which sets the member names and the order of writing.
 * Most tests write an object and compare the exact text, or read a text and look at the members or
 * at the path named in the failure. Others follow the EndInit call made after an object is read,
 * cloning, property accessors, types described from outside, and the limit on nesting.
 */
#include "services/json/JsonHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Quillborne::Framework;
using ::testing::HasSubstr;

namespace {

// A plain aggregate, so the tests can fill it with a brace list in member order.
struct CoreData {
    int level = 0;
    std::string name;
    std::vector<int> items;
    float speed = 0;

    static constexpr auto JsonFields = Json::Fields(Json::Field("level", &CoreData::level), Json::Field("name", &CoreData::name),
                                                    Json::Field("items", &CoreData::items), Json::Field("speed", &CoreData::speed));
};

// The signed 8-bit base and the negative value matter because enums are written as their numbers:
// Glad becomes 2, and as a map key it becomes "2".
enum class Mood : std::int8_t { Calm = -1, Glad = 2 };

// The defaults "Rex" and 3 differ from empty values, so a test can tell a member that was left
// alone from one that was read or cleared.
struct Pet {
    std::string Name = "Rex";
    int Age = 3;
    int inits = 0;  // not listed: counts EndInit calls

    void EndInit() { ++inits; }
    static constexpr auto JsonFields = Json::Fields(Json::Field("Name", &Pet::Name), Json::Field("Age", &Pet::Age));
};

// Holds the kinds of member the converter is tested with: numbers of several widths, an enum,
// containers, nested records, nullable members and a dynamic value. The unique_ptr makes the type
// move-only.
struct Everything {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    double ratio = 0;
    Mood mood = Mood::Calm;
    std::array<int, 2> pair{};
    std::map<std::string, int> scores;
    std::unordered_map<int, std::string> byId;
    std::map<Mood, bool> byMood;
    Pet pet;
    std::vector<Pet> pets;
    std::optional<int> maybe;
    std::unique_ptr<Pet> owned;
    std::shared_ptr<Pet> shared;
    nlohmann::ordered_json extra;

    static constexpr auto JsonFields = Json::Fields(
        Json::Field("flag", &Everything::flag), Json::Field("i8", &Everything::i8), Json::Field("u8", &Everything::u8),
        Json::Field("i16", &Everything::i16), Json::Field("u16", &Everything::u16), Json::Field("i64", &Everything::i64),
        Json::Field("u64", &Everything::u64), Json::Field("ratio", &Everything::ratio), Json::Field("mood", &Everything::mood),
        Json::Field("pair", &Everything::pair), Json::Field("scores", &Everything::scores), Json::Field("byId", &Everything::byId),
        Json::Field("byMood", &Everything::byMood), Json::Field("pet", &Everything::pet), Json::Field("pets", &Everything::pets),
        Json::Field("maybe", &Everything::maybe), Json::Field("owned", &Everything::owned), Json::Field("shared", &Everything::shared),
        Json::Field("extra", &Everything::extra));
};

// ---- Writing ----

TEST(JsonHelperTest, AnObjectIsWrittenCompactlyWithItsMembersInListOrder)
{
    // A whole floating-point value still shows its point, so a speed of 0 is written as 0.0, and
    // an empty vector is written as [] and not left out.
    EXPECT_EQ(JsonHelper::ToJson(CoreData{}), R"({"level":0,"name":"","items":[],"speed":0.0})");
    EXPECT_EQ(JsonHelper::ToJson(CoreData{7, "Ann", {1, 2}, 2.5f}), R"({"level":7,"name":"Ann","items":[1,2],"speed":2.5})");
}

TEST(JsonHelperTest, ATextWithALineFeedAndANonAsciiCharacterIsWrittenWithEscapes)
{
    EXPECT_EQ(JsonHelper::ToJson(CoreData{1, "line\n\xC3\xA9t\xC3\xA9", {}, 0}), R"({"level":1,"name":"line\n\u00E9t\u00E9","items":[],"speed":0.0})");
}

TEST(JsonHelperTest, EverySupportedKindHasItsJsonForm)
{
    Everything all;
    all.flag = true;
    // The integers sit at the ends of their ranges or beyond 32 bits, so a writer that passed them
    // through a narrower or wrongly signed type would change the text. The 8-bit ones must also
    // come out as numbers, not as characters.
    all.i8 = -128;
    all.u8 = 255;
    all.i16 = -32768;
    all.u16 = 65535;
    all.i64 = -9000000000;
    all.u64 = 18446744073709551615ull;
    all.ratio = 0.25;
    all.mood = Mood::Glad;
    all.pair = {4, 5};
    all.scores = {{"b", 2}, {"a", 1}};
    // The hash map has no order of its own, yet the expected text lists its keys by number: -1, 2,
    // 10. Sorting them as text would put "10" before "2".
    all.byId = {{10, "ten"}, {2, "two"}, {-1, "minus"}};
    all.byMood = {{Mood::Glad, true}};
    all.pets = {Pet{"Tom", 1}};
    all.maybe = 9;
    all.shared = std::make_shared<Pet>();
    all.extra = nlohmann::ordered_json::parse(R"({"y":[1,"\u00e9"],"x":null})");
    EXPECT_EQ(JsonHelper::ToJson(all),
              R"({"flag":true,"i8":-128,"u8":255,"i16":-32768,"u16":65535,"i64":-9000000000,"u64":18446744073709551615,)"
              R"("ratio":0.25,"mood":2,"pair":[4,5],"scores":{"a":1,"b":2},"byId":{"-1":"minus","2":"two","10":"ten"},)"
              R"("byMood":{"2":true},"pet":{"Name":"Rex","Age":3},"pets":[{"Name":"Tom","Age":1}],"maybe":9,"owned":null,)"
              R"("shared":{"Name":"Rex","Age":3},"extra":{"y":[1,"\u00E9"],"x":null}})");
}

TEST(JsonHelperTest, MissingReferencesAtTheTopAreNull)
{
    EXPECT_EQ(JsonHelper::ToJson(std::unique_ptr<Pet>()), "null");
    // The cast gives the null pointer a pointee type, which a bare nullptr does not have.
    EXPECT_EQ(JsonHelper::ToJson(static_cast<const Pet*>(nullptr)), "null");
    EXPECT_EQ(JsonHelper::ToJson(std::optional<int>()), "null");
    const Pet pet;
    EXPECT_EQ(JsonHelper::ToJson(&pet), R"({"Name":"Rex","Age":3})");
    EXPECT_EQ(JsonHelper::ToJson("a\"b"), R"("a\"b")");
    EXPECT_EQ(JsonHelper::ToJson(std::vector<double>{1, 0.5}), "[1.0,0.5]");
}

TEST(JsonHelperTest, ANumberWithoutAJsonFormIsRefusedNamingTheMember)
{
    CoreData data;
    data.speed = std::numeric_limits<float>::quiet_NaN();
    // EXPECT_THROW would only show that something was thrown. Catching by hand lets the test check
    // that the message names both the member and the value.
    try {
        (void)JsonHelper::ToJson(data);
        FAIL() << "NaN was written";
    } catch (const QuillborneFrameworkException& error) {
        EXPECT_THAT(error.what(), HasSubstr("'speed'"));
        EXPECT_THAT(error.what(), HasSubstr("NaN"));
    }
}

// ---- Reading ----

TEST(JsonHelperTest, WhatIsWrittenReadsBackTheSame)
{
    Everything all;
    all.i64 = std::numeric_limits<std::int64_t>::min();
    all.u64 = std::numeric_limits<std::uint64_t>::max();
    // In doubles this sum is 0.30000000000000004, not 0.3, so it needs all its digits in the text
    // to compare equal after reading.
    all.ratio = 0.1 + 0.2;
    all.scores = {{"\xE4\xB8\xAD", 1}};
    all.byId = {{3, "x\ty"}};
    all.pets = {Pet{"A", 1}, Pet{"B", 2}};
    all.owned = std::make_unique<Pet>(Pet{"Own", 5});
    all.extra = nlohmann::ordered_json::parse(R"({"z":1.5,"a":[true]})");
    const std::string text = JsonHelper::ToJson(all);
    const auto back = JsonHelper::FromJson<Everything>(text);
    ASSERT_TRUE(back);
    // The struct has no equality operator, so the two objects are compared by writing the second
    // one and matching the texts.
    EXPECT_EQ(JsonHelper::ToJson(*back), text);
    EXPECT_EQ(back->ratio, all.ratio);
    ASSERT_TRUE(back->owned);
    EXPECT_EQ(back->owned->Name, "Own");
    EXPECT_EQ(back->extra.begin().key(), "z") << "dynamic values keep their member order";
}

TEST(JsonHelperTest, MembersAreMatchedByNameUnknownOnesSkippedMissingOnesKeepTheirDefaults)
{
    // Matching is case-sensitive: "name" does not reach the member Name, which keeps "Rex". The
    // unknown member is skipped together with everything nested in it.
    const auto data = JsonHelper::FromJson<Pet>(R"({"unknown":{"deep":[1,2]},"Age":9,"name":"lower-case is another name"})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Age, 9);
    EXPECT_EQ(data->Name, "Rex");
}

TEST(JsonHelperTest, EmptyTextAndNullGiveNoObject)
{
    // Blank text and a null are no errors: they give an empty result, which callers must check
    // before using it.
    for (const char* text : {"", "   \n", "null", " null "}) EXPECT_FALSE(JsonHelper::FromJson<Pet>(text)) << '"' << text << '"';
}

TEST(JsonHelperTest, TextThatIsNotJsonThrows)
{
    // In turn: an object cut off, a trailing comma, a literal cut short, a byte that is not valid
    // UTF-8, and a second value after the first.
    for (const char* text : {"{", "{\"Age\":1,}", "tru", "{\"Name\":\"\xFF\"}", "{} {}"})
        EXPECT_THROW(JsonHelper::FromJson<Pet>(text), QuillborneFrameworkException) << text;
}

TEST(JsonHelperTest, AMemberOfTheWrongKindOrRangeThrowsNamingItsPath)
{
    // Each message must hold both the member and the reason. 3000000000 is an integer but lies
    // above 2147483647, the largest signed 32-bit value, so it fails by range and not by kind.
    const struct {
        const char* text;
        const char* path;
        const char* reason;
    } cases[] = {
        {R"({"Age":"3"})", "'Age'", "expected an integer, found a string"},
        {R"({"Age":1.5})", "'Age'", "expected an integer"},
        {R"({"Age":3000000000})", "'Age'", "does not fit in a signed 32-bit integer"},
        {R"({"Name":5})", "'Name'", "expected a string, found an integer"},
        {R"({"Age":null})", "'Age'", "found null"},
    };
    for (const auto& c : cases) {
        try {
            (void)JsonHelper::FromJson<Pet>(c.text);
            // ADD_FAILURE records the failure and lets the loop go on, where FAIL would leave the
            // test at the first bad case.
            ADD_FAILURE() << c.text << " was read";
        } catch (const QuillborneFrameworkException& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.path)) << c.text;
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.text;
        }
    }

    // Shows how a path is built: members are joined by dots, an array index stands in brackets and
    // counts from 0, and a map key stands in brackets and quotes. The second pet fails as
    // pets[1].Age because the first one, {}, is fine. An array of fixed size refuses a third
    // element instead of dropping it.
    const struct {
        const char* text;
        const char* path;
    } nested[] = {
        {R"({"pets":[{},{"Age":true}]})", "'pets[1].Age'"},
        {R"({"scores":{"a":1,"b":"2"}})", "'scores[\"b\"]'"},
        {R"({"byId":{"x":"y"}})", "'byId[\"x\"]'"},
        {R"({"u8":256})", "'u8'"},
        {R"({"u64":-1})", "'u64'"},
        {R"({"pair":[1,2,3]})", "'pair'"},
        {R"({"flag":0})", "'flag'"},
        {R"({"mood":"Glad"})", "'mood'"},
        {R"({"pet":[]})", "'pet'"},
        {R"({"owned":{"Age":"x"}})", "'owned.Age'"},
    };
    for (const auto& c : nested) {
        try {
            (void)JsonHelper::FromJson<Everything>(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const QuillborneFrameworkException& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.path)) << c.text;
        }
    }
}

TEST(JsonHelperTest, NumbersAreTakenInWhateverFormFitsTheMember)
{
    // The value decides, not the spelling: 1e3 is the whole number 1000 and -128.0 is -128, so
    // both fit integer members, and the integer 2 fits a double.
    const auto all = JsonHelper::FromJson<Everything>(R"({"i16":1e3,"ratio":2,"u64":18446744073709551615,"i8":-128.0})");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->i16, 1000);
    EXPECT_EQ(all->ratio, 2.0);
    EXPECT_EQ(all->u64, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(all->i8, -128);
    EXPECT_THROW(JsonHelper::FromJson<CoreData>(R"({"speed":1e39})"), QuillborneFrameworkException) << "beyond a float";
    // This is 2 to the power of 63, one more than the largest signed 64-bit value. A check done in
    // doubles must not let it pass, since that largest value itself rounds up to this number.
    EXPECT_THROW(JsonHelper::FromJson<Everything>(R"({"i64":9223372036854775808.0})"), QuillborneFrameworkException);
}

TEST(JsonHelperTest, NullEmptiesNullableMembersAndCountsAsMissingForTextsContainersAndObjects)
{
    // Null clears what can be empty, here maybe, owned, shared and the dynamic value. For pet and
    // for a text it acts as if the member were missing, so the default stays. A plain number
    // refuses it, as the Age case of the wrong-kind test shows.
    const auto all = JsonHelper::FromJson<Everything>(
        R"({"maybe":null,"owned":null,"shared":null,"scores":null,"pets":null,"pet":null,"extra":null})");
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->maybe);
    EXPECT_FALSE(all->owned);
    EXPECT_EQ(all->pet.Name, "Rex");
    EXPECT_TRUE(all->extra.is_null());
    const auto pet = JsonHelper::FromJson<Pet>(R"({"Name":null})");
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->Name, "Rex");
}

// The containers start out filled, so a read that appended would leave the old elements behind and
// be noticed.
struct WithDefaults {
    std::vector<int> list{9, 9};
    std::map<std::string, int> map{{"old", 1}};
    static constexpr auto JsonFields = Json::Fields(Json::Field("list", &WithDefaults::list), Json::Field("map", &WithDefaults::map));
};

TEST(JsonHelperTest, ContainersAreReplacedNotAppendedTo)
{
    // Both containers lose their defaults: the list becomes just 1, and "old" is gone from the
    // map. Of the two "new" entries the value 3 remains.
    const auto read = JsonHelper::FromJson<WithDefaults>(R"({"list":[1],"map":{"new":2,"new":3}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->list, std::vector<int>{1});
    EXPECT_EQ(read->map, (std::map<std::string, int>{{"new", 3}})) << "a repeated key: the last one holds";
}

// ---- The initialise protocol ----

TEST(JsonHelperTest, EndInitRunsOnceOnEveryObjectReadIncludingNestedOnes)
{
    const auto pet = JsonHelper::FromJson<Pet>(R"({"Age":1})");
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->inits, 1);
    // An empty object still counts as an object read, so each {} gives one call. The text has no
    // "shared", so no object is made for it and the pointer stays null.
    const auto all = JsonHelper::FromJson<Everything>(R"({"pet":{},"pets":[{},{}],"owned":{}})");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->pet.inits, 1);
    EXPECT_EQ(all->pets[0].inits, 1);
    EXPECT_EQ(all->pets[1].inits, 1);
    EXPECT_EQ(all->owned->inits, 1);
    EXPECT_EQ(all->shared, nullptr);
}

TEST(JsonHelperTest, CloneGivesAnEqualButSeparateObjectOnWhichEndInitHasRun)
{
    Everything original;
    original.pets = {Pet{"A", 1}};
    original.owned = std::make_unique<Pet>(Pet{"B", 2});
    // The unique_ptr rules out the copy constructor, so an independent copy has to come from
    // Clone.
    const Everything copy = JsonHelper::Clone(original);
    EXPECT_EQ(JsonHelper::ToJson(copy), JsonHelper::ToJson(original));
    EXPECT_NE(copy.owned.get(), original.owned.get());
    // The counter is not in the field list, so it differs here without upsetting the text
    // comparison above: 1 on the clone, while the original stays at 0 because cloning does not
    // touch it.
    EXPECT_EQ(copy.pets[0].inits, 1);
    EXPECT_EQ(original.pets[0].inits, 0);
    // Changing the original after the clone shows that the two share no pets.
    original.pets[0].Name = "changed";
    EXPECT_EQ(copy.pets[0].Name, "A");
    EXPECT_EQ(JsonHelper::Clone(std::unique_ptr<Pet>()), nullptr);
}

// ---- Field lists ----

struct Base {
    int Id = 0;
    static constexpr auto JsonFields = Json::Fields(Json::Field("Id", &Base::Id));
};

// The base's list is passed as the first entry of the derived list, so Id is written before Key.
// Reading goes by name, and there the order in the text does not matter.
struct Row : Base {
    std::string Key;
    static constexpr auto JsonFields = Json::Fields(Base::JsonFields, Json::Field("Key", &Row::Key));
};

class Account {
    int m_level = 1;
    std::string m_secret = "s";

public:
    // Level names both the getter and the setter, so the list below has to pick each one with a
    // cast. Title has one form and needs none.
    int Level() const { return m_level; }
    // The clamp leaves a trace of the setter: reading -3 gives 0, while a direct write to the
    // member would have kept -3.
    void Level(int level) { m_level = level < 0 ? 0 : level; }
    // Worked out from the level and without a setter. The list therefore gives only a getter, and
    // the member is written but not read.
    std::string Title() const { return "Lv" + std::to_string(m_level); }

    // Private members may be listed: the list is the type's own.
    static constexpr auto JsonFields = Json::Fields(
        Json::Property("Level", static_cast<int (Account::*)() const>(&Account::Level), static_cast<void (Account::*)(int)>(&Account::Level)),
        Json::Property("Title", &Account::Title), Json::Field("secret", &Account::m_secret));
};

TEST(JsonHelperTest, ADerivedTypeExtendsItsBaseList)
{
    EXPECT_EQ(JsonHelper::ToJson(Row{{4}, "k"}), R"({"Id":4,"Key":"k"})");
    const auto row = JsonHelper::FromJson<Row>(R"({"Key":"x","Id":8})");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Id, 8);
    EXPECT_EQ(row->Key, "x");
}

TEST(JsonHelperTest, PropertiesGoThroughTheirAccessorsAndReadOnlyOnesAreOnlyWritten)
{
    Account account;
    account.Level(5);
    EXPECT_EQ(JsonHelper::ToJson(account), R"({"Level":5,"Title":"Lv5","secret":"s"})");
    // The text's Title is dropped without an error. Written back, it is "Lv0", computed from the
    // clamped level.
    const auto read = JsonHelper::FromJson<Account>(R"({"Level":-3,"Title":"ignored","secret":"t"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Level(), 0) << "the setter ran";
    EXPECT_EQ(JsonHelper::ToJson(*read), R"({"Level":0,"Title":"Lv0","secret":"t"})");
}

struct Vec2 {
    float x = 0, y = 0;
};

}  // namespace

// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before this one and opened again after it.
template <>
struct Quillborne::Framework::Json::Describe<Vec2> {
    static constexpr auto JsonFields = Json::Fields(Json::Field("x", &Vec2::x), Json::Field("y", &Vec2::y));
};

namespace {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
};

}  // namespace

// A form of its own: "#RRGGBB".
template <>
struct Quillborne::Framework::Json::Converter<Colour> {
    static void Write(JsonWriter& writer, const Colour& c)
    {
        // Room for the hash sign, six hex digits and the closing zero: 1 + 6 + 1 = 8.
        char text[8];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
        writer.String(text);
    }
    static void Read(const nlohmann::ordered_json& json, Colour& c)
    {
        unsigned r = 0, g = 0, b = 0;
        // The kind is tested first, because get_ref throws the JSON library's own exception for a
        // value that is not a string. %2x stores into an unsigned int, which is why the channels
        // are read into wider variables and narrowed afterwards. The result 3 means that all three
        // channels were found; "red" already fails at the hash sign.
        if (!json.is_string() || std::sscanf(json.get_ref<const std::string&>().c_str(), "#%2x%2x%2x", &r, &g, &b) != 3)
            throw JsonError("expected a colour text");
        c = Colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    }
};

namespace {

struct Sprite {
    Vec2 at;
    Colour tint;
    static constexpr auto JsonFields = Json::Fields(Json::Field("at", &Sprite::at), Json::Field("tint", &Sprite::tint));
};

TEST(JsonHelperTest, TypesThatCannotHoldAListAreDescribedOrConvertedFromOutside)
{
    // The channels 255, 16 and 0 give FF, 10 and 00, so the zero padding is covered as well.
    const Sprite sprite{{1.5f, -2}, {255, 16, 0}};
    EXPECT_EQ(JsonHelper::ToJson(sprite), R"({"at":{"x":1.5,"y":-2.0},"tint":"#FF1000"})");
    const auto back = JsonHelper::FromJson<Sprite>(JsonHelper::ToJson(sprite));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tint.g, 16);
    EXPECT_EQ(back->at.y, -2.0f);
    try {
        (void)JsonHelper::FromJson<Sprite>(R"({"tint":"red"})");
        FAIL() << "a bad colour was read";
    } catch (const QuillborneFrameworkException& error) {
        // The converter throws only the reason. The member's name in front of it is added by the
        // code that called the converter.
        EXPECT_THAT(error.what(), HasSubstr("'tint': expected a colour text"));
    }
}

// ---- Hostile input ----

struct Node {
    // A vector may be declared with an element type that is still incomplete, which lets the node
    // hold nodes of its own type.
    std::vector<Node> children;
    std::unique_ptr<Node> next;
    static constexpr auto JsonFields = Json::Fields(Json::Field("children", &Node::children), Json::Field("next", &Node::next));
};

TEST(JsonHelperTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    std::string deep;
    // Builds 100000 nested objects around one null, with just as many closing braces. The text is
    // well-formed JSON, so only its depth can be the reason for refusing it.
    for (int i = 0; i < 100000; ++i) deep += R"({"next":)";
    deep += "null";
    deep.append(100000, '}');
    EXPECT_THROW(JsonHelper::FromJson<Node>(deep), QuillborneFrameworkException);

    std::string arrays(100000, '[');
    arrays.append(100000, ']');
    EXPECT_THROW(JsonHelper::FromJson<nlohmann::ordered_json>(arrays), QuillborneFrameworkException) << "also for dynamic values";
    // The text value starts with an escaped quote, followed by 600 opening brackets. A depth count
    // that took that quote for the end of the text would count the brackets as nesting and refuse
    // a flat object.
    EXPECT_TRUE(JsonHelper::FromJson<nlohmann::ordered_json>(R"({"a":"\")" + std::string(600, '[') + "\"}"))
        << "brackets inside texts are no nesting";

    std::string shallow = "null";
    // Each round wraps the text so far as the next node, giving 100 levels that must still be
    // accepted. Members stand in list order and without spaces, so that writing the result gives
    // the identical text.
    for (int i = 0; i < 100; ++i) shallow = R"({"children":[{"children":[],"next":null}],"next":)" + shallow + "}";
    const auto node = JsonHelper::FromJson<Node>(shallow);
    ASSERT_TRUE(node);
    EXPECT_EQ(JsonHelper::ToJson(*node), shallow);
}

}  // namespace

TEST(JsonHelperFloats, TheLargestFloatsReadBackExactly)
{
    // At the ends of the range there is no room for rounding: a text slightly too large would be
    // refused on reading, and one slightly too small could turn the smallest positive float into
    // 0.
    for (float extreme : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::denorm_min()}) {
        CoreData data;
        data.speed = extreme;
        auto back = JsonHelper::FromJson<CoreData>(JsonHelper::ToJson(data));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->speed, extreme);
    }
    // The largest float is about 3.4028e38, so 3.5e38 is only just too large. It must be refused
    // and not become infinity.
    EXPECT_THROW(JsonHelper::FromJson<CoreData>(R"({"speed":3.5e38})"), Quillborne::Framework::QuillborneFrameworkException)
        << "beyond the largest float";
}
