/*
 * Surrounds a widget test with the engine, the framework modules and a private asset manager, and
 * builds the objects it works on. SetUp routes the manager's loads to the map that Serve fills.
 * MakeWidget creates live objects in the world, while ReadTemplate and CellTemplate produce
 * templates that MakePool puts into the UI pool group.
 */
#include "tests/ui/widgets/WidgetFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "services/ServiceModules.h"
#include "ui/widgets/UITemplatePools.h"
#include "ui/widgets/WidgetComponents.h"

#include <filesystem>
#include <fstream>

namespace Quillborne::Framework::UI::Testing {

namespace fs = std::filesystem;

void WidgetTest::SetUp()
{
    EngineTest::SetUp();
    RegisterServiceModules();
    RegisterWidgetComponents();
    RegisterWidgetComponents();
    m_assets = std::make_unique<Assets::Assets>();
    m_assets->development = true;
    m_assets->searchPaths = {(dataRoot() / "content").string()};
    m_assets->assetLoader = [this](const std::string& path, Engine::AssetType) -> std::shared_ptr<Engine::Asset> {
        auto found = m_served.find(path);
        return found == m_served.end() ? nullptr : found->second;
    };
    Assets::Assets::Initialize([](const std::string&) {});
}

void WidgetTest::TearDown()
{
    // The modules shut down while the asset manager still exists, and the manager goes before the
    // engine base does, the reverse of SetUp.
    FrameworkBoot::Shutdown();
    m_assets.reset();
    EngineTest::TearDown();
}

void WidgetTest::Serve(const std::string& assetPath, std::shared_ptr<Engine::Asset> asset)
{
    const fs::path file = dataRoot() / "content" / assetPath;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "served";
    // The key is the full path below the search folder, not assetPath. Serving the same path again
    // replaces its asset.
    m_served[file.string()] = std::move(asset);
}

void WidgetTest::Frame(float dt)
{
    Step(dt);
    FrameworkBoot::Update(dt, dt);
}

std::shared_ptr<Engine::SceneObjectTemplate> ReadTemplate(const std::string& name, const std::string& json)
{
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson(name, json, error);
    // This failure is not fatal: the caller still gets the null template back and runs on.
    EXPECT_TRUE(made) << error;
    return made;
}

UIBase* WidgetTest::MakeWidget(const std::string& name, const std::vector<std::string>& children)
{
    Engine::SceneObject* root = world().CreateObject(name);
    auto* widget = root->AddComponent<UIBase>();
    std::vector<Engine::SceneObject*> listed;
    for (const std::string& child : children) {
        Engine::SceneObject* object = world().CreateObject(child);
        object->SetParent(root);
        listed.push_back(object);
    }
    widget->SetObjectList(listed);
    return widget;
}

void WidgetTest::MakePool(const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate)
{
    Engine::PoolGroup* group = UIBase::UIPoolGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(UITemplatePools::Ensure(*group, itemTemplate), nullptr);
}

std::shared_ptr<Engine::SceneObjectTemplate> CellTemplate(const std::string& name)
{
    // The name enters the JSON unescaped, so it must hold no quote or backslash. List entries are
    // paths from the template's root, hence "Grid/Icon" in Grid's own list.
    return ReadTemplate(name, R"({"name": ")" + name + R"(",
        "components": [{"type": "Quillborne.Framework.UI.UIBase", "m_objectList": ["Btn_Buy", "Grid"]}],
        "children": [
            {"name": "Btn_Buy"},
            {"name": "Grid", "components": [{"type": "Quillborne.Framework.UI.UIBase", "m_objectList": ["Grid/Icon"]}],
             "children": [{"name": "Icon"}]}]})");
}

}  // namespace Quillborne::Framework::UI::Testing
