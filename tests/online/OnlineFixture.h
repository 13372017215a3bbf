// Fixture of the online tests: a fresh engine with the built-in resources, the app components
// booted in the first scene (no asset system), the native tools class answering the golden
// device values, the build settings of the golden vectors pointing at the test's server, and
// frames stepped with the network pumped between them. Each case is its own process: the app
// components and the client are made once per process.
#pragma once

#include "app/boot/AppBoot.h"
#include "tests/support/EngineFixture.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace Quillborne::Online::Testing {

class OnlineTest : public EngineTest {
public:
    static constexpr const char* kAppKey = "12345678";
    static constexpr const char* kAppSecret = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kDesFieldKey = "k7Qm2xWp";
    static constexpr const char* kDeviceId = "dev-1";
    static constexpr const char* kChannel = "test";
    static constexpr const char* kRemoteConfigSign = "abcdefghijklmnopqrst01";
    static constexpr const char* kAdAppKey = "0123456789abcdef0123456789abcdef";

protected:
    void SetUp() override;
    void TearDown() override;

    // The build settings of the golden vectors with `serverHost` ("http://127.0.0.1:PORT") as
    // the game server, the remote configuration host and the web page host; `extra` adds or
    // replaces keys (a CA file, store hosts).
    void UseServer(const std::string& serverHost, const std::map<std::string, std::string>& extra = {});
    static std::map<std::string, std::string, std::less<>> GoldenSettings(const std::string& serverHost);

    // Frames of `dt` of game time until `done` holds (checked after each frame), at most
    // `maxFrames`, waiting up to 5 ms for network activity between frames; false when the
    // frames or 20 s of real time ran out first.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 0.125f);
    // Steps frames until `seconds` of game time have passed (real time passes only as the frames take it).
    void StepGameSeconds(float seconds, float dt = 0.125f);

    AppComponent::AppBoot* boot = nullptr;
};

}  // namespace Quillborne::Online::Testing
