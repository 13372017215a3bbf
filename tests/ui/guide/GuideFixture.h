// The guide tests' world: the window tests' world with the guide window, the 3D mask window
// and the sample window from the built UI bundle, and clicks injected at a child's middle.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/assets/AssetBundle.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/guide/GuideWindowBase.h"

#include <memory>
#include <string>

namespace Quillborne::Framework {
class Guide3DMaskWindow;
}

namespace Quillborne::Framework::UI::Testing {

// The guide window of these tests, when no other class took the template's name first.
class TestGuideWindow : public GuideWindowBase {
public:
    int initUI = 0;
    int openUI = 0;
    void OnInitUI() override { ++initUI; }
    void OnOpenUI() override { ++openUI; }
};

class GuideTest : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opened from the templates of the bundle, with their enter animations done.
    GuideWindowBase* OpenGuideWindow();
    Guide3DMaskWindow* OpenMaskWindow();
    SampleWindow* OpenSampleWindow();

    // The screen point over the middle of the object's rectangle.
    static Engine::Vector2 ScreenPointOf(Engine::SceneObject& object);
    static Engine::Vector2 ScreenPointOfWorld(const Engine::Vector3& world);
    static void ClickAt(Engine::Vector2 point);

    std::shared_ptr<Engine::AssetBundle> bundle;
};

}  // namespace Quillborne::Framework::UI::Testing
