/*
 * Damages a valid manifest and checks that Versions::Read refuses it with an error that names the
 * fault. Bad field values go in through Bytes, which edits the sample parts and serializes them
 * unchecked; wrong counts, bad length prefixes and cuts are made in the finished bytes.
 * ExpectRefused then judges the result. Inputs that come close to a fault but must still be read
 * stand beside the refusals, so a check that grows too strict fails here too. The last test covers
 * Deserialize, which throws where Read returns a status.
 */
#include "assets/manifest/Versions.h"

#include "tests/assets/manifest/ManifestSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>

namespace Quillborne::Framework::Assets::Testing {
namespace {

// The bytes of a sample manifest after `change`; Serialize writes whatever the lists hold.
std::string Bytes(const std::function<void(ManifestParts&)>& change)
{
    ManifestParts parts = SampleParts();
    change(parts);
    return parts.Build().Serialize();
}

// Looks at all the ways a result can show failure, since a caller may test any one of them: the
// result as a bool, the absent manifest, the status and the error text. The text is matched by a
// fragment, so the rest of the wording may change.
void ExpectRefused(const std::string& bytes, const std::string& mentioning)
{
    const auto result = Versions::Read(bytes, false);
    EXPECT_FALSE(result) << "read a manifest that should be refused";
    EXPECT_FALSE(result.versions.has_value());
    EXPECT_EQ(result.status, VersionsReadStatus::Refused);
    EXPECT_NE(result.error.find(mentioning), std::string::npos) << result.error;
}

// Overwrites four bytes in place, lowest byte first, as the file stores its counts. The caller
// must make sure that at + 4 lies within the string. The cast to unsigned comes before the shift,
// so -1 becomes ff ff ff ff.
void PutInt32(std::string& bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
}

// ---- Structure ----

TEST(VersionsRefusalTest, EveryTruncationOfAValidFileIsRefused)
{
    const std::string bytes = SampleVersions().Serialize();
    // The full length is left out because that is the valid file. A cut at 0 is the empty input,
    // which must be refused as well.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Versions::Read(bytes.substr(0, size), false)) << "cut at " << size;
}

TEST(VersionsRefusalTest, BytesAfterTheLastPatchAreRefused)
{
    ExpectRefused(SampleVersions().Serialize() + "x", "followed by 1 more bytes");
}

TEST(VersionsRefusalTest, CountsThatTheBytesLeftCannotHoldAreRefusedBeforeAnythingIsReserved)
{
    // The directory count sits right after the 6 bytes of "1.2.3".
    struct Case { std::int32_t count; const char* mentioning; };
    // 1000 looks harmless but cannot be true: the whole sample is 320 bytes, and even an empty
    // directory text takes one byte for its length.
    for (const Case& c : {Case{-1, "is negative"}, Case{0x7fffffff, "bytes left can hold"}, Case{1000, "bytes left can hold"}}) {
        std::string bytes = SampleVersions().Serialize();
        PutInt32(bytes, 6, c.count);
        ExpectRefused(bytes, c.mentioning);
    }
}

TEST(VersionsRefusalTest, AHugeChildCountIsRefused)
{
    Versions one;
    // A single bundle without children puts its child count directly before the patch count, so
    // the two fill the last 8 bytes of the file.
    one.AddBundle(SampleBundle("a", 1, "00000000"));
    std::string bytes = one.Serialize();
    // The child count is the last int32 before the empty patch list.
    PutInt32(bytes, bytes.size() - 8, 0x40000000);
    // 0x40000000 children of 4 bytes make 2^32 bytes, which is 0 in 32-bit arithmetic. A size
    // check that multiplied in 32 bits would let this count through.
    ExpectRefused(bytes, "bundle child count");
}

TEST(VersionsRefusalTest, BadLengthPrefixesAreRefused)
{
    // Drops the version text with its length byte (1 + 5 bytes), so that each broken prefix takes
    // its place at the start of the file.
    const std::string tail = SampleVersions().Serialize().substr(6);
    // Six continuation bytes, and a five-byte prefix above the int32 range.
    ExpectRefused(std::string("\x80\x80\x80\x80\x80\x01", 6) + tail, "bad length prefix");
    // Four times seven set bits, then 0x0f shifted by 28, give 4294967295, above the largest
    // int32, 2147483647.
    ExpectRefused(std::string("\xff\xff\xff\xff\x0f", 5) + tail, "bad length prefix");
    // The prefix promises 127 bytes where 5 follow and the input ends. The literal is split
    // because "\x7f1" would be read as one longer hex escape.
    ExpectRefused(std::string("\x7f" "1.2.3", 6), "runs past the end");
}

TEST(VersionsRefusalTest, TextsThatAreNotUtf8AreRefused)
{
    // In order: a byte UTF-8 never uses, a two-byte sequence cut short, "/" in an overlong
    // two-byte form, the surrogate U+D800, and U+110000, one past the last code point.
    for (const char* text : {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"})
        ExpectRefused(Bytes([&](ManifestParts& v) { v.assets[0].name = text; }), "asset name is not UTF-8");
}

TEST(VersionsRefusalTest, AByteThatBreaksUtf8IsFoundAtEveryPlaceOfTextsOfEveryLength)
{
    // Texts are checked many bytes a step: a fault in the first, the last or a middle byte of
    // a step, and in texts shorter or longer than one step, is refused alike.
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string text(length, 'a');
            // 0xff occurs nowhere in valid UTF-8, so it is a fault at whatever place it lands.
            text[at] = '\xff';
            SCOPED_TRACE(std::to_string(length) + " bytes, fault at " + std::to_string(at));
            ExpectRefused(Bytes([&](ManifestParts& v) { v.assets[0].name = text; }), "asset name is not UTF-8");
        }
    }
}

TEST(VersionsRefusalTest, BundleNameFaultsAreFoundAtEveryPlaceOfALongName)
{
    // Each piece is paired with its own message, so a name refused for another reason fails the
    // test.
    const std::pair<const char*, const char*> pieces[] = {
        {"/../", "has a \"..\" segment"}, {"/./", "has a \".\" segment"}, {"//", "has an empty segment"},
        {"\x01", "holds a control character"}, {"\\", "holds a backslash"}, {"\x7f", "holds a control character"},
    };
    for (const auto& [piece, problem] : pieces) {
        for (std::size_t before = 1; before <= 40; ++before) {
            // The letters around the piece always add up to 41, with at least one on each side.
            // The piece moves through a name of fixed length and never opens or ends it, which
            // keeps the leading and trailing "/" rules out of the result.
            const std::string name = std::string(before, 'a') + piece + std::string(41 - before, 'b');
            SCOPED_TRACE(name);
            ExpectRefused(Bytes([&](ManifestParts& v) { v.bundles[1].name = name; }), problem);
        }
    }
    // A segment that only begins with a dot is a plain name, wherever it stands.
    for (std::size_t before = 1; before <= 40; ++before) {
        const std::string name = std::string(before, 'a') + "/.b/..c/" + std::string(41 - before, 'd');
        EXPECT_TRUE(Versions::Read(Bytes([&](ManifestParts& v) { v.bundles[1].name = name; }), false)) << name;
    }
}

TEST(VersionsRefusalTest, TheFaultNamesTheItemAndTheByte)
{
    // The sample has three bundles, so the fault sits in the last one and the error must carry
    // position 2, counted from 0.
    const auto result = Versions::Read(Bytes([](ManifestParts& v) { v.bundles[2].crc = "xyz"; }), false);
    EXPECT_NE(result.error.find("Bad manifest at byte "), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("(bundle 2)"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("\"xyz\""), std::string::npos) << result.error;
}

// ---- Positions ----

TEST(VersionsRefusalTest, PositionsOutsideTheirListsAreRefused)
{
    struct Case { const char* what; std::function<void(ManifestParts&)> change; const char* mentioning; };
    // The sample has bundles 0 to 2 and directories 0 and 1, so 3 and 2 are the first positions
    // outside. The patch {0, 3} starts with a good position, which shows that the check goes on
    // past the first file.
    const Case cases[] = {
        {"child past the end", [](ManifestParts& v) { v.bundles[0].children = {3}; }, "bundle child 3"},
        {"negative child", [](ManifestParts& v) { v.bundles[0].children = {-1}; }, "bundle child -1"},
        {"patch file past the end", [](ManifestParts& v) { v.patches[1].files = {0, 3}; }, "patch file 3"},
        {"negative patch file", [](ManifestParts& v) { v.patches[1].files = {-2}; }, "patch file -2"},
        {"directory past the end", [](ManifestParts& v) { v.assets[0].dir = 2; }, "outside the directory list"},
        {"negative directory", [](ManifestParts& v) { v.assets[0].dir = -1; }, "outside the directory list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRefused(Bytes(c.change), c.mentioning);
    }
}

TEST(VersionsRefusalTest, AChildMayNameALaterBundle)
{
    // Bundle 0 names bundle 2 before that one has been read, so a child must be held against the
    // full bundle count, not against the bundles read so far.
    EXPECT_TRUE(Versions::Read(Bytes([](ManifestParts& v) { v.bundles[0].children = {2}; }), false));
}

TEST(VersionsRefusalTest, AnAssetBundlePositionOutsideTheListMeansNoBundleAndIsKept)
{
    // Unlike a directory or child position, this one may point nowhere. The value must come back
    // as 1000 and not be turned into -1, or writing the manifest again would change its bytes.
    const auto result = Versions::Read(Bytes([](ManifestParts& v) { v.assets[0].bundle = 1000; }), false);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.versions->assets[0].bundle, 1000);
}

// ---- Names, CRC texts, versions ----

TEST(VersionsRefusalTest, BundleNamesThatCouldLeaveTheBundleFoldersAreRefused)
{
    // The name with a zero byte needs its explicit length 3; built from the bare literal it would
    // end at "a" and be a valid name.
    const std::string names[] = {"",          "../up.bundle", "a/../../b", "..",       "/etc/passwd",
                                 "\\share",   "C:evil",       "C:/evil",   "file:x",   "a\\b.bundle",
                                 std::string("a\0b", 3),      "line\nbreak", "tab\there"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ExpectRefused(Bytes([&](ManifestParts& v) { v.bundles[1].name = name; }), "bundle name");
    }
}

TEST(VersionsRefusalTest, SecondSpellingsOfABundleFileAreRefused)
{
    // Each would name the file of another entry ("./ui/x.bundle" that of "ui/x.bundle") while
    // its CRC is kept under another key.
    const std::pair<const char*, const char*> cases[] = {
        {".", "has a \".\" segment"},           {"a/./b", "has a \".\" segment"},
        {"./ui/x.bundle", "has a \".\" segment"}, {"ui/.", "has a \".\" segment"},
        {"ui//x.bundle", "has an empty segment"}, {"ui/", "ends with \"/\""},
        {"ui/x.bundle/", "ends with \"/\""},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        ExpectRefused(Bytes([&](ManifestParts& v) { v.bundles[1].name = name; }), problem);
    }
}

TEST(VersionsRefusalTest, PlainRelativeBundleNamesAreAccepted)
{
    // Dots are refused only when a whole segment is "." or "..". Here "..." is a segment of three
    // dots, and "a..b" has them inside a name.
    for (const char* name : {"ui.bundle", "dlc/extra.bundle", "a..b", ".hidden", "deep/er/still.bundle", "...", "a/.b/c."})
        EXPECT_TRUE(Versions::Read(Bytes([&](ManifestParts& v) { v.bundles[1].name = name; }), false)) << name;
}

TEST(VersionsRefusalTest, CrcTextsMustBeExactlyEightHexDigits)
{
    // Several of these are eight characters long, such as "0x123456" and "abcdef0 ", so a check of
    // the length alone would accept them.
    for (const char* crc : {"", "ABCDEF0", "ABCDEF012", "GHIJKLMN", "abcdef0 ", "../x/y/z", "0x123456"})
        ExpectRefused(Bytes([&](ManifestParts& v) { v.bundles[0].crc = crc; }), "is not 8 hexadecimal digits");
    for (const char* crc : {"00000000", "ABCDEF01", "abcdef01", "aBcD1234"})
        EXPECT_TRUE(Versions::Read(Bytes([&](ManifestParts& v) { v.bundles[0].crc = crc; }), false)) << crc;
}

TEST(VersionsRefusalTest, BundleLengthsOutsideZeroToOneTebibyteAreRefused)
{
    ExpectRefused(Bytes([](ManifestParts& v) { v.bundles[0].len = -1; }), "bundle len is negative");
    // MaxLen + 1 is the first length refused, while MaxLen itself is read below, which pins the
    // edge from both sides.
    for (std::int64_t len : {BundleRef::MaxLen + 1, std::numeric_limits<std::int64_t>::max()})
        ExpectRefused(Bytes([&](ManifestParts& v) { v.bundles[0].len = len; }), "bundle len is larger than any bundle can be");
    for (std::int64_t len : {std::int64_t{0}, BundleRef::MaxLen})
        EXPECT_TRUE(Versions::Read(Bytes([&](ManifestParts& v) { v.bundles[0].len = len; }), false)) << len;
}

TEST(VersionsRefusalTest, AVersionTextThatIsNoDottedVersionIsRefused)
{
    for (const char* ver : {"", "1", "1.2.3.4.5", "1.x", "v1.0", "1.0 ", "-1.0"})
        ExpectRefused(Bytes([&](ManifestParts& v) { v.ver = ver; }), "not a dotted version");
}

// ---- Refusal changes nothing ----

TEST(VersionsRefusalTest, ARefusedDeserializeLeavesTheManifestAsItWas)
{
    Versions versions = SampleVersions();
    const std::string before = versions.Serialize();
    // Position 9 is outside the three bundles, and patches come last in the file. The other lists
    // have been read by the time this is found, so storing them early would show up in the
    // comparison.
    std::string bad = Bytes([](ManifestParts& v) { v.patches[0].files = {9}; });
    BinaryReader reader(bad);
    EXPECT_THROW(versions.Deserialize(reader), QuillborneFrameworkException);
    EXPECT_EQ(versions.Serialize(), before);
    // The lookup by name must survive as well, which equal bytes alone would not prove.
    ASSERT_NE(versions.GetBundle("ui.bundle"), nullptr);
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
