/*
 * Builds and takes down the world in which window tests run. SetUp starts the engine fixture,
 * registers modules and components, readies the timer and pool modules and then creates the UI
 * root. A driver component steps the modules and the frame updater in the engine's update pass, so
 * a test advances them by running frames. TearDown clears the static UI state before it shuts the
 * modules down and ends the engine fixture.
 */
#include "tests/ui/windows/WindowsFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "services/ServiceModules.h"
#include "services/pool/IScenePoolManager.h"
#include "services/timers/ITimerManager.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/WindowComponents.h"

namespace Quillborne::Framework::UI::Testing {
namespace {

// Steps the framework inside the frame's update pass, as the boot object does, so that a key
// pressed before the frame is still down when the window manager looks.
class FrameworkDriver final : public Engine::Component {
protected:
    void Update() override
    {
        FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        FrameUpdater::Instance().Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
};

}  // namespace

void WindowsTest::SetUp()
{
    EngineTest::SetUp();
    RegisterServiceModules();
    RegisterWindowComponents();
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    world().CreateObject("FrameworkDriver")->AddComponent<FrameworkDriver>();
    FrameworkBoot::GetModule<Timer::ITimerManager>()->Init();
    Engine::SceneObject* poolRoot = world().CreateObject("PoolRoot");
    Engine::SceneObject* defaultGroup = world().CreateObject("DefaultGroup");
    defaultGroup->SetParent(poolRoot);
    FrameworkBoot::GetModule<ObjectPool::IScenePoolManager>()->Init(defaultGroup->transform());
    UIManager::Init();
    ASSERT_NE(UIManager::UIManagerGo(), nullptr);
}

void WindowsTest::TearDown()
{
    // These containers are static and outlive the test. The handlers from RecordAllEvents capture
    // this fixture, so one left behind would write into a destroyed journal when a later test
    // raises an event.
    UISystemEvent::s_allUIEvents.clear();
    UISystemEvent::s_singleUIEvents.clear();
    UIManager::s_uiRestrict.clear();
    while (UIManager::ModalCount() > 0) UIManager::ModalClosed();
    FrameworkBoot::Shutdown();
    Engine::Resources::SetRoot({});
    EngineTest::TearDown();
}

void WindowsTest::RecordAllEvents()
{
    // The loop relies on the UIEvent values from OnOpen to OnCompleteExitAnim being consecutive.
    for (int e = static_cast<int>(UIEvent::OnOpen); e <= static_cast<int>(UIEvent::OnCompleteExitAnim); ++e) {
        const auto event = static_cast<UIEvent>(e);
        UISystemEvent::RegisterAllUIEvent(event, [this, event](UIWindowBase* window, const UIParams&) {
            journal.push_back(std::string(UIEventName(event)) + " " + window->sceneObject().name());
        });
    }
}

}  // namespace Quillborne::Framework::UI::Testing
