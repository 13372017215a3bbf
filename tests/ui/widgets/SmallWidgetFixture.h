// Test fixture for the small widgets: the widget fixture, the input dispatch reset around
// each test, and helpers to write built-in resources and make UI objects.
#pragma once

#include "tests/ui/widgets/WidgetFixture.h"

#include <string>

namespace Engine {
class SceneObject;
}

namespace Quillborne::Framework::UI::Testing {

class SmallWidgetTest : public WidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A built-in resource file at `path` (relative to the resources folder) with `content`.
    void WriteResource(const std::string& path, const std::string& content);
    // An object that is inactive until the test activates it, so that its components' fields
    // can be set before they wake.
    Engine::SceneObject* MakeInactive(const std::string& name);
};

}  // namespace Quillborne::Framework::UI::Testing
