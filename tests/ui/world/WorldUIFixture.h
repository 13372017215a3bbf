// The world-anchored UI tests' world: the window tests' world (UI root, UI camera over a
// 1080 x 1920 screen) with an orthographic scene camera at the origin looking along +z, and
// elements made under the UI root's GameUI layer.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/ui/windows/WindowsFixture.h"

#include <string>

namespace Quillborne::Framework::UI::Testing {

class WorldUITest : public WindowsTest {
protected:
    void SetUp() override;

    // An element with a centred rectangle under the GameUI layer.
    Engine::RectTransform* MakeElement(const std::string& name = "Element");
    // A scene object at `position`.
    Engine::Transform* MakeFollowed(const Engine::Vector3& position, const std::string& name = "Followed");

    // The world point in front of the scene camera (depth 10) at that viewport position.
    static Engine::Vector3 AtViewport(float x, float y)
    {
        return {(x - 0.5f) * kViewWidth, (y - 0.5f) * kViewHeight, 10};
    }
    // The element's anchored position for that viewport position, worked out by hand: the
    // GameUI layer fills the canvas, whose units are the screen's pixels.
    static Engine::Vector2 AnchoredFor(float x, float y) { return {(x - 0.5f) * 1080, (y - 0.5f) * 1920}; }

    // Orthographic size 5: the view is 10 units high and 10 * 1080 / 1920 wide.
    static constexpr float kViewHeight = 10;
    static constexpr float kViewWidth = 5.625f;

    Engine::Camera* sceneCamera = nullptr;
    Engine::SceneObject* gameUI = nullptr;
};

}  // namespace Quillborne::Framework::UI::Testing
