/*
 * Sets up an asset system on top of the window tests' world and supplies the input and frame
 * helpers that drive the boxes. SetUp runs it over the bundles on disk and pumps frames until
 * initialisation reports. UseServedTemplates replaces it with a development one whose loader
 * answers from m_served, which ServeTemplate fills. TearDown goes the other way: messages first,
 * then assets, then the base world.
 */
#include "tests/ui/messages/MessagesFixture.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Input.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/messages/FloatMessage.h"
#include "ui/messages/MessageBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <optional>
#include <thread>

namespace Quillborne::Framework::UI::Testing {

namespace fs = std::filesystem;

void MessagesTest::SetUp()
{
    WindowsTest::SetUp();
    const fs::path built = fs::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles";
    // Built before this binary (a dependency of the test target): missing, it is a broken build.
    ASSERT_TRUE(fs::exists(built / "versions.bundle")) << "the sample bundles are not built under " << built;
    m_assets = std::make_unique<Assets::Assets>();
    m_assets->basePath = built.string() + "/";
    m_assets->platform = "Linux";
    // Empty until the callback runs, which tells "not reported yet" from the empty string that
    // means success.
    std::optional<std::string> result;
    Assets::Assets::Initialize([&](const std::string& error) { result = error; });
    // The built-in manifest is copied by a file request of the network thread: real time passes.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!result && std::chrono::steady_clock::now() < limit) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(result.has_value()) << "the asset system did not start";
    ASSERT_EQ(*result, "");
}

void MessagesTest::UseServedTemplates()
{
    // Reset first, since a plain assignment would construct the new system while the old one is
    // still alive.
    m_assets.reset();
    m_assets = std::make_unique<Assets::Assets>();
    m_assets->development = true;
    m_assets->searchPaths = {(dataRoot() / "content").string()};
    m_assets->assetLoader = [this](const std::string& path, Engine::AssetType) -> std::shared_ptr<Engine::Asset> {
        auto found = m_served.find(path);
        return found == m_served.end() ? nullptr : found->second;
    };
    Assets::Assets::Initialize([](const std::string&) {});
}

void MessagesTest::ServeTemplate(const std::string& assetPath, const std::string& json)
{
    std::string error;
    auto made = Engine::SceneObjectTemplate::FromJson(assetPath, json, error);
    ASSERT_NE(made, nullptr) << error;
    const fs::path file = dataRoot() / "content" / assetPath;
    fs::create_directories(file.parent_path());
    // The file only has to exist under the search path. Its text is not parsed: the loader returns
    // the object stored under this full path.
    std::ofstream(file) << "served";
    m_served[file.string()] = made;
}

void MessagesTest::TearDown()
{
    // The boxes hold asset requests, so they go before the asset system does.
    MessageBox::Dispose();
    FloatMessage::Dispose();
    // Static state, which would otherwise carry over into the next test.
    FloatMessage::LastMsg.clear();
    FloatMessage::LastTimestamp = 0;
    Engine::Clock::SetUtcNowForTesting(std::nullopt);
    m_assets.reset();
    WindowsTest::TearDown();
}

void MessagesTest::ClickOn(Engine::SceneObject& object)
{
    const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are opposite, so (0, 0) and (100, 60) give (50, 30).
    const Engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
    Engine::EventSystem* events = UIManager::EventSystem();
    ASSERT_NE(events, nullptr);
    events->Click({middle.x, middle.y});
}

void MessagesTest::PressEscape() { Engine::Input::PressKey(Engine::KeyCode::Escape); }

bool MessagesTest::FramesUntil(const std::function<bool()>& done, int frames, float dt)
{
    // Tests before each frame and once after the last, so a condition that already holds costs no
    // frame. The defaults allow 80 * 0.125 = 10 seconds.
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame(dt);
    }
    return done();
}

}  // namespace Quillborne::Framework::UI::Testing
