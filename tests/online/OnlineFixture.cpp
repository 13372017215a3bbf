/*
 * Brings the engine and the app components to a known state before a case and undoes the overrides
 * afterwards. Set-up fixes device values, build settings and the asset hook first and boots the
 * scene last, so that the boot already runs under them. The stepping helpers then alternate a
 * short wait for network activity with one engine frame, which lets requests and game time advance
 * together.
 */
#include "tests/online/OnlineFixture.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Resources.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/NativeBridge.h"
#include "platform/sdk/NativeToolsClass.h"
#include "services/config/BuildSettings.h"
#include "tests/support/BootScene.h"
#include "ui/messages/MessageBox.h"

#include <cmath>

namespace Quillborne::Online::Testing {

void OnlineTest::SetUp()
{
    EngineTest::SetUp();
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    Engine::NativeBridge::Reset();
    auto tools = Engine::NativeToolsClass::Registered();
    ASSERT_NE(tools, nullptr);
    // Starts from the current values and changes only the fields below, so the others keep what
    // they had.
    Engine::NativeToolsClass::Values values = tools->values();
    values.deviceId = kDeviceId;
    values.channel = kChannel;
    values.deviceRooted = false;
    values.simCardNum = 1;
    values.emulator = false;
    values.devMode = false;
    tools->SetValues(values);
    // Nothing answers on port 1: a test that forgets its server fails fast instead of leaving.
    UseServer("http://127.0.0.1:1");
    AppComponent::AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    boot = App::Testing::LoadBootScene(world(), {{"assetsPlatform", "Linux"}, {"m_needCheckVersion", false}});
    ASSERT_NE(boot, nullptr);
    Step(0.125f);
}

void OnlineTest::TearDown()
{
    AppComponent::AppBoot::InitializeAssets = nullptr;
    Framework::UI::MessageBox::Dispose();
    Engine::Clock::SetNowForTesting(std::nullopt);
    Engine::Clock::SetUtcNowForTesting(std::nullopt);
    Engine::SystemInfo::SetOperatingSystemForTesting(std::nullopt);
    Engine::SystemInfo::SetDeviceModelForTesting(std::nullopt);
    Engine::WebRequest::SetUserAgent({});
    Framework::FrameworkBoot::Shutdown();
    Engine::NativeBridge::Reset();
    Engine::Resources::SetRoot({});
    EngineTest::TearDown();
}

// The given host fills four entries: game server, remote configuration, web pages and the download
// page.
std::map<std::string, std::string, std::less<>> OnlineTest::GoldenSettings(const std::string& serverHost)
{
    return {{"AppKey", kAppKey},
            {"AppSecret", kAppSecret},
            {"DesFieldKey", kDesFieldKey},
            {"GameServerHost", serverHost},
            {"StoreHosts", "store.quillborne.example,market.quillborne.example"},
            {"RemoteConfigHost", serverHost},
            {"RemoteConfigSign", kRemoteConfigSign},
            {"WebPageHost", serverHost},
            {"DownloadPageUrl", serverHost + "/Tovu/download.html"},
            {"AdAppKey", kAdAppKey}};
}

void OnlineTest::UseServer(const std::string& serverHost, const std::map<std::string, std::string>& extra)
{
    auto settings = GoldenSettings(serverHost);
    // Runs after the defaults are filled in, so a key in extra wins over the golden one.
    for (const auto& [key, value] : extra) settings[key] = value;
    // Replaces the whole set: extras from an earlier UseServer call are gone unless passed again.
    Framework::BuildSettings::SetForTesting(std::move(settings));
}

bool OnlineTest::StepUntil(const std::function<bool()>& done, int maxFrames, float dt)
{
    // Bounds real time as well as frames, so a stalled machine ends in a false result instead of a
    // hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < maxFrames && std::chrono::steady_clock::now() < limit; ++frame) {
        if (done()) return true;
        // The wait ends as soon as the network has something for the pump, so it costs only
        // frames where nothing arrives; it is long enough for a TLS handshake on a loaded machine.
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(50));
        Step(dt);
    }
    // The loop tests the condition before each step, so a result that arrived with the last frame
    // is seen only here.
    return done();
}

void OnlineTest::StepGameSeconds(float seconds, float dt)
{
    // Rounds up to whole frames: 0.3 s at 0.125 s a frame is 2.4, so 3 frames run and 0.375 s
    // pass.
    const int frames = static_cast<int>(std::ceil(seconds / dt));
    for (int frame = 0; frame < frames; ++frame) {
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(1));
        Step(dt);
    }
}

}  // namespace Quillborne::Online::Testing
