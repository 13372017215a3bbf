// The engine fixture: one World per test under a unique temporary folder.
#include "tests/support/EngineFixture.h"

#include "tests/support/TemporaryFolder.h"

#include <algorithm>
#include <system_error>

void EngineTest::SetUp()
{
    // The echo setting outlives the fixture, so the old value is kept for TearDown() to put back.
    m_echo = Engine::Debug::ConsoleEcho();
    Engine::Debug::SetConsoleEcho(false);
    // Added before the world is made, so that lines logged during its construction count too. It
    // captures this and must be removed before the fixture goes.
    m_listener = Engine::Debug::AddListener([this](const std::string& text, const std::string&, Engine::LogType type) {
        m_logged.push_back({type, text});
    });
    m_dataRoot = Quillborne::Testing::TemporaryFolder::MakeUnique("quill-engine");
    Engine::WorldOptions options;
    options.dataRoot = m_dataRoot;
    m_world = std::make_unique<Engine::World>(options);
}

void EngineTest::TearDown()
{
    // The world goes first, while the listener still hears it and its data folder still exists.
    m_world.reset();
    Engine::Debug::RemoveListener(m_listener);
    Engine::Debug::SetConsoleEcho(m_echo);
    std::error_code error;
    std::filesystem::remove_all(m_dataRoot, error);
}

void EngineTest::Step(float dt) { m_world->Step(dt); }

void EngineTest::StepFrames(int n, float dt)
{
    for (int i = 0; i < n; ++i) m_world->Step(dt);
}

int EngineTest::CountLogged(Engine::LogType type) const
{
    return static_cast<int>(
        std::count_if(m_logged.begin(), m_logged.end(), [type](const LogLine& line) { return line.type == type; }));
}
