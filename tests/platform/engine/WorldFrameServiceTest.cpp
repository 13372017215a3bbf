// Per-frame engine services: run once a frame, before the frame's hooks, in the order added.
#include "tests/support/EngineFixture.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;

namespace {

class Journal : public Engine::Component {
public:
    // Must be set before the first frame, as Update uses it unchecked.
    std::vector<std::string>* lines = nullptr;

protected:
    void Update() override { lines->push_back("update"); }
};

class WorldFrameServices : public EngineTest {
protected:
    void TearDown() override
    {
        // Services are registered with the World class and not with one world, so one left behind
        // would run in later tests. An id that a test has already removed is simply removed again.
        for (int id : ids) Engine::World::RemoveFrameService(id);
        EngineTest::TearDown();
    }
    int Add(std::string name, std::function<void()> run)
    {
        ids.push_back(Engine::World::AddFrameService(std::move(name), std::move(run)));
        return ids.back();
    }

    std::vector<int> ids;
    std::vector<std::string> lines;
};

TEST_F(WorldFrameServices, ServicesRunOnceAFrameInOrderBeforeTheUpdates)
{
    world().CreateObject("journal")->AddComponent<Journal>()->lines = &lines;
    Add("first", [this] { lines.push_back("first"); });
    Add("second", [this] { lines.push_back("second"); });
    Step();
    Step();
    EXPECT_THAT(lines, ElementsAre("first", "second", "update", "first", "second", "update"));
}

TEST_F(WorldFrameServices, ARemovedServiceStopsEvenWhenRemovedByAnEarlierOne)
{
    // Captured by reference, because the first service is added before the second one's id exists.
    // The id is filled in before any frame runs, and "second" never appears, so the removal counts
    // within the same frame.
    int second = 0;
    Add("first", [&] {
        lines.push_back("first");
        Engine::World::RemoveFrameService(second);
    });
    second = Add("second", [this] { lines.push_back("second"); });
    Step();
    Step();
    EXPECT_THAT(lines, ElementsAre("first", "first"));
}

TEST_F(WorldFrameServices, AServiceThatThrowsIsLoggedAndTheFrameGoesOn)
{
    world().CreateObject("journal")->AddComponent<Journal>()->lines = &lines;
    Add("broken", [] { throw std::runtime_error("broken service"); });
    Step();
    // Services run before the updates, so this line shows that the frame went on past the
    // exception.
    EXPECT_THAT(lines, ElementsAre("update"));
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

}  // namespace
