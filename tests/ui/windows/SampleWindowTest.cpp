// The sample window of the built UI bundle, end to end: created from its template pool under
// the UI root of the built-in resources, a click injected through the event system reaching
// its button's listener by key, then open, enter animation, close and exit animation with the
// lifecycle events and hooks in their order.
#include "platform/engine/Camera.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/windows/UIStackManager.h"

#include <gmock/gmock.h>

#include <filesystem>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

const std::filesystem::path BuiltBundles = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";

// Holds the bundle for the length of the test and links the window's static journal to the
// fixture's own, so window hooks and recorded events land in one ordered list.
class SampleWindowTest : public WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        (void)Engine::ComponentRegistry::Register<SampleWindow>("SampleWindow");
        SampleWindow::journal = &journal;
        // Built before this binary (a dependency of the test target): missing, it is a broken build.
        bundle = Engine::AssetBundle::LoadFromFile((BuiltBundles / "ui" / "main.bundle").string());
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks the bundle for null.
        ASSERT_NE(bundle, nullptr) << "the sample bundles are not built under " << BuiltBundles;
        auto made = bundle->LoadAsset<Engine::SceneObjectTemplate>("Assets/Res/AssetBundle/FolderBundle/UI/SampleWindow/SampleWindow.vorplat");
        ASSERT_NE(made, nullptr);
        // Registration comes last in SetUp: the test opens the window by its type alone and needs
        // the template to be known by then.
        UIManager::RegisterUITemplate(made);
    }
    void TearDown() override
    {
        // The pointer is static and outlives the fixture, so it is cleared before the journal it
        // points to goes away.
        SampleWindow::journal = nullptr;
        if (bundle) bundle->Unload(true);
        WindowsTest::TearDown();
    }

    // The screen point over the middle of the child's rectangle.
    static Engine::Vector2 ScreenPointOf(Engine::SceneObject& object)
    {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (50,
        // 40) give (30, 30).
        const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
        const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        const Engine::Camera* camera = UIManager::GetCamera();
        const Engine::Canvas* canvas = UIManager::GetCanvas();
        // On an overlay canvas world positions already are screen positions; otherwise the camera
        // has to project the point. Without a camera the world position is used as it stands.
        if (canvas->renderMode() == Engine::RenderMode::ScreenSpaceOverlay || camera == nullptr)
            return {middle.x, middle.y};
        const Engine::Vector3 screen = camera->WorldToScreenPoint(middle);
        return {screen.x, screen.y};
    }

    std::shared_ptr<Engine::AssetBundle> bundle;
};

TEST_F(SampleWindowTest, TheSampleWindowOpensTakesAClickAndClosesThroughItsLifecycleInOrder)
{
    RecordAllEvents();
    // The open callback does not run during this call: it shows up in the journal only once the
    // enter animation has completed.
    auto* window = UIManager::OpenUIWindow<SampleWindow>(UICallBack([this](UIWindowBase*, const UIParams&) {
        journal.push_back("open callback");
    }));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->sceneObject().name(), "SampleWindow");
    EXPECT_EQ(window->UIEventKey(), "SampleWindow@0");
    EXPECT_EQ(window->cameraKey, "UICamera");
    EXPECT_EQ(window->m_UIType, UIType::Normal);
    EXPECT_TRUE(window->isViewWindow);
    EXPECT_EQ(window->m_uiRoot.Get(), window->sceneObject().Find("Panel"));
    EXPECT_EQ(window->m_bgMask.Get(), window->sceneObject().Find("Mask"));
    EXPECT_EQ(window->sceneObject().Parent(), UIManager::UIManagerGo()->Find("UICamera/Canvas/Normal"));
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), window);
    // For init and open, the event is sent before the window's own hook runs. The last entry
    // starts the animation, so the window is opened but not yet in the Open state.
    EXPECT_THAT(journal, ElementsAre("OnInit SampleWindow", "hook OnInit", "OnOpen SampleWindow", "hook OnOpen",
                                     "OnOpened SampleWindow", "OnStartEnterAnim SampleWindow"));
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::OpenAnim);

    journal.clear();
    Frames(3);  // the view shows over 0.25 s
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_THAT(journal, ElementsAre("OnCompleteEnterAnim SampleWindow", "hook OnCompleteEnterAnim", "open callback"));

    std::vector<std::string> clicks;
    window->AddOnClickListener("Btn_Ok", [&](const InputUIOnClickEvent& e) { clicks.push_back(e.EventKey()); });
    Engine::EventSystem* events = Engine::EventSystem::current();
    // The click must go through the same event system the UI manager uses, or it would not reach
    // this window's button.
    ASSERT_EQ(events, UIManager::EventSystem());
    events->Click(ScreenPointOf(*window->GetSceneObject("Btn_Ok")));
    Frame();
    // Exactly one click is expected, carrying the key made from the window's event key and the
    // button's name.
    EXPECT_THAT(clicks, ElementsAre(InputUIOnClickEvent::GetEventKey("SampleWindow@0", "Btn_Ok")));

    journal.clear();
    UIManager::CloseUIWindow(window, true, UICallBack([this](UIWindowBase*, const UIParams&) {
                                 journal.push_back("close callback");
                             }));
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    // Only the start of the exit animation is recorded so far; the close itself waits for the
    // animation to end. The journal is not cleared afterwards, so the next list begins with this
    // entry again.
    EXPECT_THAT(journal, ElementsAre("OnStartExitAnim SampleWindow"));
    Frames(3);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Close);
    EXPECT_THAT(journal, ElementsAre("OnStartExitAnim SampleWindow", "OnCompleteExitAnim SampleWindow",
                                     "hook OnCompleteExitAnim", "close callback", "OnClose SampleWindow", "hook OnClose",
                                     "OnClosed SampleWindow"));
    EXPECT_FALSE(window->sceneObject().activeSelf());
    // Closing deactivates the window and keeps it among the hidden ones instead of destroying it,
    // so the reopen below returns the same pointer.
    EXPECT_EQ(UIManager::GetHideUI("SampleWindow"), window);
    EXPECT_EQ(UIManager::UIStackManager()->GetLastUI(UIType::Normal), nullptr);

    // The close took the listener away: a reopened window listens afresh.
    EXPECT_EQ(UIManager::OpenUIWindow("SampleWindow"), window);
    // The enter animation is given time to finish before the click, as in the first round.
    Frames(3);
    events->Click(ScreenPointOf(*window->GetSceneObject("Btn_Ok")));
    Frame();
    EXPECT_EQ(clicks.size(), 1u);
    // The id is still 0, so the event key is the same as before. The click count of 1 therefore
    // comes from the removed listener, not from a changed key.
    EXPECT_EQ(window->UIID(), 0);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
