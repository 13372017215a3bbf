/*
 * Checks when a World makes, steps and destroys an extension. A Counter extension and a Recorder
 * component write to one journal, whose line order shows which ran first. The journal belongs to
 * the fixture and reaches Counter through a global pointer that is set only while a test runs.
 */
#include "platform/engine/World.h"

#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string>* g_journal = nullptr;

class Counter : public Engine::WorldExtension {
public:
    explicit Counter(Engine::World&) {}
    ~Counter() override
    {
        if (g_journal) g_journal->push_back("extension gone");
    }
    void OnFrame() override
    {
        ++frames;
        if (g_journal) g_journal->push_back("extension frame");
        if (throwNext) {
            // Cleared before the throw, so only one frame fails and the next shows that the
            // extension is still stepped.
            throwNext = false;
            throw std::runtime_error("boom");
        }
    }
    int frames = 0;
    bool throwNext = false;
};

class WorldExtensionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_journal = &m_journal;
    }
    void TearDown() override
    {
        // The pointer is cleared last, so a Counter destroyed during the base teardown still has a
        // journal to write to.
        EngineTest::TearDown();
        g_journal = nullptr;
    }
    std::vector<std::string> m_journal;
};

TEST_F(WorldExtensionTest, AnExtensionIsMadeOnceAndSteppedEveryFrameAfterTheFixedStepsAndBeforeTheStartPass)
{
    Counter& counter = world().Extension<Counter>();
    EXPECT_EQ(&world().Extension<Counter>(), &counter);
    world().CreateObject("probe")->AddComponent<Recorder>(m_journal, "r");
    m_journal.clear();
    Step();
    EXPECT_EQ(counter.frames, 1);
    auto at = [&](const char* entry) { return std::find(m_journal.begin(), m_journal.end(), entry) - m_journal.begin(); };
    EXPECT_LT(at("extension frame"), at("r.Start"));
    m_journal.clear();
    Step();
    EXPECT_EQ(counter.frames, 2);
    // Checked in the second frame, once the component has started.
    EXPECT_EQ(m_journal.front(), "r.FixedUpdate");
    EXPECT_LT(at("extension frame"), at("r.Update"));
    EXPECT_GT(at("extension frame"), at("r.FixedUpdate"));
}

TEST_F(WorldExtensionTest, AFailingStepIsLoggedAndTheFrameGoesOn)
{
    Counter& counter = world().Extension<Counter>();
    counter.throwNext = true;
    Step();
    Step();
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

TEST_F(WorldExtensionTest, ExtensionsGoWithTheirWorldAfterItsObjects)
{
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot();
        Engine::World other(options);
        other.CreateObject("probe")->AddComponent<Recorder>(m_journal, "r");
        other.Extension<Counter>();
        // Leaves only the lines that destroying the world writes at the end of this block.
        m_journal.clear();
    }
    EXPECT_EQ(m_journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy", "extension gone"}));
}

}  // namespace
