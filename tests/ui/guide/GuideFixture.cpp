/*
 * Sets up a world in which the guide tests can open three windows from the built UI bundle. SetUp
 * registers the window classes, loads the bundle and hands the templates to UIManager; each Open
 * helper then opens one by name and runs a few frames before returning it. The screen point
 * helpers turn an object's middle into the point that ClickAt sends to the event system.
 */
#include "tests/ui/guide/GuideFixture.h"

#include "platform/engine/Camera.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/guide/GuideComponents.h"

#include <filesystem>

namespace Quillborne::Framework::UI::Testing {

namespace {

const std::filesystem::path BuiltBundles = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
constexpr const char* UIFolder = "Assets/Res/AssetBundle/FolderBundle/UI/";

}  // namespace

void GuideTest::SetUp()
{
    WindowsTest::SetUp();
    RegisterGuideComponents();
    // The shipped template names the application's guide window, which this layer's tests do
    // not link: they build a window with only what the base gives under that name.
    if (Engine::ComponentRegistry::Find("Quillborne.App.GuideWindow") == nullptr)
        (void)Engine::ComponentRegistry::Register<TestGuideWindow>("Quillborne.App.GuideWindow");
    // SetUp runs before each test, so the lookup keeps the name from being registered a second
    // time.
    if (Engine::ComponentRegistry::Find("SampleWindow") == nullptr)
        (void)Engine::ComponentRegistry::Register<SampleWindow>("SampleWindow");
    bundle = Engine::AssetBundle::LoadFromFile((BuiltBundles / "ui" / "main.bundle").string());
    ASSERT_NE(bundle, nullptr) << "the sample bundles are not built under " << BuiltBundles;
    for (const char* name : {"GuideWindow", "Guide3DMaskWindow", "SampleWindow"}) {
        auto made = bundle->LoadAsset<Engine::SceneObjectTemplate>(std::string(UIFolder) + name + "/" + name + ".vorplat");
        ASSERT_NE(made, nullptr) << name;
        UIManager::RegisterUITemplate(made);
    }
}

void GuideTest::TearDown()
{
    // TearDown also runs when SetUp stopped at a failed assertion, so bundle may still be null.
    if (bundle) bundle->Unload(true);
    WindowsTest::TearDown();
}

GuideWindowBase* GuideTest::OpenGuideWindow()
{
    // The cast gives nullptr for a window that did not open or has another class; callers have to
    // check.
    auto* window = dynamic_cast<GuideWindowBase*>(UIManager::OpenUIWindow("GuideWindow"));
    Frames(4);
    return window;
}

Guide3DMaskWindow* GuideTest::OpenMaskWindow()
{
    auto* window = dynamic_cast<Guide3DMaskWindow*>(UIManager::OpenUIWindow("Guide3DMaskWindow"));
    Frames(4);
    return window;
}

SampleWindow* GuideTest::OpenSampleWindow()
{
    auto* window = dynamic_cast<SampleWindow*>(UIManager::OpenUIWindow("SampleWindow"));
    Frames(4);
    return window;
}

Engine::Vector2 GuideTest::ScreenPointOfWorld(const Engine::Vector3& world)
{
    // No camera over an overlay canvas: world points are screen points there.
    const bool overlay = UIManager::GetCanvas()->renderMode() == Engine::RenderMode::ScreenSpaceOverlay;
    return Engine::RectTransform::WorldToScreenPoint(overlay ? nullptr : UIManager::GetCamera(), world);
}

Engine::Vector2 GuideTest::ScreenPointOf(Engine::SceneObject& object)
{
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle: {0, 0} and {10, 4}
    // give {5, 2}. The object must carry a RectTransform.
    const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    return ScreenPointOfWorld((corners[0] + corners[2]) * 0.5f);
}

void GuideTest::ClickAt(Engine::Vector2 point) { UIManager::EventSystem()->Click(point); }

}  // namespace Quillborne::Framework::UI::Testing
