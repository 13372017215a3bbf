/*
 * Checks asset bundles from writing to unloading. Most tests build a bundle with
 * AssetBundleWriter, open it from a file or from memory, and compare what the assets hold with
 * what was written. Others cover identity (one open bundle per file or content, one object per
 * asset) and lifetime across Unload, the last holder's release and the end of a world. The last
 * group feeds in damaged archives and bad indexes, each of which must fail with a null result and
 * one logged error. The error counts matter as much as the results, so a load that logs twice
 * breaks these tests.
 */
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Texture2D.h"

#include "platform/engine/ObjectHandle.h"
#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace BundleTestKit;
using Engine::AssetBundle;
using Engine::AssetType;

class AssetBundleTest : public BundleTest {
protected:
    // A bundle of one of each kind of asset and a scene.
    static Engine::AssetBundleWriter Sample()
    {
        Engine::AssetBundleWriter writer;
        writer.AddText("Assets/Res/Text/Hello.txt", "hello");
        // The length is given because the content starts with a zero byte, at which a plain C
        // string would end.
        writer.AddBytes("Assets/Res/Data/Blob.bytes", std::string("\0\1\2", 3));
        writer.AddText("Assets/Res/Config/Settings.json", R"({"volume": 0.5})", AssetType::Config);
        writer.AddText("Assets/Res/UI/MainWindow.vorplat", R"({"name": "MainWindow", "children": [{"name": "Title"}]})",
                       AssetType::SceneObjectTemplate);
        writer.AddBytes("Assets/Res/Sprite/Icon.png", Png(32, 16), AssetType::Texture);
        // 800 samples must come out as the 0.1 s checked below, so the kit's default format runs
        // at 8000 samples a second.
        writer.AddBytes("Assets/Res/Sound/Click.wav", Wav({}, 800), AssetType::AudioClip);
        writer.AddScene("Assets/Scenes/Main.scene", R"([{"name": "Level"}])");
        return writer;
    }

    // Writes the file anew on each call and opens it in the current world. The result is null if
    // the open fails, so callers check it first.
    std::shared_ptr<AssetBundle> OpenSample(const std::string& name = "sample.bundle")
    {
        return AssetBundle::LoadFromFile(Write(name, Sample()).string());
    }
};

TEST_F(AssetBundleTest, EveryKindOfAssetLoadsFromABundle)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "sample.bundle");

    auto text = bundle->LoadAsset<Engine::TextAsset>("Assets/Res/Text/Hello.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(text->name(), "Hello");
    auto blob = bundle->LoadAsset<Engine::TextAsset>("Assets/Res/Data/Blob.bytes");
    ASSERT_TRUE(blob);
    // Compares all three bytes, so a load that stopped at the leading zero would fail here.
    EXPECT_EQ(blob->bytes(), std::string("\0\1\2", 3));
    auto config = bundle->LoadAsset<Engine::ConfigAsset>("Assets/Res/Config/Settings.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->document()["volume"], 0.5);
    auto window = bundle->LoadAsset<Engine::SceneObjectTemplate>("Assets/Res/UI/MainWindow.vorplat");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->root().children.at(0).name, "Title");
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Assets/Res/Sprite/Icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 32);
    EXPECT_EQ(icon->height(), 16);
    auto click = bundle->LoadAsset<Engine::AudioClip>("Assets/Res/Sound/Click.wav");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AssetBundleTest, StoredEntriesReadAsDeflatedOnesDo)
{
    Engine::AssetBundleWriter writer = Sample();
    // 4096 equal characters deflate to almost nothing. Stored as they are they add close to 4096
    // bytes, which leaves ample room above the 3000 demanded below.
    const std::string repeated(4096, 'a');
    writer.AddText("Assets/Res/Text/Long.txt", repeated);
    const auto deflated = writer.ToBytes();
    // Takes effect at the next ToBytes. The writer keeps its entries after building, so both forms
    // come from the same content.
    writer.SetCompressed(false);
    const auto stored = writer.ToBytes();
    ASSERT_TRUE(deflated && stored);
    EXPECT_GT(stored->size(), deflated->size() + 3000) << "the long text is stored as it is";
    auto bundle = AssetBundle::LoadFromMemory(*stored, "stored.bundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("Assets/Res/Text/Long.txt")->text(), repeated);
    EXPECT_EQ(bundle->LoadAsset<Engine::Texture2D>("Assets/Res/Sprite/Icon.png")->width(), 32);
    EXPECT_EQ(Errors(), 0);
}

// DOS times count in steps of 2 s: a build 2 s later would carry another time.
TEST_F(AssetBundleTest, TheSameContentMakesTheSameBytesWheneverItIsBuilt)
{
    const auto first = Sample().ToBytes();
    // Longer than one 2 s step, so the two builds fall into different steps wherever the first one
    // lands. A writer that stamped the current time would then give different bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const auto second = Sample().ToBytes();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first == *second);
}

TEST_F(AssetBundleTest, TheBundleListsItsAssetsAndScenesInIndexOrder)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    const std::vector<std::string> names = bundle->GetAllAssetNames();
    // Sample adds seven entries, but the scene is listed apart, which leaves six assets.
    ASSERT_EQ(names.size(), 6u);
    // Index order is the order of adding, not of the alphabet: Text comes first and Sound last,
    // although Config would sort before both.
    EXPECT_EQ(names.front(), "Assets/Res/Text/Hello.txt");
    EXPECT_EQ(names.back(), "Assets/Res/Sound/Click.wav");
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Assets/Scenes/Main.scene"});
    EXPECT_TRUE(bundle->Contains("Assets/Res/Sprite/Icon.png"));
    EXPECT_FALSE(bundle->Contains("Assets/Scenes/Main.scene")) << "scenes are not assets";
    EXPECT_FALSE(bundle->Contains("Assets/Res/Sprite/Missing.png"));
}

TEST_F(AssetBundleTest, AnAssetIsFoundByPathIgnoringCaseOrByItsFileName)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    auto byPath = bundle->LoadAsset("Assets/Res/Sprite/Icon.png");
    // These compare pointers, not content: each spelling must lead to the one object already
    // loaded by its full path.
    EXPECT_EQ(bundle->LoadAsset("assets/res/sprite/icon.png"), byPath);
    EXPECT_EQ(bundle->LoadAsset("Icon.png"), byPath);
    EXPECT_EQ(bundle->LoadAsset("Icon"), byPath);
    // Both rules together: a file name without its extension, and in another case.
    EXPECT_TRUE(bundle->Contains("ICON"));
}

TEST_F(AssetBundleTest, AShortNameSharedByTwoTypesFindsTheOneOfTheWantedType)
{
    Engine::AssetBundleWriter writer;
    writer.AddBytes("Sound/Click.wav", Wav({}, 80), AssetType::AudioClip);
    writer.AddBytes("Sprite/Click.png", Png(2, 2), AssetType::Texture);
    auto bundle = AssetBundle::LoadFromFile(Write("pair.bundle", writer).string());
    ASSERT_TRUE(bundle);
    // The wanted type takes part in the search. Taking the first Click and then checking its type
    // would find the sound and fail.
    EXPECT_TRUE(bundle->LoadAsset<Engine::Texture2D>("Click"));
    EXPECT_TRUE(bundle->LoadAsset<Engine::AudioClip>("Click"));
    EXPECT_EQ(bundle->LoadAsset("Click")->type(), AssetType::AudioClip) << "with no type, the first in index order";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AssetBundleTest, LoadingAgainGivesTheSameObject)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    auto first = bundle->LoadAsset("Assets/Res/Text/Hello.txt", AssetType::Text);
    // Asking for Bytes must neither fail on the type nor create a second object beside the text.
    EXPECT_EQ(bundle->LoadAsset("Assets/Res/Text/Hello.txt", AssetType::Bytes), first) << "text and bytes are one content";
    EXPECT_EQ(bundle->LoadAsset("Assets/Res/Text/Hello.txt"), first);
}

TEST_F(AssetBundleTest, AMissingAssetOrAnotherTypeGivesNullAndAnError)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("Assets/Res/Nothing.txt"));
    EXPECT_TRUE(LoggedContaining("holds no asset \"Assets/Res/Nothing.txt\""));
    // The path is right and only the type is wrong. The error names both the stored and the wanted
    // type, unlike the one for a missing asset.
    EXPECT_FALSE(bundle->LoadAsset("Assets/Res/Sprite/Icon.png", AssetType::AudioClip));
    EXPECT_TRUE(LoggedContaining("is stored as Texture, not as AudioClip"));
    EXPECT_FALSE(bundle->LoadAsset<Engine::Texture2D>("Assets/Res/Text/Hello.txt"));
    EXPECT_FALSE(bundle->LoadAsset("Assets/Scenes/Main.scene")) << "scenes load through the scene loader";
    // One error for each of the four failed loads above: the missing path, two wrong types and the
    // scene.
    EXPECT_EQ(Errors(), 4);
}

TEST_F(AssetBundleTest, ContentThatIsNotOfItsTypeFailsToLoadButTheRestOfTheBundleServes)
{
    Engine::AssetBundleWriter writer;
    // The writer records the type it is told and does not look at the content, which is how these
    // mismatched entries get into a bundle at all.
    writer.AddText("a/NotAPng.png", "GIF89a", AssetType::Texture);
    writer.AddText("a/NotAWav.wav", "RIFF", AssetType::AudioClip);
    writer.AddText("a/NotJson.json", "{", AssetType::Config);
    // This is valid JSON, so the failure has to come from the template's own checks and not from
    // the parser.
    writer.AddText("a/NotATree.vorplat", R"({"layer": 77})", AssetType::SceneObjectTemplate);
    writer.AddText("a/Fine.txt", "fine");
    auto bundle = AssetBundle::LoadFromFile(Write("bad-content.bundle", writer).string());
    ASSERT_TRUE(bundle) << "content is checked when it loads, not when the bundle opens";
    for (const std::string path : {"a/NotAPng.png", "a/NotAWav.wav", "a/NotJson.json", "a/NotATree.vorplat"}) {
        const int before = Errors();
        EXPECT_FALSE(bundle->LoadAsset(path)) << path;
        // Exactly one more error per load, so a failure is not reported both by the decoder and by
        // the bundle.
        EXPECT_EQ(Errors(), before + 1) << path;
    }
    EXPECT_TRUE(LoggedContaining("\"a/NotAPng.png\" of the bundle \"bad-content.bundle\" cannot be loaded: the content is not a PNG file"));
    EXPECT_TRUE(bundle->LoadAsset("a/Fine.txt"));
}

TEST_F(AssetBundleTest, ABundleFileThatIsOpenCannotBeOpenedAgainUntilItIsUnloaded)
{
    const auto file = Write("twice.bundle", Sample());
    auto bundle = AssetBundle::LoadFromFile(file.string());
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(AssetBundle::LoadFromFile(file.string()));
    EXPECT_TRUE(LoggedContaining("already open"));
    // The link has another path but leads to the same file, so the check for an open bundle must
    // go by the file and not by the spelling of its path.
    fs::create_symlink(file, BundlePath("alias.bundle"));
    EXPECT_FALSE(AssetBundle::LoadFromFile(BundlePath("alias.bundle").string())) << "the same file by another name";
    EXPECT_EQ(AssetBundle::OpenBundles().size(), 1u);

    bundle->Unload(false);
    // The test still holds the pointer, so being alive is a state of the bundle and not a matter
    // of whether its memory exists.
    EXPECT_FALSE(bundle->IsAlive());
    EXPECT_TRUE(AssetBundle::OpenBundles().empty());
    // The result is not kept, so this bundle closes again at the end of the statement.
    EXPECT_TRUE(AssetBundle::LoadFromFile(file.string()));
}

TEST_F(AssetBundleTest, ABundleReleasedByItsLastHolderClosesAndMayBeOpenedAgain)
{
    const auto file = Write("dropped.bundle", Sample());
    // Declared outside the block so that the asset outlives the last holder of its bundle.
    std::shared_ptr<Engine::TextAsset> text;
    {
        auto bundle = AssetBundle::LoadFromFile(file.string());
        ASSERT_TRUE(bundle);
        text = bundle->LoadAsset<Engine::TextAsset>("Hello");
    }
    // Nobody called Unload. Dropping the last pointer must free the file for opening by itself, or
    // this would fail as already open.
    EXPECT_TRUE(AssetBundle::LoadFromFile(file.string()));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->IsAlive()) << "as Unload(false): the holder keeps its asset";
    EXPECT_EQ(text->text(), "hello");
}

TEST_F(AssetBundleTest, UnloadingWithItsObjectsMakesEveryLoadedAssetReadAsGone)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    auto text = bundle->LoadAsset<Engine::TextAsset>("Hello");
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Icon");
    const Engine::ObjectHandle<Engine::Asset> handle(icon.get());
    ASSERT_TRUE(handle.IsAlive());

    bundle->Unload(true);
    // icon still owns the object, yet the handle reads as dead. Unload(true) ends the asset while
    // its memory stays valid for those who hold it.
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_FALSE(icon->IsAlive());
    // A gone asset can still be asked for its values and answers 0 instead of the 32 it was loaded
    // with.
    EXPECT_EQ(icon->width(), 0);
    EXPECT_FALSE(text->IsAlive());
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(bundle->IsAlive());
    // Queries on an unloaded bundle give empty answers. Only an attempt to load from it, further
    // down, logs an error.
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_FALSE(bundle->Contains("Hello"));

    const int before = Errors();
    EXPECT_FALSE(bundle->LoadAsset("Hello"));
    EXPECT_EQ(Errors(), before + 1);
    bundle->Unload(true);  // a second unload changes nothing
}

TEST_F(AssetBundleTest, UnloadingWithoutItsObjectsLeavesThemToTheirHolders)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Icon");
    // The opposite of Unload(true): the bundle closes, but icon keeps its state and its 32 pixels
    // of width.
    bundle->Unload(false);
    ASSERT_TRUE(icon->IsAlive());
    EXPECT_EQ(icon->width(), 32);
}

TEST_F(AssetBundleTest, ABundleOpensFromMemory)
{
    const auto bytes = Sample().ToBytes();
    ASSERT_TRUE(bytes);
    auto bundle = AssetBundle::LoadFromMemory(*bytes, "web.bundle");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "web.bundle");
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Assets/Res/Sprite/Icon.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 32);

    // No name is given here, while the open bundle is called web.bundle. The refusal therefore
    // rests on the bytes, and unloading the first makes them available again.
    EXPECT_FALSE(AssetBundle::LoadFromMemory(*bytes)) << "the same bytes are the same bundle";
    EXPECT_TRUE(LoggedContaining("already open"));
    bundle->Unload(true);
    EXPECT_TRUE(AssetBundle::LoadFromMemory(*bytes));
}

TEST_F(AssetBundleTest, TheWriterWritesOverAnOlderBundleWholeAndLeavesNoTemporaryFiles)
{
    const auto file = Write("rewritten.bundle", Sample());
    Engine::AssetBundleWriter second;
    second.AddText("only.txt", "second");
    // Goes to the same path as the first bundle. If entries were merged instead of replaced, the
    // sample's names would still be listed below.
    Write("rewritten.bundle", second);
    auto bundle = AssetBundle::LoadFromFile(file.string());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames(), std::vector<std::string>{"only.txt"});
    // Counts everything in the folder, so a temporary file left by either write would make it more
    // than 1.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(AssetBundleTest, TheWriterRefusesBadPathsTypesAndDuplicates)
{
    Engine::AssetBundleWriter writer;
    // Among these are a step to the parent, an absolute path, a doubled slash, a backslash and
    // bundle.json, the name the index itself has in the archive.
    for (const std::string path : {"../x", "/abs", "a//b", "a\\b", "bundle.json", ""}) {
        EXPECT_FALSE(writer.AddText(path, "x")) << path;
        EXPECT_FALSE(writer.lastError().empty());
    }
    // Any is only a wish when loading, not a type an entry can have, and scenes go in through
    // AddScene.
    EXPECT_FALSE(writer.AddText("a", "x", AssetType::Any));
    EXPECT_FALSE(writer.AddText("a", "x", AssetType::Scene));
    // The same path was refused twice just above. Its success now shows that a refused entry
    // leaves nothing behind.
    EXPECT_TRUE(writer.AddText("a", "x"));
    EXPECT_FALSE(writer.AddScene("a", "[]")) << "a path is one entry";
    EXPECT_FALSE(writer.AddFile("b", dataRoot() / "no-such-file", AssetType::Bytes));
    // Six paths, two types, one duplicate and one missing file make 10, so each refusal logs once.
    EXPECT_EQ(Errors(), 10);
}

// ---- Broken bundles ----

TEST_F(AssetBundleTest, BrokenBundleFilesDoNotOpen)
{
    const std::string sample = *Sample().ToBytes();
    // A sound index for one text asset. On its own in an archive it names an entry that is not
    // there, which is what the absent-entry case needs.
    const std::string okIndex = Index(nlohmann::json::array({{{"path", "a.txt"}, {"type", "Text"}}}));
    // make puts the broken file at the path it is given, or leaves it out, and reason is a piece
    // of the message expected from opening it.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // Ordered by how far an open gets: no file, no readable archive, no index, an index that does
    // not parse, and an index naming entries the archive lacks. A zip keeps its directory at the
    // end, so losing the last 3 bytes is as fatal as losing half. In the folder-entry case dir/
    // exists, but a folder does not count as an asset.
    const Case cases[] = {
        {"missing", [](const fs::path&) {}, "there is no such file"},
        {"folder", [](const fs::path& f) { fs::create_directories(f); }, "there is no such file"},
        {"empty", [](const fs::path& f) { WriteAll(f, ""); }, ""},
        {"random", [](const fs::path& f) { WriteAll(f, std::string(300, '\x5a')); }, "no readable zip archive"},
        {"truncated", [&](const fs::path& f) { WriteAll(f, sample.substr(0, sample.size() / 2)); }, "no readable zip archive"},
        {"cut-before-end", [&](const fs::path& f) { WriteAll(f, sample.substr(0, sample.size() - 3)); }, "no readable zip archive"},
        {"no-index", [](const fs::path& f) { WriteZip(f, {{"a.txt", "a"}}); }, "has no index"},
        {"bad-index", [](const fs::path& f) { WriteZip(f, {{"bundle.json", "{not json"}}); }, "index is bad"},
        {"absent-entry", [&](const fs::path& f) { WriteZip(f, {{"bundle.json", okIndex}}); }, "which the archive does not hold"},
        {"absent-scene",
         [](const fs::path& f) { WriteZip(f, {{"bundle.json", Index(nlohmann::json::array(), {"Main.scene"})}}); },
         "which the archive does not hold"},
        {"folder-entry",
         [](const fs::path& f) { WriteZip(f, {{"bundle.json", Index(nlohmann::json::array({{{"path", "dir"}, {"type", "Text"}}}))}, {"dir/", ""}}); },
         "which the archive does not hold"},
    };
    for (const Case& c : cases) {
        // Each case has a file of its own, so nothing left by an earlier case can change the
        // outcome.
        const fs::path file = BundlePath(std::string(c.name) + ".bundle");
        c.make(file);
        const int before = Errors();
        EXPECT_FALSE(AssetBundle::LoadFromFile(file.string())) << c.name;
        EXPECT_EQ(Errors(), before + 1) << c.name;
        EXPECT_NE(Logged().back().text.find(c.reason), std::string::npos) << c.name << ": " << Logged().back().text;
    }
    // A failed open must not stay registered, or the file would count as open with nobody able to
    // unload it.
    EXPECT_TRUE(AssetBundle::OpenBundles().empty());
}

TEST_F(AssetBundleTest, AnIndexNamingAnUnsafePathRefusesTheWholeBundle)
{
    for (const std::string path : {"../outside.txt", "/etc/passwd", "a/../../b", "C:/x", "a\\..\\b"}) {
        // The same name serves each turn. That works because a refused bundle does not hold its
        // file open.
        const fs::path file = BundlePath("unsafe.bundle");
        // The archive really holds an entry under the bad path, so the open cannot fail for a
        // missing entry. ok.txt is sound, which shows that a single bad path refuses everything.
        WriteZip(file, {{"bundle.json", Index(nlohmann::json::array({{{"path", "ok.txt"}, {"type", "Text"}}, {{"path", path}, {"type", "Text"}}}))},
                        {"ok.txt", "ok"},
                        {path, "payload"}});
        const int before = Errors();
        EXPECT_FALSE(AssetBundle::LoadFromFile(file.string())) << path;
        EXPECT_EQ(Errors(), before + 1) << path;
        EXPECT_NE(Logged().back().text.find("not a safe relative path"), std::string::npos) << Logged().back().text;
    }
}

TEST_F(AssetBundleTest, AnEntryWhoseBytesWereSpoiledFailsItsLoadWithTheCrcError)
{
    // Easy to find again in the finished file, provided the kit stores it uncompressed. The
    // assertion after the search stops the test if it does not.
    const std::string payload(64, 'p');
    const fs::path file = BundlePath("spoiled.bundle");
    WriteZip(file, {{"bundle.json", Index(nlohmann::json::array({{{"path", "a.txt"}, {"type", "Text"}}, {{"path", "b.txt"}, {"type", "Text"}}}))},
                    {"a.txt", payload},
                    {"b.txt", "fine"}});
    std::string bytes = ReadAll(file);
    const auto at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Changes one byte inside the 64 of a.txt and leaves sizes and directory alone. The bundle
    // therefore still opens, and the damage shows only when the entry is read and its checksum
    // compared.
    bytes[at + 10] = 'q';
    WriteAll(file, bytes);

    auto bundle = AssetBundle::LoadFromFile(file.string());
    ASSERT_TRUE(bundle);
    EXPECT_FALSE(bundle->LoadAsset("a.txt"));
    EXPECT_TRUE(LoggedContaining("\"a.txt\" of the bundle \"spoiled.bundle\" cannot be read"));
    // The neighbouring entry is intact and must still load, so the damage stays confined to a.txt.
    EXPECT_TRUE(bundle->LoadAsset("b.txt"));
}

TEST_F(AssetBundleTest, AMemoryBundleOfRandomBytesDoesNotOpen)
{
    EXPECT_FALSE(AssetBundle::LoadFromMemory(std::string(100, '\x01')));
    EXPECT_FALSE(AssetBundle::LoadFromMemory(""));
    EXPECT_EQ(Errors(), 2);
}

TEST_F(AssetBundleTest, WhenTheWorldEndsItsBundlesAndTheirAssetsAreGone)
{
    auto bundle = OpenSample();
    ASSERT_TRUE(bundle);
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Icon");
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot();
        // Held by pointer so that the world can be ended by hand while inner and innerIcon are
        // still in scope.
        auto other = std::make_unique<Engine::World>(options);
        // Opens in the inner world, which became current on construction, and not in the fixture's
        // world that holds the outer bundle.
        auto inner = AssetBundle::LoadFromFile(Write("inner.bundle", Sample()).string());
        ASSERT_TRUE(inner) << "each world keeps its own open bundles";
        auto innerIcon = inner->LoadAsset<Engine::Texture2D>("Icon");
        other.reset();
        // Both pointers are still held here, so the world itself has to mark its bundles and their
        // assets as gone, just as Unload(true) does.
        EXPECT_FALSE(inner->IsAlive());
        EXPECT_FALSE(innerIcon->IsAlive());
    }
    EXPECT_TRUE(bundle->IsAlive()) << "another world's end does not touch this one";
}

// A plain TEST without the fixture, so there is no world to register a bundle with or to step a
// request.
TEST(AssetBundleWithoutWorld, NothingOpens)
{
    const bool echo = Engine::Debug::ConsoleEcho();
    // The failures below are expected, so their messages are kept off the console. The old setting
    // comes back at the end, since it is global and would affect later tests.
    Engine::Debug::SetConsoleEcho(false);
    EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent"));
    EXPECT_FALSE(AssetBundle::LoadFromMemory("x"));
    auto request = AssetBundle::LoadFromFileAsync("/nonexistent");
    // With no world there are no frames to finish it, so the request has to come back already done
    // and carrying its error. A caller waiting for completion would otherwise wait forever.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->error().empty());
    Engine::Debug::SetConsoleEcho(echo);
}

}  // namespace
