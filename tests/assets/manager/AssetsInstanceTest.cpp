// The manager as an instance: the static operations work on the newest one, a fresh one knows
// nothing of an earlier one, requests outlive their manager, and without one loading is misuse.
#include "assets/manager/Assets.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/assets/Asset.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/OffMainThread.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Framework::QuillborneFrameworkException;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::ThrownMessage;

// Nested managers take turns here: the static Assets operations go to the newest living instance,
// and the enclosing one is current again once that instance is destroyed. SetUp writes two
// one-asset text bundles and installs their manifest on the fixture's manager. A test that makes
// another manager calls UseVersions again, since a new one starts with no manifest and an empty
// base path. The remaining tests call the operations with no manager at all, and from a thread
// other than the main one.
constexpr const char* NotePath = "Assets/Res/Common/Note.txt";
constexpr const char* TipPath = "Assets/Res/Extra/Tip.txt";

class AssetsInstanceTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // The bundle bytes are listed in the order of the specs, since MakeVersions matches the
        // two lists to fill in each length and CRC.
        versions = MakeVersions({common, extra}, {WriteBundle(common, builtInFolder()), WriteBundle(extra, builtInFolder())});
        UseVersions(versions);
    }

    // A failed load comes back as "error: " plus its message, so it shows up in the failed
    // comparison instead of dereferencing a null asset.
    static std::string Text(const AssetRequest& request)
    {
        auto text = request.GetAsset<Engine::TextAsset>();
        return text ? text->text() : "error: " + request.error;
    }

    const BundleSpec common{"common.bundle", {{NotePath, "note", Engine::AssetType::Text}}, {}, {}};
    const BundleSpec extra{"extra.bundle", {{TipPath, "tip", Engine::AssetType::Text}}, {}, {}};
    // Kept as a member so that a test can install the same manifest on a second manager.
    Versions versions;
};

TEST_F(AssetsInstanceTest, AFreshManagerKnowsNothingOfTheEarlierOneWhichComesBackWhenItGoes)
{
    auto held = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
    ASSERT_EQ(Assets::AssetRequests().size(), 1u);
    Assets& earlier = Assets::Current();
    {
        Assets fresh;
        EXPECT_EQ(&Assets::Current(), &fresh);
        EXPECT_TRUE(Assets::AssetRequests().empty());
        EXPECT_TRUE(Assets::BundleRequests().empty());
        EXPECT_TRUE(Assets::AssetToBundles().empty());
        EXPECT_FALSE(fresh.currentVersions.has_value());
        EXPECT_EQ(fresh.basePath, "");

        // The scene component steps whichever manager is current. (A bundle the earlier one
        // holds open cannot be opened twice, as in the engine.)
        UseVersions(versions);
        // Tip lives in extra.bundle; the earlier manager still holds common.bundle through Note.
        auto request = Assets::LoadAssetAsync(TipPath, Engine::AssetType::Text);
        ASSERT_TRUE(StepUntilDone(*request));
        EXPECT_EQ(Text(*request), "tip");
        // Given back while `fresh` still lives: the call is static and would otherwise reach the
        // earlier manager.
        Assets::UnloadAsset(request);
    }
    EXPECT_EQ(&Assets::Current(), &earlier);
    ASSERT_EQ(Assets::AssetRequests().size(), 1u);
    EXPECT_EQ(Assets::AssetRequests().begin()->second, held);
    EXPECT_EQ(Text(*held), "note");
    Assets::UnloadAsset(held);
}

TEST_F(AssetsInstanceTest, ARequestHeldPastItsManagerStaysReadableAndGivingItBackIsHarmless)
{
    // Declared outside the scope so that it still owns the request after `own` is destroyed.
    std::shared_ptr<AssetRequest> request;
    {
        Assets own;
        UseVersions(versions);
        request = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
        ASSERT_TRUE(StepUntilDone(*request));
    }
    EXPECT_EQ(Text(*request), "note");
    // The manager now current never held it: giving it back changes nothing there.
    Assets::UnloadAsset(request);
    Assets::RemoveUnusedAssets();
    StepFrames(3);
    EXPECT_TRUE(Assets::BundleRequests().empty());
    EXPECT_TRUE(Assets::AssetRequests().empty());
}

// Derives from EngineTest because AssetsTest would make a manager before each test.
class AssetsWithoutInstance : public EngineTest {};

TEST_F(AssetsWithoutInstance, WithoutAManagerTheOperationsAreMisuseAndTheSceneComponentIdles)
{
    ASSERT_FALSE(Assets::HasCurrent());
    ASSERT_NE(AssetsComponent::Instance(), nullptr);
    StepFrames(2);
    world().LowMemory();
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 0);
    EXPECT_EQ(ThrownMessage<QuillborneFrameworkException>([] { (void)Assets::LoadAsset(NotePath, Engine::AssetType::Text); }),
              "No asset manager exists: whoever boots the system makes one first.");
    EXPECT_THROW(Assets::Current(), QuillborneFrameworkException);
    EXPECT_THROW(Assets::Initialize(nullptr), QuillborneFrameworkException);
}

TEST_F(AssetsInstanceTest, TheManagerIsMainThreadOnly)
{
    if constexpr (!Engine::MainThread::Checked) GTEST_SKIP() << "the check is compiled out of release builds";
    const auto report = Quillborne::Testing::ViolationOffMainThread([] { (void)Assets::LoadAsset(NotePath, Engine::AssetType::Text); });
    // A position of 0 means the report starts with this text; a missing report becomes an empty
    // string, which gives npos and fails.
    EXPECT_EQ(report.value_or("").find("Assets is main-thread only"), 0u);
    EXPECT_TRUE(Assets::AssetRequests().empty());
}

}  // namespace
