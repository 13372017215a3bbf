// The bundle builder run as the build runs it, on small descriptions made in the test.
#include "assets/manifest/Versions.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Quillborne::Framework::Assets::Testing {
namespace {

namespace fs = std::filesystem;

// The real builder program is run through the shell and judged by its exit code, its printed text
// and the files it leaves. Each test writes JSON descriptions beside small source files under its
// data root. Build turns a description into a package folder and a server folder, and BuildUpdate
// derives a further server folder from that description and an update. BuildUpdate reads the
// bundles.json that Build wrote, so Build has to run first. The tables of bad input start from a
// good output and check that refused runs leave it unchanged.
class BundleBuilderToolTest : public EngineTest {
protected:
    struct Run {
        // Stays -1 when the builder did not exit by itself, for example when a signal ended it; a
        // real exit code is never negative.
        int exitCode = -1;
        std::string output;
    };

    // The descriptions are written here too, and the source paths in them are given relative to
    // this folder.
    fs::path Sources() const { return dataRoot() / "sources"; }
    fs::path Out() const { return dataRoot() / "out"; }

    void SetUp() override
    {
        EngineTest::SetUp();
        // These two are the sources that Description() names, so they must exist before the first
        // Build.
        WriteFile(Sources() / "a.txt", "alpha");
        WriteFile(Sources() / "b.json", "{\"b\": 1}");
    }

    // Makes the parent folders first, as an ofstream does not. An existing file is replaced, which
    // lets a test build again with another description.
    static void WriteFile(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string ReadFile(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // `extra`: further arguments, already quoted.
    Run Build(const std::string& description, const std::string& extra = {})
    {
        // Rewritten by each call, so BuildUpdate works from the description that was built last.
        WriteFile(Sources() / "bundles.json", description);
        const fs::path log = dataRoot() / "builder.log";
        // Single quotes keep a path with spaces in one argument, while `extra` goes in as it is.
        // Standard output is sent to the log first and standard error after it, so that the
        // builder's error messages end up in Run::output too.
        const std::string command = std::string("'") + QUILL_BUNDLE_BUILDER + "' '" + (Sources() / "bundles.json").string() +
                                    "' '" + (Out() / "built").string() + "' '" + (Out() / "server").string() + "' " + extra +
                                    " > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives
        // as 256, so it has to be unpacked. The log is read only now that the command has ended.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log)};
    }

    // The --update form: the update description beside the sources, into its own server folder.
    Run BuildUpdate(const std::string& update)
    {
        WriteFile(Sources() / "update.json", update);
        const fs::path log = dataRoot() / "update.log";
        // The update comes first, then the description it builds on, then a single output folder:
        // this form is given no package folder.
        const std::string command = std::string("'") + QUILL_BUNDLE_BUILDER + "' --update '" + (Sources() / "update.json").string() +
                                    "' '" + (Sources() / "bundles.json").string() + "' '" + (Out() / "next").string() + "' > '" +
                                    log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(log)};
    }

    // Two bundles, the second depending on the first, a patch of the second; `bundle2` may
    // replace the second bundle's description.
    static std::string Description(const std::string& bundle2 = {})
    {
        // The text is joined around the second bundle, so `bundle2` must be one complete JSON
        // object. one.bundle is marked inPackage and the default second bundle is not, which gives
        // the tests one bundle that ships and one that is only served.
        return R"({"version": "2.1", "bundles": [
            {"name": "one.bundle", "inPackage": true, "assets": [{"path": "Assets/A/a.txt", "type": "Text", "source": "a.txt"}]},
            )" + (bundle2.empty() ? std::string(R"({"name": "two/b.bundle", "dependencies": ["one.bundle"],
                 "assets": [{"path": "Assets/B/b.json", "type": "Config", "source": "b.json"}]})")
                                  : bundle2) +
               R"(], "patches": [{"name": "late", "bundles": ["two/b.bundle"]}]})";
    }
};

TEST_F(BundleBuilderToolTest, ADescriptionBecomesBundlesAndAManifest)
{
    const Run run = Build(Description());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto built = Versions::Load(Out() / "built" / "versions.bundle", false);
    ASSERT_TRUE(built) << built.error;
    const Versions& versions = *built.versions;
    EXPECT_EQ(versions.ver, "2.1");
    // An asset is stored as a directory and a file name; GetAssetPath below joins Assets/B and
    // b.json again.
    EXPECT_EQ(versions.dirs, (std::vector<std::string>{"Assets/A", "Assets/B"}));
    ASSERT_EQ(versions.assets.size(), 2u);
    EXPECT_EQ(versions.GetAssetPath(versions.assets[1]), "Assets/B/b.json");
    EXPECT_EQ(versions.assets[1].bundle, 1);
    // The dependency by name has become a number: 0 is one.bundle, the first one described.
    EXPECT_EQ(versions.bundles[1].children.ToVector(), std::vector<std::int32_t>{0});
    EXPECT_EQ(versions.GetFiles("late").size(), 1u);
    EXPECT_TRUE(fs::exists(Out() / "built" / "one.bundle"));
    EXPECT_FALSE(fs::exists(Out() / "built" / "two/b.bundle")) << "a bundle that does not ship stays out of the package";
    EXPECT_TRUE(fs::exists(Out() / "server" / "two/b.bundle"));
}

TEST_F(BundleBuilderToolTest, ABadDescriptionIsRefusedAndLeavesThePreviousOutputAsItWas)
{
    // This good build supplies the files that the refused runs below must leave untouched.
    ASSERT_EQ(Build(Description()).exitCode, 0);
    const std::string manifest = ReadFile(Out() / "built" / "versions.bundle");
    const std::string bundle = ReadFile(Out() / "built" / "one.bundle");

    // `mentioning` is a piece of the expected message, so that a refusal for some other reason
    // does not pass.
    struct Case { const char* what; std::string bundle2; const char* mentioning; };
    // Each row replaces only the second bundle, and one.bundle stays as described. That is why
    // using its name or its path Assets/A/a.txt again counts as a repetition.
    const Case cases[] = {
        {"unsafe name", R"({"name": "../evil.bundle", "assets": []})", "has a \"..\" segment"},
        {"absolute name", R"({"name": "/tmp/evil.bundle", "assets": []})", "is an absolute path"},
        {"backslash name", R"({"name": "a\\b.bundle", "assets": []})", "holds a backslash"},
        {"repeated name", R"({"name": "one.bundle", "assets": []})", "named twice"},
        {"unknown dependency", R"({"name": "x.bundle", "dependencies": ["nope.bundle"]})", "not described"},
        {"self dependency", R"({"name": "x.bundle", "dependencies": ["x.bundle"]})", "depends on itself"},
        {"missing source", R"({"name": "x.bundle", "assets": [{"path": "Assets/X/x.txt", "type": "Text", "source": "gone.txt"}]})",
         "does not exist"},
        {"escaping source", R"({"name": "x.bundle", "assets": [{"path": "Assets/X/x.txt", "type": "Text", "source": "../../../etc/passwd"}]})",
         "no safe relative path"},
        {"unknown type", R"({"name": "x.bundle", "assets": [{"path": "Assets/X/x.txt", "type": "Script", "source": "a.txt"}]})",
         "no asset type"},
        {"bad entry path", R"({"name": "x.bundle", "assets": [{"path": "../x.txt", "type": "Text", "source": "a.txt"}]})",
         "no safe bundle entry path"},
        {"asset path twice", R"({"name": "x.bundle", "assets": [{"path": "Assets/A/a.txt", "type": "Text", "source": "a.txt"}]})",
         "held by two entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run run = Build(Description(c.bundle2));
        // Asks for exactly 1: a crash gives another value, and so does a shell that cannot find
        // the program (127).
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.mentioning), std::string::npos) << run.output;
        // The refused run was aimed at this same folder, so equal bytes show that nothing was
        // written over the manifest.
        EXPECT_EQ(ReadFile(Out() / "built" / "versions.bundle"), manifest);
        EXPECT_EQ(ReadFile(Out() / "built" / "one.bundle"), bundle);
    }
}

TEST_F(BundleBuilderToolTest, DependencyCyclesAndBadVersionsAreRefused)
{
    // Both names are described and neither bundle names itself, so only the loop from a to b and
    // back can be the reason for refusing.
    const Run cycle = Build(R"({"version": "1.0", "bundles": [
        {"name": "a.bundle", "dependencies": ["b.bundle"]}, {"name": "b.bundle", "dependencies": ["a.bundle"]}]})");
    EXPECT_EQ(cycle.exitCode, 1);
    EXPECT_NE(cycle.output.find("form a cycle"), std::string::npos) << cycle.output;

    // A single number without a dot is not accepted as a version.
    const Run version = Build(R"({"version": "1", "bundles": []})");
    EXPECT_EQ(version.exitCode, 1);
    EXPECT_NE(version.output.find("not a dotted version"), std::string::npos) << version.output;

    // The bundle list is empty but valid, which leaves the patch's unknown bundle as the error.
    const Run patch = Build(R"({"version": "1.0", "bundles": [], "patches": [{"name": "p", "bundles": ["gone.bundle"]}]})");
    EXPECT_EQ(patch.exitCode, 1);
    EXPECT_NE(patch.output.find("not described"), std::string::npos) << patch.output;
    // No run in this test succeeded, so there must be no manifest at all.
    EXPECT_FALSE(fs::exists(Out() / "built" / "versions.bundle"));
}

TEST_F(BundleBuilderToolTest, AnUpdateChangesTheNamedAssetsBundlesAndPatchesOfTheServerVersionOnly)
{
    ASSERT_EQ(Build(Description()).exitCode, 0);
    const std::string shipped = ReadFile(Out() / "built" / "versions.bundle");
    // Put in a folder of its own so that a.txt keeps its bytes and the original description still
    // yields the old content.
    WriteFile(Sources() / "next" / "a.txt", "alpha, changed");
    // Assets are replaced by their path in the bundle, and a patch that is named again gets a new
    // list: late grows from one bundle to two.
    const Run run = BuildUpdate(R"({"version": "2.2", "replace": {"Assets/A/a.txt": "next/a.txt"},
        "patches": [{"name": "late", "bundles": ["one.bundle", "two/b.bundle"]}]})");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    auto before = Versions::Load(Out() / "server" / "versions.bundle", false);
    auto after = Versions::Load(Out() / "next" / "versions.bundle", false);
    ASSERT_TRUE(before && after) << before.error << after.error;
    EXPECT_EQ(after.versions->ver, "2.2");
    const auto* oneBefore = before.versions->GetBundle("one.bundle");
    const auto* oneAfter = after.versions->GetBundle("one.bundle");
    // Both lookups can give null, so they are checked before the CRCs are read.
    ASSERT_TRUE(oneBefore && oneAfter);
    EXPECT_NE(oneAfter->crc, oneBefore->crc);
    // two/b.bundle depends on the changed one.bundle, yet its CRC stays: a dependency's content is
    // not part of a bundle's own bytes.
    EXPECT_EQ(after.versions->GetBundle("two/b.bundle")->crc, before.versions->GetBundle("two/b.bundle")->crc);
    EXPECT_EQ(after.versions->GetFiles("late").size(), 2u);
    // The installed package is the description's, untouched.
    EXPECT_EQ(ReadFile(Out() / "built" / "versions.bundle"), shipped);
    // The output folder holds the server files directly, with no package folder inside it.
    EXPECT_FALSE(fs::exists(Out() / "next" / "built"));

    struct Case { const char* what; std::string update; const char* mentioning; };
    // 2.0.9 is older than 2.1 despite its extra part, since the second part decides: 0 against 1.
    // The "unchanged bytes" row replaces an asset with its own source file, so there is nothing to
    // update.
    const Case cases[] = {
        {"same version", R"({"version": "2.1", "replace": {}})", "not newer"},
        {"older version", R"({"version": "2.0.9", "replace": {}})", "not newer"},
        {"unknown asset", R"({"version": "2.2", "replace": {"Assets/Z/z.txt": "next/a.txt"}})", "no bundle holds"},
        {"unchanged bytes", R"({"version": "2.2", "replace": {"Assets/B/b.json": "b.json"}})", "changes nothing"},
        {"escaping source", R"({"version": "2.2", "replace": {"Assets/A/a.txt": "../../x"}})", "no safe relative path"},
        {"unknown patch bundle", R"({"version": "2.2", "replace": {}, "patches": [{"name": "p", "bundles": ["gone.bundle"]}]})",
         "not described"},
    };
    // Read after the good update, so it is the 2.2 manifest that the refused updates must keep.
    const std::string next = ReadFile(Out() / "next" / "versions.bundle");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run refused = BuildUpdate(c.update);
        EXPECT_EQ(refused.exitCode, 1) << refused.output;
        EXPECT_NE(refused.output.find(c.mentioning), std::string::npos) << refused.output;
        EXPECT_EQ(ReadFile(Out() / "next" / "versions.bundle"), next);
    }
}

// A bundle another tool made (the table packer's) ships and is served byte for byte, its
// assets listed behind the described bundles; a missing one stops the run before any output.
TEST_F(BundleBuilderToolTest, APrebuiltBundleIsShippedAsItIsAndListedInTheManifest)
{
    // The prebuilt bundle: the first bundle of a description of its own, built aside.
    WriteFile(Sources() / "made.json", R"({"version": "1.0", "bundles": [{"name": "made.bundle", "inPackage": true,
        "assets": [{"path": "Assets/T/table.asset", "type": "Config", "source": "b.json"}]}]})");
    // Run directly, not through Build, which would write its results into the output folders this
    // test inspects later. Only one output folder is passed, and the printed text is dropped
    // because the status alone matters.
    const std::string aside = std::string("'") + QUILL_BUNDLE_BUILDER + "' '" + (Sources() / "made.json").string() + "' '" +
                              (dataRoot() / "aside").string() + "' > /dev/null 2>&1";
    // Zero here means that the builder exited by itself with code 0.
    ASSERT_EQ(std::system(aside.c_str()), 0);
    const fs::path made = dataRoot() / "aside" / "made.bundle";
    ASSERT_TRUE(fs::exists(made));

    // --with takes a pair: the name the bundle gets in the manifest and the file to take. The name
    // differs from the file's own, so the file made.bundle is listed as tables/t.bundle.
    const Run run = Build(Description(), "--with 'tables/t.bundle' '" + made.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto built = Versions::Load(Out() / "built" / "versions.bundle", false);
    ASSERT_TRUE(built) << built.error;
    const Versions& versions = *built.versions;
    // The two described bundles and the prebuilt one.
    ASSERT_EQ(versions.bundles.size(), 3u);
    const BundleRef* tables = versions.GetBundle("tables/t.bundle");
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->location, 1);
    ASSERT_EQ(versions.assets.size(), 3u);
    // Index 2 comes after the two described assets, so adding a prebuilt bundle does not shift
    // their positions.
    EXPECT_EQ(versions.GetAssetPath(versions.assets[2]), "Assets/T/table.asset");
    EXPECT_EQ(versions.assets[2].bundle, tables->id);
    // Compared with the original file in both folders, as the prebuilt bundle has to be copied and
    // not packed again.
    EXPECT_EQ(ReadFile(Out() / "built" / "tables/t.bundle"), ReadFile(made));
    EXPECT_EQ(ReadFile(Out() / "server" / "tables/t.bundle"), ReadFile(made));
    EXPECT_EQ(tables->len, static_cast<std::int64_t>(ReadFile(made).size()));

    const std::string before = ReadFile(Out() / "built" / "versions.bundle");
    // The description is the one that was just built successfully, so the missing file is the only
    // reason to refuse.
    const Run missing = Build(Description(), "--with 'tables/t.bundle' '" + (dataRoot() / "none.bundle").string() + "'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("the prebuilt bundle tables/t.bundle"), std::string::npos) << missing.output;
    EXPECT_EQ(ReadFile(Out() / "built" / "versions.bundle"), before);
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
