// The road of one window from the shipped UI bundle, end to end: the asset manager started on
// the built sample content, the first open giving null while the template loads from its
// bundle, the pool of the UI pool group creating the window, its init and open sequence,
// Escape closing it, and close-and-destroy letting the template and its bundles go.
#include "assets/hotfix/FrameworkConstant.h"
#include "assets/manager/Assets.h"
#include "assets/requests/BundleAssetRequest.h"
#include "platform/engine/Input.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/pool/PoolGroup.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/windows/UIStackManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Framework::Assets::Assets;
const std::filesystem::path Built = QUILL_BUILT_DATA_DIR;

class WindowRoadTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        (void)Engine::ComponentRegistry::Register<SampleWindow>("SampleWindow");
        SampleWindow::journal = &journal;
        // Built before this binary (a dependency of the test target): missing, it is a broken build.
        ASSERT_TRUE(std::filesystem::exists(Built / "streaming" / "Bundles" / "versions.bundle"))
            << "the sample bundles are not built under " << Built;
        m_assets = std::make_unique<Assets>();
        m_assets->basePath = (Built / "streaming" / "Bundles").string() + "/";
        m_assets->platform = "Linux";
        std::optional<std::string> started;
        Assets::Initialize([&](const std::string& error) { started = error; });
        ASSERT_TRUE(FramesUntil([&] { return started.has_value(); }));
        ASSERT_EQ(*started, "");
    }
    void TearDown() override
    {
        SampleWindow::journal = nullptr;
        UIManager::m_assetsDict.clear();
        m_assets.reset();
        WindowsTest::TearDown();
    }

    // Frames until `done` holds, with a moment between them for the file reads of the
    // network thread; false after a few seconds of wall-clock time.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame(1.0f / 32);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::unique_ptr<Assets> m_assets;
};

TEST_F(WindowRoadTest, AWindowOfTheShippedBundleOpensClosesOnEscapeAndGoesWithItsBundle)
{
    RecordAllEvents();
    int opened = 0;
    const UICallBack onOpened([&](UIWindowBase*, const UIParams&) { ++opened; });

    // The first open: null, the name marked, the template asked of its bundle.
    EXPECT_EQ(UIManager::OpenUIWindow<SampleWindow>(onOpened, {std::string("hello")}), nullptr);
    EXPECT_TRUE(UIManager::GeIsCreating("SampleWindow"));
    const std::string path = FrameworkConstant::AssetPath::GetUI("SampleWindow");
    ASSERT_TRUE(Assets::AssetRequests().contains(path));
    auto request = Assets::AssetRequests().at(path);
    auto* fromBundle = dynamic_cast<Framework::Assets::BundleAssetAsyncRequest*>(request.get());
    ASSERT_NE(fromBundle, nullptr);
    EXPECT_EQ(fromBundle->assetBundleName, "ui/main.bundle");
    EXPECT_TRUE(journal.empty());

    // A later frame: pooled, created, initialised, hidden, then opened.
    ASSERT_TRUE(FramesUntil([] { return UIManager::GetUI("SampleWindow") != nullptr; }));
    auto* window = UIManager::GetUI<SampleWindow>();
    EXPECT_FALSE(UIManager::GeIsCreating("SampleWindow"));
    EXPECT_THAT(journal, ElementsAre("OnInit SampleWindow", "hook OnInit", "OnOpen SampleWindow", "hook OnOpen",
                                     "OnOpened SampleWindow", "OnStartEnterAnim SampleWindow"));
    EXPECT_EQ(std::any_cast<std::string>(window->m_OpenUIParams.at(0)), "hello");
    EXPECT_EQ(window->UIEventKey(), "SampleWindow@0");
    EXPECT_EQ(window->sceneObject().Parent(), UIManager::UIManagerGo()->Find("UICamera/Canvas/Normal"));
    EXPECT_EQ(window->sceneObject().layer(), 5);
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), window);
    EXPECT_FALSE(UIManager::IsEscapeWork());
    Engine::PoolGroup* group = UIManager::UIPoolGroup();
    ASSERT_TRUE(group->HasPool("SampleWindow"));
    EXPECT_TRUE(group->IsSpawned(window->sceneObject()));
    EXPECT_EQ(UIManager::m_assetsDict.at("SampleWindow"), request);
    EXPECT_EQ(request->refCount(), 1);

    journal.clear();
    ASSERT_TRUE(FramesUntil([&] { return opened > 0; }));
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_THAT(journal, ElementsAre("OnCompleteEnterAnim SampleWindow", "hook OnCompleteEnterAnim"));

    // Escape, once its pause after the open is over, closes it through its view.
    ASSERT_TRUE(FramesUntil([] { return UIManager::IsEscapeWork(); }));
    journal.clear();
    Engine::Input::PressKey(Engine::KeyCode::Escape);
    Frame(1.0f / 32);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    ASSERT_TRUE(FramesUntil([&] { return UIManager::GetHideUI("SampleWindow") == window; }));
    EXPECT_THAT(journal, ElementsAre("OnStartExitAnim SampleWindow", "OnCompleteExitAnim SampleWindow",
                                     "hook OnCompleteExitAnim", "OnClose SampleWindow", "hook OnClose", "OnClosed SampleWindow"));
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), nullptr);

    // Reopened from the hidden list at once, then closed and destroyed with its template.
    EXPECT_EQ(UIManager::OpenUIWindow("SampleWindow"), window);
    ASSERT_TRUE(FramesUntil([&] { return window->windowStatus == UIWindowBase::WindowStatus::Open; }));
    journal.clear();
    UIManager::CloseAndDestroyUIWindow("SampleWindow");
    ASSERT_TRUE(FramesUntil([&] { return !group->HasPool("SampleWindow"); }));
    EXPECT_THAT(journal, ElementsAre("OnStartExitAnim SampleWindow", "OnCompleteExitAnim SampleWindow",
                                     "hook OnCompleteExitAnim", "OnClose SampleWindow", "hook OnClose", "OnClosed SampleWindow",
                                     "OnDestroy SampleWindow"));
    EXPECT_EQ(request->refCount(), 0);
    EXPECT_FALSE(UIManager::m_assetsDict.contains("SampleWindow"));
    EXPECT_EQ(UIManager::GetHideUI("SampleWindow"), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The next gathering of unused assets unloads the bundle and its dependency.
    ASSERT_TRUE(Assets::BundleRequests().contains("ui/main.bundle"));
    Assets::RemoveUnusedAssets();
    ASSERT_TRUE(FramesUntil([] { return Assets::BundleRequests().empty(); }));
    EXPECT_FALSE(Assets::AssetRequests().contains(path));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
