// The message box and toast tests' world: the window tests' UI root and modules, and the asset
// system over the built sample bundles (the shipped templates), or in development mode over
// templates a test serves from text.
#pragma once

#include "assets/manager/Assets.h"
#include "platform/engine/ui/UIView.h"
#include "tests/ui/windows/WindowsFixture.h"

#include <map>
#include <memory>
#include <string>

namespace Quillborne::Framework::UI::Testing {

class MessagesTest : public WindowsTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Served mode: the asset system answers only what Serve gave it.
    void UseServedTemplates();
    void ServeTemplate(const std::string& assetPath, const std::string& json);

    // A click injected through the event system at the middle of the object's rectangle.
    void ClickOn(Engine::SceneObject& object);
    void PressEscape();
    // Frames until `done` holds (at most `frames`), on both clocks.
    bool FramesUntil(const std::function<bool()>& done, int frames = 80, float dt = 0.125f);

    std::unique_ptr<Assets::Assets> m_assets;
    std::map<std::string, std::shared_ptr<Engine::Asset>> m_served;
};

}  // namespace Quillborne::Framework::UI::Testing
