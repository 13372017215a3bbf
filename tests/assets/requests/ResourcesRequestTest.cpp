// Loads from the built-in resources folder through the manager.
#include "assets/requests/ResourcesRequest.h"

#include "assets/manager/Assets.h"
#include "platform/engine/Resources.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::TemplateJson;

// Three files are put under the resources root before each test: a text called Hello, plus a text
// and a template that share the name Star and differ only in extension.
class ResourcesRequestTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        AssetsComponent::Instance();
        Put("Texts/Hello.txt", "hello");
        Put("Icons/Star.txt", "a star");
        Put("Icons/Star.vorplat", TemplateJson("Star"));
    }

    // Writes a file at a path relative to the resources root. Parent folders are created first,
    // because an ofstream opens no file in a folder that doesn't exist.
    void Put(const std::string& relative, const std::string& content)
    {
        const auto file = Engine::Resources::Root() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a test loads it.
        std::ofstream(file, std::ios::binary) << content;
    }
};

TEST_F(ResourcesRequestTest, ASynchronousLoadIsDoneAtOnceAndALaterCallbackRunsNextFrame)
{
    // The path is given without an extension. The request keeps only the part below the resources
    // folder, so "Assets/Resources/Texts/Hello" becomes "Texts/Hello".
    auto request = Assets::LoadAsset("Assets/Resources/Texts/Hello", Engine::AssetType::Text);
    auto* typed = dynamic_cast<ResourcesRequest*>(request.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->resourcePath, "Texts/Hello");
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    ASSERT_NE(request->GetAsset<Engine::TextAsset>(), nullptr);
    EXPECT_EQ(request->GetAsset<Engine::TextAsset>()->text(), "hello");

    bool ran = false;
    // The request is already loaded here, yet adding a handler must not run it inside the +=
    // itself. It runs during the next Step, so a caller sees the same order as with an
    // asynchronous load.
    request->completed += [&](AssetRequest&) { ran = true; };
    EXPECT_FALSE(ran);
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(ResourcesRequestTest, TheAskedTypePicksAmongFilesOfOneName)
{
    auto text = Assets::LoadAsset("Assets/Resources/Icons/Star", Engine::AssetType::Text);
    EXPECT_NE(text->GetAsset<Engine::TextAsset>(), nullptr);
    // The text request is released and collected before the same path is asked for again. A
    // request still held for a path can be handed out once more, as the mixed synchronous and
    // asynchronous test shows, and it would carry the text.
    Assets::UnloadAsset(text);
    Assets::RemoveUnusedAssets();
    Step();
    auto made = Assets::LoadAsset("Assets/Resources/Icons/Star", Engine::AssetType::SceneObjectTemplate);
    EXPECT_NE(made->GetAsset<Engine::SceneObjectTemplate>(), nullptr);
}

TEST_F(ResourcesRequestTest, AMissingResourceIsAnErrorNotAnEmptySuccess)
{
    auto request = Assets::LoadAsset("Assets/Resources/Texts/Absent", Engine::AssetType::Text);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error, "asset == null");
}

TEST_F(ResourcesRequestTest, AnAsynchronousLoadCompletesInALaterFrame)
{
    auto request = Assets::LoadAssetAsync("Assets/Resources/Texts/Hello", Engine::AssetType::Text);
    ASSERT_NE(dynamic_cast<ResourcesRequestAsync*>(request.get()), nullptr);
    // Nothing has been stepped yet, so the handler below is in place before the load can complete.
    EXPECT_EQ(request->loadState(), LoadState::Loading);
    std::string seen;
    request->completed += [&](AssetRequest& done) {
        const auto text = done.GetAsset<Engine::TextAsset>();
        // A fatal assertion inside a lambda leaves only the lambda. If the asset is null, seen
        // stays empty and the comparison after the loop fails as well.
        ASSERT_NE(text, nullptr);
        seen = text->text();
    };
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(ResourcesRequestTest, ASynchronousLoadFinishesARunningAsynchronousLoadOfThePath)
{
    auto async = Assets::LoadAssetAsync("Assets/Resources/Texts/Hello", Engine::AssetType::Text);
    auto sync = Assets::LoadAsset("Assets/Resources/Texts/Hello", Engine::AssetType::Text);
    // Both calls give the same request object, so the synchronous call completes the pending load
    // instead of starting a second one beside it.
    EXPECT_EQ(sync, async);
    EXPECT_TRUE(sync->isDone());
    EXPECT_NE(sync->GetAsset<Engine::TextAsset>(), nullptr);
}

TEST_F(ResourcesRequestTest, UnloadingDestroysTheAssetButLeavesTemplatesToTheirObjects)
{
    auto text = Assets::LoadAsset("Assets/Resources/Texts/Hello", Engine::AssetType::Text);
    auto made = Assets::LoadAsset("Assets/Resources/Icons/Star", Engine::AssetType::SceneObjectTemplate);
    // The asset handles are copied before the unload so that IsAlive can still be asked of them
    // afterwards.
    auto textAsset = text->asset;
    auto templateAsset = made->asset;
    Assets::UnloadAsset(text);
    Assets::UnloadAsset(made);
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(text->loadState(), LoadState::Unload);
    EXPECT_FALSE(textAsset->IsAlive());
    // The two asset types part ways here: the text is destroyed with its request, while the
    // template stays alive because objects made from it may still need it.
    EXPECT_TRUE(templateAsset->IsAlive());
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 0);
}

}  // namespace
