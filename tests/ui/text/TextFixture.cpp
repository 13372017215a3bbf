#include "tests/ui/text/TextFixture.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Application.h"
#include "services/ServiceModules.h"
#include "services/language/LanguageManager.h"
#include "services/records/FileBasedPrefs.h"
#include "ui/text/TextComponents.h"

#include <filesystem>
#include <fstream>

namespace Quillborne::Framework::UI::Testing {

namespace fs = std::filesystem;

void TextTest::SetUp()
{
    EngineTest::SetUp();
    RegisterServiceModules();
    RegisterTextComponents();
    FileBasedPrefs::SetIsEncrypt(false);
    // The stored language key goes before Init, so a choice saved earlier does not compete with
    // the English system language.
    FileBasedPrefs::DeleteKey(LanguageManager::LanguageManager::LanguageKey);
    Engine::Application::SetSystemLanguage("English");
    language = FrameworkBoot::GetModule<LanguageManager::ILanguageManager>();
    ASSERT_NE(language, nullptr);
    language->Init();
    m_assets = std::make_unique<Assets::Assets>();
    m_assets->development = true;
    m_assets->searchPaths = {(dataRoot() / "content").string()};
    m_assets->assetLoader = [this](const std::string& path, Engine::AssetType) -> std::shared_ptr<Engine::Asset> {
        auto found = m_served.find(path);
        return found == m_served.end() ? nullptr : found->second;
    };
    Assets::Assets::Initialize([](const std::string&) {});
}

void TextTest::TearDown()
{
    FrameworkBoot::Shutdown();
    m_assets.reset();
    EngineTest::TearDown();
}

std::shared_ptr<Engine::Font> TextTest::ServeFont(const std::string& name, float advance)
{
    auto font = std::make_shared<Engine::Font>(name, advance);
    const fs::path file = dataRoot() / "content" / FrameworkConstant::AssetPath::GetFont(name);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "served";
    // The key is the full file path, since the loader above looks up exactly the path it is given;
    // any other path yields null.
    m_served[file.string()] = font;
    return font;
}

void TextTest::Frame(float dt)
{
    Step(dt);
    FrameworkBoot::Update(dt, dt);
}

int TextTest::HeldReferences(const std::string& assetPath)
{
    // Compares by ending, so a request whose path has the content folder in front still matches.
    for (const auto& [path, request] : Assets::Assets::AssetRequests())
        if (path.ends_with(assetPath)) return request->refCount();
    return 0;
}

}  // namespace Quillborne::Framework::UI::Testing
