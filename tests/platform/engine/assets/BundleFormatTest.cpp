/*
 * Checks the rules for entry paths, scene names and the JSON index of an asset bundle, working on
 * strings alone with no archive opened. The index is written and read back once, then tried with a
 * table of broken texts, each of which must give nothing and a telling error. BundleIndex::Parse
 * holds assets and scenes to a path rule too, so the first test here bears on what an index may
 * contain.
 */
#include "platform/engine/assets/BundleFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Engine::AssetType;
using Engine::BundleFormat;
using Engine::BundleIndex;

TEST(BundleFormat, EntryPathsMustBePlainRelativePaths)
{
    // Dots matter only when they are a whole segment, so ".hidden" and "a/..b" pass while "a/.."
    // does not. Letters beyond ASCII pass as UTF-8.
    for (const std::string good : {"a", "Assets/Res/UI/MainWindow.vorplat", "a/b.c/d", ".hidden", "a/..b", "Über/名前.txt"})
        EXPECT_TRUE(BundleFormat::IsSafeEntryPath(good)) << good;
    // The last three are not valid UTF-8: bytes the encoding does not use, an overlong form of the
    // slash, and a lone surrogate.
    const std::string bad[] = {"",        "/etc/passwd", "../x",   "a/../b",     "a/..",   "C:x",
                               "file:x",  "a\\b",        "\\x",    "a//b",       "a/",     "./a",
                               "a/./b",   std::string("a\0b", 3), "a\nb", "\xff\xfe", "\xc0\xaf", "\xed\xa0\x80"};
    for (const std::string& path : bad) EXPECT_FALSE(BundleFormat::IsSafeEntryPath(path)) << path;
}

// Only the last dot of the last segment splits off an extension, so "Level.1.scene" gives
// "Level.1" and the dot in "b.c" is ignored. A leading dot starts a name, not an extension.
TEST(BundleFormat, TheSceneNameIsTheFileNameWithoutExtension)
{
    EXPECT_EQ(BundleFormat::SceneNameOf("Assets/Scenes/Main.scene"), "Main");
    EXPECT_EQ(BundleFormat::SceneNameOf("Main"), "Main");
    EXPECT_EQ(BundleFormat::SceneNameOf("a/b.c/Level.1.scene"), "Level.1");
    EXPECT_EQ(BundleFormat::SceneNameOf("a/.scene"), ".scene");
}

TEST(BundleFormat, AnIndexReadsBackAsWritten)
{
    BundleIndex index;
    index.assets = {{"a/Text.txt", AssetType::Text}, {"b/Icon.png", AssetType::Texture}, {"c/W.vorplat", AssetType::SceneObjectTemplate}};
    index.scenes = {"Scenes/Main.scene"};
    std::string error;
    const auto read = BundleIndex::Parse(index.ToJson(), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->assets.size(), 3u);
    EXPECT_EQ(read->assets[1].path, "b/Icon.png");
    EXPECT_EQ(read->assets[1].type, AssetType::Texture);
    EXPECT_EQ(read->assets[2].type, AssetType::SceneObjectTemplate);
    EXPECT_EQ(read->scenes, index.scenes);
}

TEST(BundleFormat, BadIndexesAreRefusedWithAReason)
{
    struct Case {
        const char* index;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {"[]", "not a JSON object"},
        {R"({"assets": {}})", "\"assets\" is not a list"},
        {R"({"assets": [1]})", "not an object"},
        {R"({"assets": [{"path": "a"}]})", "lacks"},
        {R"({"assets": [{"path": "a", "type": "Sprite"}]})", "unknown type"},
        {R"({"assets": [{"path": "a", "type": "Scene"}]})", "unknown type"},
        {R"({"assets": [{"path": "a", "type": 3}]})", "unknown type"},
        {R"({"assets": [{"path": 5, "type": "Text"}]})", "not a text"},
        {R"({"assets": [{"path": "../x", "type": "Text"}]})", "not a safe relative path"},
        {R"({"assets": [{"path": "/abs", "type": "Text"}]})", "not a safe relative path"},
        {R"({"assets": [{"path": "a\u0000b", "type": "Text"}]})", "not a safe relative path"},
        {R"({"assets": [{"path": "bundle.json", "type": "Text"}]})", "the index itself"},
        {R"({"assets": [{"path": "a", "type": "Text"}, {"path": "a", "type": "Bytes"}]})", "named twice"},
        {R"({"assets": [{"path": "a", "type": "Text"}], "scenes": ["a"]})", "named twice"},
        {R"({"scenes": "Main"})", "\"scenes\" is not a list"},
        {R"({"scenes": ["C:/Main"]})", "not a safe relative path"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(BundleIndex::Parse(c.index, error)) << c.index;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.index << " -> " << error;
    }
}

TEST(BundleFormat, AnIndexWithoutListsIsAnEmptyBundle)
{
    std::string error;
    const auto read = BundleIndex::Parse("{}", error);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->assets.empty());
    EXPECT_TRUE(read->scenes.empty());
}

}  // namespace
