// The report hop's batching: actions handed over in one frame share a timer per delay, yet each
// runs once, no earlier than its own delay, in the order a timer per action would give; an
// action of a later frame never joins an earlier frame's batch.
#include "online/ad/ReportHop.h"
#include "platform/engine/Time.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::ReportHop;

class ReportHopTest : public AdTest {
protected:
    // Records the action's name and the frame it ran in.
    ReportHop::Action Ran(std::string name)
    {
        return [this, name = std::move(name)] { ran.emplace_back(name, Engine::Time::frameCount()); };
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : ran) names.push_back(entry.first);
        return names;
    }

    std::vector<std::pair<std::string, int>> ran;
};

TEST_F(ReportHopTest, ActionsOfOneFrameRunOnceEachInDelayThenArrivalOrder)
{
    ReportHop::Post(Ran("a 0.1"), 0.1f);
    ReportHop::Post(Ran("b 0.05"), 0.05f);
    ReportHop::Post(Ran("c 0.1"), 0.1f);
    ReportHop::Post(nullptr, 0.1f);
    ReportHop::Post(Ran("d 0.05"), 0.05f);
    ReportHop::Post(Ran("e 0.2"), 0.2f);

    StepReal(0.03125f);
    EXPECT_TRUE(ran.empty());
    StepReal(0.0625f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b 0.05", "d 0.05"}));
    StepReal(0.5f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"b 0.05", "d 0.05", "a 0.1", "c 0.1", "e 0.2"}));
    // Shared batches run together, in one frame.
    EXPECT_EQ(ran[0].second, ran[1].second);
    EXPECT_EQ(ran[2].second, ran[3].second);
}

TEST_F(ReportHopTest, AnActionOfALaterFrameNeverJoinsAnEarlierFramesBatch)
{
    ReportHop::Post(Ran("first"), 0.1f);
    StepReal(kDt);
    ReportHop::Post(Ran("second"), 0.1f);
    StepReal(0.5f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_LT(ran[0].second, ran[1].second);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
