/*
 * Checks typed variables and the Decimal number through what they report, print, accept and
 * refuse. A table of sample variables drives two tests that put the same questions to each row,
 * and the tests after them take up resets, refused values, conversions and handles. Handle tests
 * destroy the target and then ask the variable again, which shows that holding a handle does not
 * keep the target alive. The Decimal tests cover parsing, range limits and equality across scales.
 */
#include "kernel/variable/Variable.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Testing {
namespace {

// One row of the table: how to make a variable and what it must then report. A new kind gets both
// table-driven tests by adding a row.
struct KindCase {
    const char* label;
    // A factory rather than a finished variable, because the round-trip test needs two separate
    // instances of the same row.
    std::function<std::shared_ptr<Variable>()> make;
    // A reference, since type_info cannot be copied; the object behind a typeid lives until the
    // program ends, so it stays valid.
    const std::type_info& type;
    std::string typeName;
    std::string text;
};

// Values sit at the edges where printing could go wrong: the lowest Int64, the highest UInt64,
// 0.1f that must print as "0.1" and not as its widened double, and a character outside the basic
// plane that takes two UTF-16 units but four UTF-8 bytes. Handle kinds are made empty, so their
// text is "<Null>" and no engine world is needed.
std::vector<KindCase> KindCases()
{
    using namespace std::chrono;
    // A leap day with single-digit parts checks the zero padding. The 750 milliseconds must
    // neither show nor round the seconds up: the expected text ends in 07:05:09.
    const DateTime moment = sys_days{year{2024} / 2 / 29} + hours{7} + minutes{5} + seconds{9} + milliseconds{750};
    return {
        {"Bool", [] { return std::make_shared<VarBool>(true); }, typeid(bool), "Boolean", "True"},
        {"Byte", [] { return std::make_shared<VarByte>(std::uint8_t{255}); }, typeid(std::uint8_t), "Byte", "255"},
        {"SByte", [] { return std::make_shared<VarSByte>(std::int8_t{-128}); }, typeid(std::int8_t), "SByte", "-128"},
        {"Char", [] { return std::make_shared<VarChar>(u'\u00e9'); }, typeid(char16_t), "Char", "\xc3\xa9"},
        {"Short", [] { return std::make_shared<VarShort>(std::int16_t{-32768}); }, typeid(std::int16_t), "Int16", "-32768"},
        {"UShort", [] { return std::make_shared<VarUShort>(std::uint16_t{65535}); }, typeid(std::uint16_t), "UInt16", "65535"},
        {"Int", [] { return std::make_shared<VarInt>(5); }, typeid(std::int32_t), "Int32", "5"},
        {"UInt", [] { return std::make_shared<VarUInt>(4294967295u); }, typeid(std::uint32_t), "UInt32", "4294967295"},
        {"Long", [] { return std::make_shared<VarLong>(std::numeric_limits<std::int64_t>::min()); }, typeid(std::int64_t), "Int64", "-9223372036854775808"},
        {"ULong", [] { return std::make_shared<VarULong>(std::numeric_limits<std::uint64_t>::max()); }, typeid(std::uint64_t), "UInt64", "18446744073709551615"},
        {"Float", [] { return std::make_shared<VarFloat>(0.1f); }, typeid(float), "Single", "0.1"},
        {"Double", [] { return std::make_shared<VarDouble>(-2.5); }, typeid(double), "Double", "-2.5"},
        {"Decimal", [] { return std::make_shared<VarDecimal>(Decimal(150, 2)); }, typeid(Decimal), "Decimal", "1.50"},
        {"DateTime", [moment] { return std::make_shared<VarDateTime>(moment); }, typeid(DateTime), "DateTime", "02/29/2024 07:05:09"},
        {"String", [] { return std::make_shared<VarString>(std::string("gold")); }, typeid(std::string), "String", "gold"},
        {"Bytes", [] { return std::make_shared<VarBytes>(std::vector<std::uint8_t>{0x01, 0xA2, 0xFF}); }, typeid(std::vector<std::uint8_t>), "Byte[]", "01-A2-FF"},
        {"Chars", [] { return std::make_shared<VarChars>(std::u16string(u"a\U0001F600")); }, typeid(std::u16string), "Char[]", "a\xf0\x9f\x98\x80"},
        {"Color", [] { return std::make_shared<VarColor>(Engine::Color{1, 0.5f, 0, 1}); }, typeid(Engine::Color), "Color", "RGBA(1, 0.5, 0, 1)"},
        {"Color32", [] { return std::make_shared<VarColor32>(Engine::Color32{255, 128, 0, 255}); }, typeid(Engine::Color32), "Color32", "RGBA(255, 128, 0, 255)"},
        {"Vector2", [] { return std::make_shared<VarVector2>(Engine::Vector2{1.5f, -2}); }, typeid(Engine::Vector2), "Vector2", "(1.5, -2)"},
        {"Vector3", [] { return std::make_shared<VarVector3>(Engine::Vector3{1, 2, 3}); }, typeid(Engine::Vector3), "Vector3", "(1, 2, 3)"},
        {"Vector4", [] { return std::make_shared<VarVector4>(Engine::Vector4{1, 2, 3, 4}); }, typeid(Engine::Vector4), "Vector4", "(1, 2, 3, 4)"},
        {"Quaternion", [] { return std::make_shared<VarQuaternion>(); }, typeid(Engine::Quaternion), "Quaternion", "(0, 0, 0, 1)"},
        {"Rect", [] { return std::make_shared<VarRect>(Engine::Rect{1, 2, 30, 40}); }, typeid(Engine::Rect), "Rect", "(x:1, y:2, width:30, height:40)"},
        {"Object", [] { return std::make_shared<VarObject>(std::any(std::string("held"))); }, typeid(std::any), "Object", "held"},
        {"EmptyObject", [] { return std::make_shared<VarObject>(); }, typeid(std::any), "Object", "<Null>"},
        {"EngineObject", [] { return std::make_shared<VarEngineObject>(); }, typeid(EngineObject), "Trackable", "<Null>"},
        {"SceneObject", [] { return std::make_shared<VarSceneObject>(); }, typeid(SceneObjectHandle), "SceneObject", "<Null>"},
        {"Transform", [] { return std::make_shared<VarTransform>(); }, typeid(TransformHandle), "Transform", "<Null>"},
        {"Texture", [] { return std::make_shared<VarTexture>(); }, typeid(TextureHandle), "Texture2D", "<Null>"},
        {"Material", [] { return std::make_shared<VarMaterial>(); }, typeid(MaterialHandle), "Material", "<Null>"},
    };
}

TEST(Variable, EveryKindNamesItsTypeAndWritesItsValue)
{
    for (const KindCase& c : KindCases()) {
        // Puts the row's label into a failure message, as the loop would otherwise not tell which
        // kind failed.
        SCOPED_TRACE(c.label);
        const std::shared_ptr<Variable> variable = c.make();
        EXPECT_EQ(variable->Type(), c.type);
        EXPECT_EQ(variable->TypeName(), c.typeName);
        EXPECT_EQ(variable->ToString(), c.text);
    }
}

TEST(Variable, GetValueGivesBackWhatSetValueStoredForEveryKind)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.label);
        const std::shared_ptr<Variable> source = c.make();
        const std::shared_ptr<Variable> target = c.make();
        // The target comes from the same factory and already holds the expected value. Without
        // this reset the text check would pass even if SetValue did nothing.
        target->Reset();
        target->SetValue(source->GetValue());
        EXPECT_EQ(target->ToString(), c.text);
        // An object variable hands back the std::any it holds, not one wrapped in another, so its
        // type is that of the content: std::string for "held" and void for the empty one. The
        // other kinds report their own type, and an empty handle still comes back as a typed
        // handle rather than as an empty any.
        EXPECT_EQ(target->GetValue().type(), c.type == typeid(std::any) ? source->GetValue().type() : c.type);
    }
}

TEST(Variable, ResetRestoresTheDefaultOfTheHeldType)
{
    // Each variable starts away from its default, so the checks below can only pass through Reset.
    VarInt number(7);
    VarString text(std::string("x"));
    VarQuaternion rotation(Engine::Quaternion{1, 2, 3, 4});
    VarObject object(std::any(3));
    VarDateTime when(std::chrono::system_clock::now());
    number.Reset();
    text.Reset();
    rotation.Reset();
    object.Reset();
    when.Reset();
    EXPECT_EQ(number.Value(), 0);
    EXPECT_EQ(text.Value(), "");
    // The default rotation is the identity (0, 0, 0, 1), not four zeros.
    EXPECT_EQ(rotation.Value(), Engine::Quaternion::Identity());
    EXPECT_FALSE(object.Value().has_value());
    // A default time point is the clock's epoch, which prints as the first day of 1970.
    EXPECT_EQ(when.ToString(), "01/01/1970 00:00:00");
}

TEST(Variable, SettingAValueOfAnotherKindThrowsAndKeepsTheOldValue)
{
    struct Case {
        const char* label;
        std::shared_ptr<Variable> variable;
        std::any value;
    };
    // Types must match exactly, with no widening or narrowing: std::any(1) holds an int and not an
    // int64, std::any(1.0) a double and not a float, and std::any("1") a const char pointer and
    // not a std::string. Each variable starts at 9, so a single expected text serves all rows.
    const std::vector<Case> cases = {
        {"int into long", std::make_shared<VarLong>(std::int64_t{9}), std::any(1)},
        {"double into float", std::make_shared<VarFloat>(9.0f), std::any(1.0)},
        {"text into string", std::make_shared<VarString>(std::string("9")), std::any("1")},
        {"nothing into int", std::make_shared<VarInt>(9), std::any()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_THROW(c.variable->SetValue(c.value), QuillborneFrameworkException);
        // A refused value must leave the variable untouched, so the type has to be checked before
        // anything is stored.
        EXPECT_EQ(c.variable->ToString(), "9");
    }
}

TEST(Variable, TheWrongKindMessageNamesBothTypes)
{
    VarInt variable;
    try {
        variable.SetValue(std::any(2.5));
        // Reached only if SetValue returned normally; without it a missing exception would let the
        // test pass unnoticed.
        FAIL() << "no exception";
    } catch (const QuillborneFrameworkException& e) {
        // The message uses the C++ spelling of both types, so it says 'int' although TypeName
        // gives "Int32" for the same variable.
        EXPECT_STREQ(e.what(), "Value type is invalid, expected 'int' but got 'double'.");
    }
}

TEST(Variable, VarsConvertImplicitlyFromAndToTheirValue)
{
    VarInt gold = 5;
    // Copies the value out, so the changes below do not reach it and it stays 5.
    const std::int32_t read = gold;
    gold.Value(6);
    // Value() without an argument gives a reference into the variable: the setter stored 6, and
    // adding 1 through the reference makes it 7.
    gold.Value() += 1;
    VarString name = std::string("Ann");
    const std::string text = name;
    EXPECT_EQ(read, 5);
    EXPECT_EQ(static_cast<std::int32_t>(gold), 7);
    EXPECT_EQ(text, "Ann");
}

TEST(Variable, ObjectVariableHoldsAnyValueAndHandsItBackUnwrapped)
{
    VarObject object;
    object.SetValue(std::any(std::vector<int>{1, 2}));
    const std::any held = object.GetValue();
    // Asserted rather than expected, because the any_cast below would throw on another type.
    ASSERT_EQ(held.type(), typeid(std::vector<int>));
    EXPECT_EQ(std::any_cast<std::vector<int>>(held).size(), 2u);
    // A held value with no text form of its own prints as its type name, with dots in place of the
    // double colons.
    EXPECT_EQ(object.ToString(), "std.vector<int, std.allocator<int> >");
    object.SetValue(std::any());
    EXPECT_EQ(object.ToString(), "<Null>");
}

TEST(Variable, LoneSurrogatesPrintAsTheReplacementCharacter)
{
    // Half of a surrogate pair has no valid UTF-8 form, so U+FFFD takes its place, written here as
    // its bytes EF BF BD.
    EXPECT_EQ(VarChar(u'\xd800').ToString(), "\xef\xbf\xbd");
    // Only the lone unit is replaced and its neighbours survive. The expected literal is split
    // before "b" because b is a hex digit and would otherwise be read as part of the escape \xbd.
    EXPECT_EQ(VarChars(std::u16string{u'a', u'\xdc00', u'b'}).ToString(), "a\xef\xbf\xbd" "b");
}

// Gives these tests an engine world in which objects can be created and destroyed.
class VariableSceneObject : public EngineTest {};

TEST_F(VariableSceneObject, AHandleToADestroyedObjectPrintsAsNull)
{
    Engine::SceneObject* hero = world().CreateObject("Hero");
    VarSceneObject scene(hero->Handle());
    // The braces matter: with parentheses this line would declare a function taking a parameter
    // named hero.
    VarEngineObject engine{EngineObject(hero)};
    EXPECT_EQ(scene.ToString(), "Hero (SceneObject)");
    // The general engine object prints its type name and not the object's name, unlike the scene
    // handle above.
    EXPECT_EQ(engine.ToString(), "Engine.Trackable");
    world().DestroyImmediate(hero);
    // The raw pointer hero dangles from here on, so only the handles are asked.
    EXPECT_EQ(scene.ToString(), "<Null>");
    EXPECT_EQ(engine.ToString(), "<Null>");
    EXPECT_EQ(scene.Value().Get(), nullptr);
}

TEST_F(VariableSceneObject, ATransformIsGoneWithItsObject)
{
    Engine::SceneObject* hero = world().CreateObject("Hero");
    VarTransform transform(TransformHandle(&hero->transform()));
    EXPECT_EQ(transform.ToString(), "Hero (Transform)");
    // Compared while the object is still alive, since hero->transform() may not be evaluated after
    // the destruction below.
    EXPECT_EQ(transform.Value().Get(), &hero->transform());
    world().DestroyImmediate(hero);
    EXPECT_EQ(transform.ToString(), "<Null>");
    EXPECT_EQ(transform.Value().Get(), nullptr);
}

TEST(Variable, TextureAndMaterialHoldTheirAssetUntilItIsDestroyed)
{
    auto texture = std::make_shared<Engine::Texture2D>("Mask", 4, 4);
    auto material = std::make_shared<Engine::Material>("Stencil", "UI/Stencil");
    // The handle is built from a raw pointer and takes no share in ownership; the shared_ptr above
    // remains the sole owner.
    VarTexture heldTexture(TextureHandle(texture.get()));
    VarMaterial heldMaterial = MaterialHandle(material.get());
    EXPECT_EQ(heldTexture.ToString(), "Mask (Texture2D)");
    EXPECT_EQ(heldMaterial.ToString(), "Stencil (Material)");
    const MaterialHandle back = heldMaterial;
    EXPECT_EQ(back.Get(), material.get());
    // Drops the last owner and so destroys the material, which the variable must notice by itself.
    material.reset();
    EXPECT_EQ(heldMaterial.ToString(), "<Null>");
    // The texture is still alive here, so this shows clearing by an empty value and not by
    // destruction.
    heldTexture.SetValue(std::any());
    EXPECT_FALSE(heldTexture.Value().IsAlive());
    EXPECT_THROW(heldTexture.SetValue(std::any(MaterialHandle())), QuillborneFrameworkException);
}

// Handle kinds take an empty any as "no target", whereas a number such as VarInt refuses it. A
// value of another type is still refused.
TEST_F(VariableSceneObject, SettingNothingOnAHandleKindClearsIt)
{
    VarSceneObject scene(world().CreateObject("Hero")->Handle());
    scene.SetValue(std::any());
    EXPECT_FALSE(scene.Value().IsAlive());
    EXPECT_THROW(scene.SetValue(std::any(5)), QuillborneFrameworkException);
}

// ---- Decimal ----

TEST(Decimal, TextKeepsEveryWrittenDigit)
{
    struct Case {
        const char* text;
        std::int64_t mantissa;
        int scale;
        const char* printed;
    };
    // A decimal is its mantissa divided by ten to the power of its scale, so "-0.05" is -5 with
    // scale 2. Trailing zeros are kept in the scale: "1.50" gives 150 and 2. An integer mantissa
    // has no negative zero, so "-0.000" prints without its sign. The lowest Int64 has a magnitude
    // one above the highest, so it cannot be parsed as a positive number and then negated.
    const Case cases[] = {
        {"1.50", 150, 2, "1.50"},      {"-0.05", -5, 2, "-0.05"},  {".5", 5, 1, "0.5"},
        {"+12", 12, 0, "12"},          {"0", 0, 0, "0"},           {"-0.000", 0, 3, "0.000"},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), 0, "-9223372036854775808"},
        {"-922337203.6854775808", std::numeric_limits<std::int64_t>::min(), 10, "-922337203.6854775808"},
        {"0.000000000000000001", 1, 18, "0.000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal parsed = Decimal::Parse(c.text);
        EXPECT_EQ(parsed.Mantissa(), c.mantissa);
        EXPECT_EQ(parsed.Scale(), c.scale);
        EXPECT_EQ(parsed.ToString(), c.printed);
    }
}

TEST(Decimal, BadTextIsRefused)
{
    // Malformed text, which includes exponents, leading blanks and a comma as separator.
    for (const char* text : {"", "-", ".", "1.2.3", "1e5", " 1", "--1", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Decimal::Parse(text), std::invalid_argument);
    }
    // Well-formed text that does not fit: one above the highest mantissa, one below the lowest,
    // and 19 decimal places where 18 is the limit.
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "0.0000000000000000001"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Decimal::Parse(text), std::out_of_range);
    }
    // The constructor takes scales from 0 to 18 and reports others with the framework's own
    // exception, not with the standard ones that Parse throws.
    EXPECT_THROW(Decimal(1, 19), QuillborneFrameworkException);
    EXPECT_THROW(Decimal(1, -1), QuillborneFrameworkException);
}

TEST(Decimal, EqualValuesCompareEqualWhateverTheirScale)
{
    // 15 with scale 1 and 150 with scale 2 are both 1.5, so comparing the two fields one by one
    // would be wrong.
    EXPECT_EQ(Decimal(15, 1), Decimal(150, 2));
    EXPECT_EQ(Decimal(0, 5), Decimal());
    // The same mantissa at another scale is another value: 1.5 against 0.15.
    EXPECT_NE(Decimal(15, 1), Decimal(15, 2));
    EXPECT_NE(Decimal(-15, 1), Decimal(15, 1));
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
