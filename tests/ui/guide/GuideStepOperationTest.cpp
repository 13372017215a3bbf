// Step operations that give no answer, operations that move the guide on from inside their own
// step, and the report of names a row gives that no operation carries.
#include "services/audio/AudioManager.h"
#include "tests/ui/guide/GuideSystemFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

// A guide whose step operations return nothing, as an application's usually do.
class StepGuide final : public GuideSystemBase {
public:
    StepGuide()
    {
        RegisterGuideMethod("Skip", &StepGuide::Skip);
        RegisterGuideMethod("Note", &StepGuide::Note);
    }
    std::vector<std::string> journal;

private:
    void Skip() { NextGuide(); }
    void Note() { journal.push_back("note " + std::to_string(CurrentGuideKey())); }
};

class RecordingClipLoader final : public Audio::IAudioClipLoader {
public:
    std::vector<std::string> asked;
    std::uint64_t LoadClip(const std::string& soundName, Audio::AudioClipLoaded) override
    {
        asked.push_back(soundName);
        return asked.size();
    }
    void ReleaseClip(std::uint64_t) override {}
};

class GuideStepOperationTest : public GuideStepTest {
protected:
    void SetUp() override
    {
        GuideStepTest::SetUp();
        guide.reset();
        steps = std::make_unique<StepGuide>();
    }
    void TearDown() override
    {
        steps.reset();
        GuideStepTest::TearDown();
    }

    std::vector<std::string> Warnings() const { return log.Texts(LogLevel::Warning); }

    std::unique_ptr<StepGuide> steps;
};

TEST_F(GuideStepOperationTest, AnOperationWithoutAnAnswerRunsAndHoldsAsACondition)
{
    UseRows(R"({"Id":0,"StartPoint":true,"PreConditionFuncName":"Note","CallToNext":true,"PostConditionFuncName":"Note"}
{"Id":1}
)");
    steps->Start(0);
    ASSERT_TRUE(steps->IsStart());
    steps->Next();
    EXPECT_EQ(steps->CurrentGuideKey(), 1);
    EXPECT_THAT(steps->journal, ElementsAre("note 0", "note 0"));
}

TEST_F(GuideStepOperationTest, AStartFunctionThatMovesOnLeavesItsStepUnshownAndSavesTheLaterStep)
{
    // Step 1 is a start point that skips itself at once; step 2 is a start point too.
    UseRows(R"({"Id":0,"StartPoint":true,"CallToNext":true}
{"Id":1,"StartPoint":true,"CallToNext":true,"HasAudio":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Buy","StartFuncName":"Skip"}
{"Id":2,"StartPoint":true,"CallToNext":true,"GuideWindowName":"Shop","GuideObjectName_Raw":"Btn_Sell"}
)");
    auto* audio = dynamic_cast<Audio::AudioManager*>(UIManager::AudioMgr());
    ASSERT_NE(audio, nullptr);
    auto loader = std::make_shared<RecordingClipLoader>();
    audio->SetClipLoader(loader);
    audio->Init(world().CreateObject("AudioRoot")->transform());
    auto* shop = OpenWindow("Shop", {"Btn_Buy", "Btn_Sell"});

    steps->Start(0);
    steps->Next();
    Frame();
    EXPECT_EQ(steps->CurrentGuideKey(), 2);
    // The skipped step neither highlights nor plays its sound after it was left.
    EXPECT_THAT(Highlighted(*shop), ElementsAre("Btn_Sell"));
    EXPECT_THAT(loader->asked, IsEmpty());
    // A restart resumes at the step the guide is at, not at the one it skipped.
    EXPECT_EQ(SavedInt(GuideSystemBase::c_guideCurrentKeyName, -1), 2);
}

TEST_F(GuideStepOperationTest, AFirstStepThatEndsTheGuideFromItsStartFunctionLeavesNothingListening)
{
    UseRows(R"({"Id":0,"StartPoint":true,"EndPoint":true,"StartFuncName":"Skip"}
)");
    steps->Start(0);
    EXPECT_FALSE(steps->IsStart());
    EXPECT_FALSE(steps->IsRegister());
    EXPECT_EQ(SavedInt(GuideSystemBase::c_guideCurrentKeyName, -1), 0);
}

TEST_F(GuideStepOperationTest, NamesNoOperationCarriesAreReportedWithTheirRowEachUseAndSkipped)
{
    UseRows(R"({"Id":5,"StartPoint":true,"CallToNext":true,"PreConditionFuncName":"NoCheck","StartFuncName":"note","PostConditionFuncName":"NoPost","EndFuncName":"NoEnd"}
{"Id":6,"CallToNext":true}
)");
    steps->Start(5);
    ASSERT_TRUE(steps->IsStart());
    steps->Next();
    EXPECT_EQ(steps->CurrentGuideKey(), 6);
    // "note" is not "Note": names match exactly.
    EXPECT_THAT(steps->journal, IsEmpty());
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 4u) << ::testing::PrintToString(warnings);
    const char* expected[][2] = {{"\"NoCheck\"", "PreConditionFuncName"},
                                 {"\"note\"", "StartFuncName"},
                                 {"\"NoPost\"", "PostConditionFuncName"},
                                 {"\"NoEnd\"", "EndFuncName"}};
    for (std::size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_THAT(warnings[i], HasSubstr("row 5"));
        EXPECT_THAT(warnings[i], HasSubstr(expected[i][0]));
        EXPECT_THAT(warnings[i], HasSubstr(expected[i][1]));
    }
    EXPECT_THAT(log.Errors(), IsEmpty());

    // The row used again by the same guide reports again.
    steps->EndGuide();
    log.Clear();
    steps->Start(5);
    steps->Next();
    EXPECT_EQ(Warnings().size(), 4u);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
