// Test fixture for the widget base: a fresh world and asset manager, the framework modules
// (events, pools, timers), and assets served from the test's own folder by path.
#pragma once

#include "assets/manager/Assets.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/widgets/UIBase.h"

#include <map>
#include <memory>
#include <string>

namespace Quillborne::Framework::UI::Testing {

class WidgetTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads of `assetPath` give `asset` from now on (a file stands for it in the test's folder).
    void Serve(const std::string& assetPath, std::shared_ptr<Engine::Asset> asset);
    // A frame, then the framework modules' step (events, timers).
    void Frame(float dt = 0.125f);

    // A widget object named `name` with a UIBase whose object list names its children.
    UIBase* MakeWidget(const std::string& name, const std::vector<std::string>& children);
    // The pool of the template in the UI pool group.
    void MakePool(const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate);

    Quillborne::Testing::LogRecorder log;

private:
    std::unique_ptr<Assets::Assets> m_assets;
    std::map<std::string, std::shared_ptr<Engine::Asset>> m_served;
};

// A template read from JSON; fails the test when it does not read.
std::shared_ptr<Engine::SceneObjectTemplate> ReadTemplate(const std::string& name, const std::string& json);
// "Cell": a UIBase whose list names Btn_Buy and Grid; Grid is a UIBase listing its Icon.
std::shared_ptr<Engine::SceneObjectTemplate> CellTemplate(const std::string& name = "Cell");

}  // namespace Quillborne::Framework::UI::Testing
