// The start and main windows' world: the boot object of the first scene with its asset start
// held back (so no procedure runs), its pool and UI made as the launch step makes them, and the
// start, main and title window templates of the built UI bundle registered with the window manager, so that
// opening a window by type makes it from the shipped template at once.
#pragma once

#include "app/boot/AppBoot.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/support/EngineFixture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {

class StartWindowsTest : public EngineTest {
protected:
    static constexpr const char* WindowNames[] = {"CompanyLogoWindow",      "CheckVersionWindow", "MainWindow",
                                                  "UserPrivacyAgreeWindow", "XieyiWindow",        "WebBroserWindow"};

    void SetUp() override;
    void TearDown() override;

    // The first scene's boot object with its scene-set fields; then the pool, the UI and the
    // shipped window templates. Once per test: the components are made once per process.
    AppComponent::AppBoot* Boot(const nlohmann::json& fields = nlohmann::json::object());

    // The shipped template of the window, as the built UI bundle holds it under the window
    // manager's asset path for the name.
    std::shared_ptr<Engine::SceneObjectTemplate> ShippedTemplate(const std::string& name) const;
    // The readable source of the shipped template.
    static nlohmann::json TemplateSource(const std::string& name);

    std::vector<std::string> Errors() const;

    std::shared_ptr<Engine::AssetBundle> m_bundle;
};

}  // namespace Quillborne::App::Testing
