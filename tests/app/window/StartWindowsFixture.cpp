/*
 * Boots the framework for tests of the start windows, with UI templates taken from the built
 * bundle. SetUp loads the bundle, Boot then loads the boot scene, starts the pool and the UI and
 * registers the templates, and TearDown undoes it all. Boot needs the bundle from SetUp and
 * answers null when the scene or a template is missing, so callers must check it.
 */
#include "tests/app/window/StartWindowsFixture.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Resources.h"
#include "tests/support/BootScene.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <filesystem>
#include <fstream>

namespace Quillborne::App::Testing {
namespace {

namespace fs = std::filesystem;

const fs::path BuiltBundles = fs::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
const fs::path TemplateSources = fs::path(QUILL_SAMPLE_RESOURCES) / ".." / "bundles" / "sources" / "templates";

}  // namespace

void StartWindowsTest::SetUp()
{
    EngineTest::SetUp();
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    // Built before this binary (a dependency of the test target): missing, it is a broken build.
    m_bundle = Engine::AssetBundle::LoadFromFile((BuiltBundles / "ui" / "main.bundle").string());
    ASSERT_NE(m_bundle, nullptr) << "the sample bundles are not built under " << BuiltBundles;
}

void StartWindowsTest::TearDown()
{
    // The hook is static, so the one Boot set would otherwise stay for later tests.
    AppComponent::AppBoot::InitializeAssets = nullptr;
    Framework::UI::MessageBox::Dispose();
    Framework::UI::UIManager::s_uiRestrict.clear();
    Framework::FrameworkBoot::Shutdown();
    // Unloaded only after the UI and the framework are down, because the registered templates come
    // from this bundle.
    if (m_bundle) m_bundle->Unload(true);
    Engine::Resources::SetRoot({});
    EngineTest::TearDown();
}

AppComponent::AppBoot* StartWindowsTest::Boot(const nlohmann::json& fields)
{
    // The asset system never reports, so the procedures stay where the boot object left them.
    AppComponent::AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    AppComponent::AppBoot* boot = LoadBootScene(world(), fields);
    if (boot == nullptr) return nullptr;
    boot->InitialPool();
    boot->InitialUI();
    for (const char* name : WindowNames) {
        auto made = ShippedTemplate(name);
        if (made == nullptr) return nullptr;
        Framework::UI::UIManager::RegisterUITemplate(made);
    }
    return boot;
}

std::shared_ptr<Engine::SceneObjectTemplate> StartWindowsTest::ShippedTemplate(const std::string& name) const
{
    const std::string path = Framework::FrameworkConstant::AssetPath::GetUI(name);
    auto made = m_bundle->LoadAsset<Engine::SceneObjectTemplate>(path);
    // Not fatal, so the null goes back to the caller, and Boot stops on it.
    EXPECT_NE(made, nullptr) << path << " is not in the built UI bundle";
    return made;
}

nlohmann::json StartWindowsTest::TemplateSource(const std::string& name)
{
    std::ifstream in(TemplateSources / (name + ".vorplat"));
    EXPECT_TRUE(in) << "no template source for " << name;
    // With exceptions off, a missing or malformed file gives a discarded value and does not throw.
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<std::string> StartWindowsTest::Errors() const
{
    std::vector<std::string> errors;
    for (const LogLine& line : Logged())
        if (line.type == Engine::LogType::Error) errors.push_back(line.text);
    return errors;
}

}  // namespace Quillborne::App::Testing
