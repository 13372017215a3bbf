// The version check on the sample content: the boot object with the built-in bundles, a real
// HTTP server on 127.0.0.1 serving one of the built server folders ("server": the version that
// ships; "server-update": its next version with two changed bundles), and a procedure machine
// of the check and the hot-fix step started at the check once the asset system is ready (in
// interpreter mode, so the chain stops at the hot-fix step).
#pragma once

#include "app/boot/AppBoot.h"
#include "app/component/ProcedureComponent.h"
#include "app/procedure/ProcedureCheckVersion.h"
#include "app/procedure/ProcedureHotFix.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "assets/manager/Assets.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/support/BootScene.h"
#include "tests/app/procedure/BootFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"
#include "ui/messages/MessageBox.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace Quillborne::App::Testing {

class CheckVersionTest : public EngineTest {
protected:
    static inline const std::filesystem::path Built = QUILL_BUILT_DATA_DIR;

    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
        ASSERT_TRUE(std::filesystem::exists(Built / "server-update" / "Linux" / "versions.bundle"))
            << "the sample server versions are not built under " << Built;
        ASSERT_TRUE(server.Start());
        Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    void TearDown() override
    {
        server.Stop();
        AppComponent::AppBoot::InitializeAssets = nullptr;
        Framework::UI::MessageBox::Dispose();
        Framework::FrameworkBoot::Shutdown();
        Engine::Resources::SetRoot({});
        EngineTest::TearDown();
    }

    // The first scene's boot object on the built-in bundles, its download address the server
    // serving `serverFolder`; the asset system starts, but the chain is this test's machine.
    AppComponent::AppBoot* Boot(const std::string& serverFolder, const nlohmann::json& extra = nlohmann::json::object())
    {
        server.ServeFolder(Built / serverFolder);
        nlohmann::json fields = {{"buildInBundlesPath", (Built / "streaming" / "Bundles").string() + "/"},
                                 {"assetsPlatform", "Linux"},
                                 {"downloadURL_Release", server.Url("/")},
                                 {"patches4Init", {"extra"}},
                                 {"m_needCheckVersion", true},
                                 // The hot-fix step then stays: no scene load, no table reading.
                                 {"m_interpreterMode", true}};
        fields.update(extra);
        AppComponent::AppBoot::InitializeAssets = [this](Framework::Assets::Assets::Completed) {
            Framework::Assets::Assets::Initialize([this](const std::string& error) { m_assetsResult = error; });
        };
        AppComponent::AppBoot* boot = LoadBootScene(world(), fields);
        EXPECT_TRUE(FramesUntil([&] { return m_assetsResult.has_value(); }));
        EXPECT_EQ(m_assetsResult.value_or("none"), "");
        boot->InitialPool();
        boot->InitialUI();
        return boot;
    }

    // The check and the hot-fix step in the procedure machine, started at the check.
    void StartCheck()
    {
        auto check = std::make_unique<ProcedureCheckVersion>();
        m_check = check.get();
        std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures;
        procedures.push_back(std::move(check));
        procedures.push_back(std::make_unique<ProcedureHotFix>());
        AppComponent::AppBoot::Procedure->Start(std::move(procedures), m_check);
    }

    bool InHotFix() const
    {
        auto* current = AppComponent::AppBoot::Procedure->CurrentProcedure();
        return current != nullptr && typeid(*current) == typeid(ProcedureHotFix);
    }
    bool InCheck() const
    {
        auto* current = AppComponent::AppBoot::Procedure->CurrentProcedure();
        return current != nullptr && typeid(*current) == typeid(ProcedureCheckVersion);
    }

    // Frames of 1/32 s (or `dt`) until `done` holds; the server and the file writer are other
    // threads, so a moment of real time passes between them.
    bool FramesUntil(const std::function<bool()>& done, float dt = 1.0f / 32)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            Step(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    static std::shared_ptr<Framework::UI::MessageBox> ShownBox()
    {
        return Framework::UI::MessageBox::_showed.empty() ? nullptr : Framework::UI::MessageBox::_showed.back();
    }
    bool BoxShown() const { return ShownBox() != nullptr && ShownBox()->visible(); }

    struct BoxTexts {
        std::string title, content, ok, no;
    };
    static BoxTexts Texts(const Framework::UI::MessageBox& box)
    {
        return {box.titleText()->text(), box.contentText()->text(), box.okText()->text(), box.noText()->text()};
    }

    // A child text of the version window ("Txt_tips", "Txt_bottomLeft", "Txt_bottomRight").
    std::string WindowText(const std::string& child) const
    {
        CheckVersionWindow* window = m_check->CvWindow();
        if (window == nullptr) return "<no window>";
        Engine::Text* text = window->GetText(child);
        return text == nullptr ? "<no " + child + ">" : text->text();
    }
    float WindowBar() const
    {
        CheckVersionWindow* window = m_check->CvWindow();
        Engine::Slider* bar = window == nullptr ? nullptr : window->GetSlider("Slider_percentage");
        return bar == nullptr ? -1 : bar->value();
    }

    // Requests the server saw for a bundle of the platform folder.
    std::size_t Fetched(const std::string& file) const { return server.RequestsFor("/Linux/" + file).size(); }

    Quillborne::Testing::LoopbackServer server;
    ProcedureCheckVersion* m_check = nullptr;
    std::optional<std::string> m_assetsResult;
};

}  // namespace Quillborne::App::Testing
