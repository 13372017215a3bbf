/*
 * Brackets each small-widget test with a reset of the input dispatchers, so that listeners left by
 * one test do not carry over into the next, and supplies the file and object helpers.
 */
#include "tests/ui/widgets/SmallWidgetFixture.h"

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "tests/ui/input/InputFixture.h"

#include <filesystem>
#include <fstream>

namespace Quillborne::Framework::UI::Testing {

namespace fs = std::filesystem;

void SmallWidgetTest::SetUp()
{
    WidgetTest::SetUp();
    Quillborne::Testing::ForgetInputDispatchers();
}

void SmallWidgetTest::TearDown()
{
    Quillborne::Testing::ForgetInputDispatchers();
    WidgetTest::TearDown();
}

void SmallWidgetTest::WriteResource(const std::string& path, const std::string& content)
{
    const fs::path file = Engine::Resources::Root() / path;
    // An ofstream creates a file but no folders, so those of a nested path must exist first.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

Engine::SceneObject* SmallWidgetTest::MakeInactive(const std::string& name)
{
    Engine::SceneObject* object = world().CreateObject(name);
    object->SetActive(false);
    return object;
}

}  // namespace Quillborne::Framework::UI::Testing
