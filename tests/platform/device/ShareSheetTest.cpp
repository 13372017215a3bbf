// The share sheet recorder: answers at once or held, the file read at answer time, callbacks
// that share again from inside an answer.
#include "platform/device/ShareSheet.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Engine {
namespace {

// The recorder is reached through static calls, so it is reset on both sides of a test: held
// answers or requests would otherwise carry over. GoogleTest builds a new fixture object for each
// test, which gives each its own folder.
class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ShareSheet::Reset(); }
    void TearDown() override
    {
        ShareSheet::Reset();
        // With an error code remove_all reports a failure here instead of throwing, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder = Quillborne::Testing::TemporaryFolder::MakeUnique("quill-share");
};

TEST_F(ShareSheetTest, AHeldFileShareReadsTheFileWhenItIsAnswered)
{
    const auto file = folder / "a.png";
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // share begins.
    std::ofstream(file) << "first";
    ShareSheet::SetHoldAnswers(true);
    ShareSheet::SetAnswer(ShareResult::NotShared, "mail");
    // The starting value differs from the answer set above, so a callback that ran too early would
    // show.
    ShareResult result = ShareResult::Unknown;
    std::string target;
    ShareSheet::ShareFile(file.string(), "image/png", [&](ShareResult r, const std::string& t) {
        result = r;
        target = t;
    });
    EXPECT_EQ(ShareSheet::PendingCount(), 1u);
    EXPECT_EQ(result, ShareResult::Unknown);
    // Opening the file again truncates it, so "second" replaces "first" while the share is still
    // waiting.
    std::ofstream(file) << "second";

    EXPECT_EQ(ShareSheet::AnswerPending(), 1u);
    EXPECT_EQ(result, ShareResult::NotShared);
    EXPECT_EQ(target, "mail");
    const auto request = ShareSheet::Requests().at(0);
    EXPECT_TRUE(request.answered);
    EXPECT_EQ(request.contentType, "image/png");
    EXPECT_EQ(std::string(request.fileBytes.begin(), request.fileBytes.end()), "second");
}

TEST_F(ShareSheetTest, AMissingFileIsAnsweredAsUnreadable)
{
    // The empty callback must be accepted: the request is answered although there is nobody to
    // tell.
    ShareSheet::ShareFile((folder / "gone.png").string(), "", {});
    const auto request = ShareSheet::Requests().at(0);
    EXPECT_TRUE(request.answered);
    EXPECT_FALSE(request.fileReadable);
}

// The second share starts while the first is still being answered, so the recorder must cope with
// a new request inside a callback. Answers are not held, so both callbacks have run when the outer
// call returns: 1 + 1 = 2.
TEST_F(ShareSheetTest, ACallbackMayShareAgain)
{
    int answers = 0;
    ShareSheet::ShareText("one", [&](ShareResult, const std::string&) {
        ++answers;
        ShareSheet::ShareText("two", [&](ShareResult, const std::string&) { ++answers; });
    });
    EXPECT_EQ(answers, 2);
    ASSERT_EQ(ShareSheet::Requests().size(), 2u);
    EXPECT_EQ(ShareSheet::Requests()[1].text, "two");
}

}  // namespace
}  // namespace Engine
