/*
 * Adds an orthographic scene camera to the window world, along with helpers that make UI elements
 * and scene objects for them to follow. The window set-up has to run first, because the GameUI
 * layer looked up here, the parent of each element made, hangs under the UI root.
 */
#include "tests/ui/world/WorldUIFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/World.h"

namespace Quillborne::Framework::UI::Testing {

void WorldUITest::SetUp()
{
    WindowsTest::SetUp();
    // AnchoredFor works with a fixed 1080 by 1920, so a different screen size has to stop the test
    // here.
    ASSERT_EQ(Engine::Screen::width(), 1080);
    ASSERT_EQ(Engine::Screen::height(), 1920);
    ASSERT_NE(UIManager::GetCamera(), nullptr);
    Engine::SceneObject* cameraObject = world().CreateObject("SceneCamera");
    sceneCamera = cameraObject->AddComponent<Engine::Camera>();
    sceneCamera->SetOrthographic(true);
    sceneCamera->SetOrthographicSize(5);
    gameUI = UIManager::UIManagerGo()->Find("UICamera/Canvas/GameUI");
    ASSERT_NE(gameUI, nullptr);
    Frame();
}

Engine::RectTransform* WorldUITest::MakeElement(const std::string& name)
{
    Engine::SceneObject* object = world().CreateObject(name);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({100, 40});
    object->SetParent(gameUI);
    return rect;
}

Engine::Transform* WorldUITest::MakeFollowed(const Engine::Vector3& position, const std::string& name)
{
    Engine::SceneObject* object = world().CreateObject(name);
    object->transform().SetPosition(position);
    return &object->transform();
}

}  // namespace Quillborne::Framework::UI::Testing
