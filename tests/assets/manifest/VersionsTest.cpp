/*
 * Pins the manifest's byte layout, its lookups by name and its log texts. Tests build a Versions
 * from sample parts, serialize it and read it back through ReadBack, then compare fields, bytes or
 * query results. The layout tests spell out the expected bytes by hand, so a change made alike in
 * writer and reader still shows. The lookup tests cover repeated names, positions out of range,
 * and manifests that are copied, moved or destroyed while their entries are still in use.
 */
#include "assets/manifest/Versions.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "tests/assets/manifest/ManifestSamples.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::Assets::Testing {
namespace {

// Reads bytes that are expected to be good. ASSERT_TRUE cannot be used in a function that returns
// a value, so a refusal is recorded as a failure and the test goes on with a default manifest.
Versions ReadBack(const std::string& bytes, bool outside = false)
{
    auto result = Versions::Read(bytes, outside);
    EXPECT_TRUE(result) << result.error;
    return result ? *result.versions : Versions{};
}

// Reduces bundles to their names, in list order and with repeats kept, so that a failed comparison
// prints readable text.
std::vector<std::string> Names(const std::vector<BundleRef>& bundles)
{
    std::vector<std::string> names;
    for (const auto& bundle : bundles) names.push_back(bundle.name.Str());
    return names;
}

// ---- File form ----

TEST(VersionsFileTest, TheDefaultManifestIsTwentySixBytes)
{
    const std::string bytes = Versions{}.Serialize();
    // The version takes one length byte and five characters. The 20 zero bytes are the 4-byte
    // counts of five empty lists: directories, variants, assets, bundles and patches.
    const std::string expected = std::string("\x05" "0.0.0", 6) + std::string(20, '\0');
    EXPECT_EQ(bytes, expected);
}

TEST(VersionsFileTest, FieldsAreLaidOutInFileOrderLittleEndian)
{
    ManifestParts parts;
    parts.ver = "1.0";
    parts.dirs = {"D"};
    parts.activeVariants = {"V"};
    parts.assets = {{"a", 0, 0}};
    // The eight bytes of the length all differ, so a wrong byte order cannot go unnoticed. A
    // location of 7 stands out from the neighbouring bytes for the same reason.
    parts.bundles = {SampleBundle("b", 0x0102030405060708, "0000000F", 7, {0})};
    // SampleBundle would make the hash "h-b"; one letter keeps the expected bytes short.
    parts.bundles[0].hash = "h";
    parts.patches = {SamplePatch("p", {0})};
    const Versions versions = parts.Build();

    // Each piece gives its length, because a literal with zero bytes would otherwise end at the
    // first one. Literals are split after a hex escape, since "\x01D" would be read as a single
    // escape. The bundle fills two pieces: the list count, location and length take 4 + 1 + 8 = 13
    // bytes, then name, hash, CRC, child count and child take 2 + 2 + 9 + 4 + 4 = 21.
    const std::string expected =
        std::string("\x03" "1.0", 4) +
        std::string("\x01\0\0\0" "\x01" "D", 6) +                      // directories before variants
        std::string("\x01\0\0\0" "\x01" "V", 6) +
        std::string("\x01\0\0\0" "\x01" "a" "\0\0\0\0" "\0\0\0\0", 14) +
        std::string("\x01\0\0\0" "\x07" "\x08\x07\x06\x05\x04\x03\x02\x01", 13) +
        std::string("\x01" "b" "\x01" "h" "\x08" "0000000F" "\x01\0\0\0" "\0\0\0\0", 21) +
        std::string("\x01\0\0\0" "\x01" "p" "\x01\0\0\0" "\0\0\0\0", 14);
    EXPECT_EQ(versions.Serialize(), expected);
}

TEST(VersionsFileTest, ALongNameTakesATwoByteLengthPrefix)
{
    Versions versions;
    versions.AddBundle(SampleBundle(std::string(200, 'n'), 1, "00000000"));
    const std::string bytes = versions.Serialize();
    // ver (6) + dir and variant counts (8) + asset count (4) + bundle count (4) + location and len (9).
    const std::size_t at = 6 + 8 + 4 + 4 + 9;
    EXPECT_EQ(static_cast<unsigned char>(bytes[at]), 0xC8);  // 200 = 0b1'1001000: low seven bits, top bit set
    // The bits above the low seven: 200 >> 7 = 1. Its top bit is clear, which ends the prefix, and
    // 72 + 1 * 128 gives 200 again.
    EXPECT_EQ(static_cast<unsigned char>(bytes[at + 1]), 0x01);
    EXPECT_EQ(ReadBack(bytes).bundles[0].name, std::string(200, 'n'));
}

TEST(VersionsFileTest, AssetNamesOfEveryLengthReadBackAnywhereInALongList)
{
    // Names on both sides of the one-byte length prefix, among many entries, near the start
    // and at the very end of the list.
    ManifestParts parts = SampleParts();
    parts.assets.clear();
    // A length of 127 is the last that fits one prefix byte and 128 the first that needs two. Each
    // length appears 20 times with a different letter, so a name taken from a neighbouring entry
    // would differ. The directory alternates between 0 and 1 to stay inside the sample's two,
    // while the bundle position may run past the list.
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 126u, 127u, 128u, 129u, 300u, 20u, 127u})
        for (int copy = 0; copy < 20; ++copy)
            parts.assets.push_back(AssetRef{ManifestText(std::string(length, static_cast<char>('a' + copy))), copy, copy % 2});
    // The last two entries bring a two-byte prefix and a text with multi-byte characters close to
    // the end of the list.
    parts.assets.push_back(AssetRef{ManifestText(std::string(128, 'z')), 7, 1});
    parts.assets.push_back(AssetRef{ManifestText("\xc3\xa9t\xc3\xa9.png"), 8, 0});
    const Versions original = parts.Build();
    EXPECT_EQ(ReadBack(original.Serialize()).assets, original.assets);
}

TEST(VersionsFileTest, AFaultyAssetFarFromTheEndIsRefusedAtItsOwnEntry)
{
    ManifestParts parts = SampleParts();
    for (int i = 0; i < 40; ++i) parts.assets.push_back(AssetRef{ManifestText("filler.png"), 0, 0});
    // Both faults are present in the first read, and the one at the lower position must be
    // reported. Once it is mended, the second read must get as far as entry 30. With 43 assets in
    // the list, neither fault is near its end.
    parts.assets[20].dir = 2;
    parts.assets[30].name = "bad\xff";
    auto result = Versions::Read(parts.Build().Serialize(), false);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find("(asset 20): asset dir is outside the directory list"), std::string::npos) << result.error;
    parts.assets[20].dir = 1;
    result = Versions::Read(parts.Build().Serialize(), false);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error.find("(asset 30): asset name is not UTF-8"), std::string::npos) << result.error;
}

TEST(VersionsFileTest, ReadingWhatWasWrittenGivesTheSameFields)
{
    const Versions original = SampleVersions();
    const Versions copy = ReadBack(original.Serialize());
    EXPECT_EQ(copy.ver, original.ver);
    EXPECT_EQ(copy.dirs, original.dirs);
    EXPECT_EQ(copy.activeVariants, original.activeVariants);
    EXPECT_EQ(copy.assets, original.assets);
    ASSERT_EQ(copy.bundles.size(), original.bundles.size());
    // The hash, children and id are compared on their own, so the test does not depend on which
    // fields Equals looks at.
    for (std::size_t i = 0; i < copy.bundles.size(); ++i) {
        EXPECT_TRUE(copy.bundles[i].Equals(original.bundles[i])) << i;
        EXPECT_EQ(copy.bundles[i].hash, original.bundles[i].hash);
        EXPECT_EQ(copy.bundles[i].children, original.bundles[i].children);
        EXPECT_EQ(copy.bundles[i].id, static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(copy.patches, original.patches);
    EXPECT_EQ(copy.Serialize(), original.Serialize());
}

TEST(VersionsFileTest, AServerManifestReadsEveryBundleAsShippedButABuiltInOneKeepsTheFileValue)
{
    const std::string bytes = SampleVersions().Serialize();
    const Versions server = ReadBack(bytes, true);
    // The third sample bundle is the one that matters here: it is stored with location 0, and the
    // other two already hold 1.
    for (const auto& bundle : server.bundles) EXPECT_EQ(bundle.location, 1) << bundle.name;
    EXPECT_TRUE(server.outside);
    EXPECT_EQ(ReadBack(bytes, false).bundles[2].location, 0);

    // Written again, the forced value is what the file now holds.
    EXPECT_EQ(ReadBack(server.Serialize(), false).bundles[2].location, 1);
}

TEST(VersionsFileTest, IdsAreListPositionsAndAreNeverWritten)
{
    ManifestParts parts = SampleParts();
    // AddBundle replaces the 77 with the position in the list, so the bytes match those of the
    // untouched sample.
    for (auto& bundle : parts.bundles) bundle.id = 77;
    const Versions versions = parts.Build();
    EXPECT_EQ(versions.bundles[2].id, 2);
    EXPECT_EQ(versions.Serialize(), SampleVersions().Serialize());

    BundleRef loose = versions.bundles[1];
    loose.id = 77;
    BinaryWriter writer;
    loose.Serialize(writer);
    BinaryReader reader(writer.Bytes());
    BundleRef back;
    back.Deserialize(reader);
    // A bundle read by itself has no list to take a position from, so its id is 0. Equals still
    // holds although the other side has 77, which shows that it passes over the id.
    EXPECT_EQ(back.id, 0);
    EXPECT_TRUE(back.Equals(loose));
}

TEST(VersionsFileTest, NonAsciiTextsSurviveTheRoundTrip)
{
    ManifestParts parts = SampleParts();
    parts.dirs[0] = "Assets/Res/界面";
    parts.assets[0].name = "按钮.png";
    const Versions copy = ReadBack(parts.Build().Serialize());
    // Directory and name are joined as they are, so multi-byte characters on both sides of the
    // slash stay whole.
    EXPECT_EQ(copy.GetAssetPath(copy.assets[0]), "Assets/Res/界面/按钮.png");
}

// ---- Lookups ----

TEST(VersionsLookupTest, RepeatedBundleNamesStayInTheListAndTheLaterWinsTheLookup)
{
    ManifestParts parts;
    parts.bundles = {SampleBundle("same.bundle", 1, "00000001"), SampleBundle("same.bundle", 2, "00000002")};
    const Versions copy = ReadBack(parts.Build().Serialize());
    ASSERT_EQ(copy.bundles.size(), 2u);
    EXPECT_EQ(copy.bundles[0].id, 0);
    EXPECT_EQ(copy.bundles[1].id, 1);
    ASSERT_NE(copy.GetBundle("same.bundle"), nullptr);
    // The two entries share a name and differ in length, so a length of 2 proves that the second
    // one answered.
    EXPECT_EQ(copy.GetBundle("same.bundle")->len, 2);
    EXPECT_EQ(copy.GetBundle("other.bundle"), nullptr);
}

TEST(VersionsLookupTest, RepeatedPatchNamesLetTheLaterPatchAnswer)
{
    ManifestParts parts = SampleParts();
    // The sample already has a "base" patch with files 0 and 1. The later one must replace that
    // answer, not add to it, so a single bundle comes back.
    parts.patches.push_back(SamplePatch("base", {2}));
    const Versions copy = ReadBack(parts.Build().Serialize());
    EXPECT_EQ(copy.patches.size(), 3u);
    EXPECT_EQ(Names(copy.GetFiles("base")), std::vector<std::string>{"dlc/extra.bundle"});
}

TEST(VersionsLookupTest, GetFilesGivesThePatchBundlesInPatchOrder)
{
    ManifestParts parts = SampleParts();
    // Position 1 appears twice and out of order: the result is neither sorted nor stripped of
    // repeats.
    parts.patches[0].files = {1, 0, 1};
    const Versions copy = ReadBack(parts.Build().Serialize());
    EXPECT_EQ(Names(copy.GetFiles("base")),
              (std::vector<std::string>{"config.bundle", "ui.bundle", "config.bundle"}));
    EXPECT_TRUE(copy.GetFiles("missing").empty());
}

TEST(VersionsLookupTest, APatchWithoutFilesGivesAnEmptyList)
{
    ManifestParts parts = SampleParts();
    parts.patches[1].files = {};
    EXPECT_TRUE(ReadBack(parts.Build().Serialize()).GetFiles("extra").empty());
}

TEST(VersionsLookupTest, APatchPositionOutsideTheListOfAManifestBuiltInCodeThrowsInsteadOfReadingPastIt)
{
    ManifestParts parts = SampleParts();
    parts.patches[1].files = {3};
    // Build does not check positions, so this manifest exists although Read would refuse its
    // bytes. GetFiles therefore has to check each position itself; 3 is the first one outside the
    // three bundles.
    EXPECT_THROW(parts.Build().GetFiles("extra"), QuillborneFrameworkException);
}

TEST(VersionsLookupTest, GetFilesInBuildKeepsListOrderOfTheShippedBundles)
{
    // The third sample bundle has location 0 and is left out.
    EXPECT_EQ(Names(SampleVersions().GetFilesInBuild()), (std::vector<std::string>{"ui.bundle", "config.bundle"}));
}

TEST(VersionsLookupTest, ContainsNeedsAnEntryOfTheSameNameThatEqualsTheBundle)
{
    const Versions versions = SampleVersions();
    // The sample stores this CRC as "deadbeef", so letter case does not matter. The next three
    // lines each change one thing, the length, the location or the name, and each is enough for a
    // no.
    EXPECT_TRUE(versions.Contains(SampleBundle("config.bundle", 99, "DEADBEEF", 1)));
    EXPECT_FALSE(versions.Contains(SampleBundle("config.bundle", 98, "DEADBEEF", 1)));
    EXPECT_FALSE(versions.Contains(SampleBundle("config.bundle", 99, "DEADBEEF", 0)));
    EXPECT_FALSE(versions.Contains(SampleBundle("other.bundle", 99, "DEADBEEF", 1)));
}

TEST(VersionsLookupTest, BundlesAddedInCodeGetTheirPositionAndAreFound)
{
    Versions versions = SampleVersions();
    versions.AddBundle(SampleBundle("late.bundle", 3, "00000003"));
    ASSERT_NE(versions.GetBundle("late.bundle"), nullptr);
    EXPECT_EQ(versions.GetBundle("late.bundle")->id, 3);
    // A second "ui.bundle" added in code must take over the lookup at once, just as a later entry
    // does in a manifest read from bytes.
    versions.AddBundle(SampleBundle("ui.bundle", 4, "00000004"));
    EXPECT_EQ(versions.GetBundle("ui.bundle")->len, 4);
}

TEST(VersionsLookupTest, ManyNamesAreAllFound)
{
    // Appended, not "b" + text: g++ 12 warns falsely about that form at -O3.
    auto name = [](int i) { return std::string("b").append(std::to_string(i)); };
    ManifestParts parts;
    for (int i = 0; i < 3000; ++i) parts.bundles.push_back(SampleBundle(name(i), i, "00000000"));
    const Versions copy = ReadBack(parts.Build().Serialize());
    // Steps of 7 sample 429 names across the whole range. Each bundle's length equals its number,
    // so a lookup that lands on the wrong entry is caught, and "b3000" is the first name past the
    // end.
    for (int i = 0; i < 3000; i += 7) {
        const BundleRef* bundle = copy.GetBundle(name(i));
        ASSERT_NE(bundle, nullptr) << i;
        EXPECT_EQ(bundle->len, i);
    }
    EXPECT_EQ(copy.GetBundle("b3000"), nullptr);
}

TEST(VersionsLookupTest, EntriesTakenOutOfAManifestOutliveIt)
{
    std::vector<BundleRef> files;
    BundleRef first;
    Versions copy;
    {
        // This manifest and the bytes it was read from are gone when the block ends. The entries
        // and the copy taken from it must keep their own texts and child lists alive, or the
        // checks below would read freed memory.
        const Versions read = ReadBack(SampleVersions().Serialize());
        files = read.GetFiles("base");
        first = read.bundles[0];
        copy = read;
    }
    // The "base" patch lists files 0 and 1, so the second entry is the config bundle.
    EXPECT_EQ(files[1].name, "config.bundle");
    EXPECT_EQ(first.crc, "0A1B2C3D");
    EXPECT_EQ(first.children.ToVector(), std::vector<std::int32_t>{1});
    EXPECT_EQ(copy.GetBundle("dlc/extra.bundle")->hash, "h-dlc/extra.bundle");
    EXPECT_EQ(copy.Serialize(), SampleVersions().Serialize());
}

TEST(VersionsLookupTest, CopiedAndMovedManifestsEachListTheirOwnEntries)
{
    Versions moved = ReadBack(SampleVersions().Serialize());
    Versions copy;
    copy = moved;
    Versions target;
    target = std::move(moved);
    // The source of a move must be an empty manifest: a leftover name lookup would point at
    // entries it no longer has.
    EXPECT_TRUE(moved.bundles.empty());
    EXPECT_EQ(moved.GetBundle("ui.bundle"), nullptr);
    ASSERT_EQ(target.bundles.size(), 3u);
    // Comparing addresses proves that each lookup leads into the manifest's own list and not into
    // the one it was moved or copied from.
    EXPECT_EQ(target.GetBundle("ui.bundle"), &target.bundles[0]);
    EXPECT_EQ(copy.GetBundle("ui.bundle"), &copy.bundles[0]);
    // Dropping the content of target must leave the copy untouched, even if both came from the
    // same read.
    target = Versions{};
    EXPECT_EQ(copy.Serialize(), SampleVersions().Serialize());
}

TEST(VersionsLookupTest, AnAssetPathIsItsDirectorySlashItsName)
{
    const Versions versions = SampleVersions();
    EXPECT_EQ(versions.GetAssetPath(versions.assets[1]), "Assets/Res/Config/AppConfig.json");
    // Directory 9 does not exist. The answer is an empty text, not an exception as with a bad
    // patch position.
    EXPECT_EQ(versions.GetAssetPath(AssetRef{"x", 0, 9}), "");
}

// ---- Bundle comparison ----

TEST(BundleRefTest, EqualsWithContentIgnoresNameAndLocationButEqualsDoesNot)
{
    const BundleRef a = SampleBundle("a.bundle", 10, "ABCDEF01", 1);
    const BundleRef b = SampleBundle("b.bundle", 10, "abcdef01", 0);
    // The two also differ in their hashes, "h-a.bundle" and "h-b.bundle", so the content
    // comparison rests on length and CRC, with the CRC's letter case ignored.
    EXPECT_TRUE(a.EqualsWithContent(b));
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(SampleBundle("a.bundle", 10, "abcdef01", 1)));
    EXPECT_FALSE(a.EqualsWithContent(SampleBundle("a.bundle", 11, "ABCDEF01", 1)));
    EXPECT_FALSE(a.EqualsWithContent(SampleBundle("a.bundle", 10, "ABCDEF02", 1)));
}

TEST(BundleRefTest, NamesAreComparedExactly)
{
    // The letter case that is ignored in a CRC does count in a name.
    EXPECT_FALSE(SampleBundle("A.bundle", 1, "00000000").Equals(SampleBundle("a.bundle", 1, "00000000")));
}

// ---- Log texts ----

TEST(VersionsTextTest, EachItemAndTheManifestReadAsTheLogShowsThem)
{
    const Versions versions = ReadBack(SampleVersions().Serialize());
    EXPECT_EQ(versions.assets[2].ToString(), "name=Loose.txt, bundle=-1, dir=1");
    EXPECT_EQ(versions.bundles[2].ToString(),
              "id=2, name=dlc/extra.bundle, len=5000, location=0, hash=h-dlc/extra.bundle, crc=CAFEF00D, children=0,1");
    EXPECT_EQ(versions.patches[0].ToString(), "name=base, files=0,1");
    // The text lists the variants before the directories, while the file stores the directories
    // first. A bundle without children still prints "children=" with nothing after it.
    EXPECT_EQ(versions.ToString(),
              "ver:\n1.2.3\n"
              "activeVariants:\nhd\n"
              "dirs:\nAssets/Res/UI\nAssets/Res/Config\n"
              "assets:\nname=Main.vorplat, bundle=0, dir=0\nname=AppConfig.json, bundle=1, dir=1\nname=Loose.txt, bundle=-1, dir=1\n"
              "bundles:\n"
              "id=0, name=ui.bundle, len=1234, location=1, hash=h-ui.bundle, crc=0A1B2C3D, children=1\n"
              "id=1, name=config.bundle, len=99, location=1, hash=h-config.bundle, crc=deadbeef, children=\n"
              "id=2, name=dlc/extra.bundle, len=5000, location=0, hash=h-dlc/extra.bundle, crc=CAFEF00D, children=0,1\n"
              "patches:\nname=base, files=0,1\nname=extra, files=2\n");
}

TEST(VersionsTextTest, TheDefaultManifestListsEmptySections)
{
    // An empty list leaves an empty line under its heading, so each section keeps its place in the
    // log.
    EXPECT_EQ(Versions{}.ToString(), "ver:\n0.0.0\nactiveVariants:\n\ndirs:\n\nassets:\n\nbundles:\n\npatches:\n\n");
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
