// The share module: a screenshot share captures once the frame has drawn, calls screenDone,
// writes a PNG that reads back as the framebuffer's picture into a private folder of its own,
// and opens the sheet with it; a second share never touches the first one's file; links in
// the way are refused; the texture is given back on every path; text shares reach the sheet.
#include "services/device/ShareManager.h"

#include "platform/device/Framebuffer.h"
#include "platform/device/RgbTexture.h"
#include "platform/device/ShareSheet.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "services/device/SharedImageFile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <png.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::Share {
namespace {

namespace fs = std::filesystem;
using Engine::Framebuffer;
using Engine::Rgb24;
using Engine::ShareResult;
using Engine::ShareSheet;

// The two sides differ, so a picture with width and height exchanged fails the size check.
constexpr int Width = 40;
constexpr int Height = 24;

// Each pixel's colour depends on its place and the seed, so a flipped or shifted picture or one
// from another paint does not match. The casts wrap at 256: with x = 39 and seed 77, red is 234 +
// 77 = 311, stored as 55. Green leaves the seed out.
Rgb24 Pattern(int x, int y, int seed)
{
    return {static_cast<std::uint8_t>(x * 6 + seed), static_cast<std::uint8_t>(y * 10), static_cast<std::uint8_t>((x ^ y) + seed)};
}

// The bytes are packed rows of red, green and blue, so a 40 by 24 picture takes 2880 of them.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

std::optional<Decoded> DecodePng(const std::vector<std::uint8_t>& bytes)
{
    png_image image{};
    // libpng refuses the image unless the version is set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The format must be set before the buffer is made, because PNG_IMAGE_SIZE works out the bytes
    // per pixel from it.
    image.format = PNG_FORMAT_RGB;
    Decoded out{static_cast<int>(image.width), static_cast<int>(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows packed without gaps, which the offsets in ShowsPattern rely on.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

// Whether the PNG holds the pattern of that seed, pixel for pixel.
bool ShowsPattern(const std::vector<std::uint8_t>& bytes, int seed)
{
    auto decoded = DecodePng(bytes);
    // The size is checked first, so that the indexes below stay inside the decoded buffer.
    if (!decoded || decoded->width != Width || decoded->height != Height) return false;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Rgb24 want = Pattern(x, y, seed);
            // Three bytes per pixel, row after row: pixel (2, 1) starts at (1 * 40 + 2) * 3 = 126.
            const std::size_t at = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 3;
            if (decoded->rgb[at] != want.r || decoded->rgb[at + 1] != want.g || decoded->rgb[at + 2] != want.b) return false;
        }
    return true;
}

// lstat does not follow links, so a link is not reported with its target's mode. A path that
// cannot be read gives 0, which matches none of the expected modes. The mask drops the file type
// bits.
unsigned ModeOf(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}

// The engine fixture is set up first and torn down last, around the resets of the sheet and the
// framebuffer. The screen gets the size of the painted picture, and each test starts with the
// pattern of seed 1.
class ShareManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ShareSheet::Reset();
        Framebuffer::Reset();
        Engine::Screen::SetSize(Width, Height);
        Paint(1);
    }
    void TearDown() override
    {
        ShareSheet::Reset();
        Framebuffer::Reset();
        EngineTest::TearDown();
    }

    static void Paint(int seed)
    {
        Framebuffer::Paint(Width, Height, [seed](int x, int y) { return Pattern(x, y, seed); });
    }

    // The count is kept beside the values, so that a callback run twice, or not at all, shows.
    struct Answer {
        int count = 0;
        ShareResult result = ShareResult::Unknown;
        std::string target;
    };
    // The callback holds a reference, so the Answer must live until the sheet has answered.
    ShareResultCallback Record(Answer& answer)
    {
        return [&answer](ShareResult result, const std::string& target) {
            ++answer.count;
            answer.result = result;
            answer.target = target;
        };
    }

    fs::path Cache() const { return Engine::Application::temporaryCachePath(); }

    Testing::LogRecorder log;
    ShareManager manager;
};

TEST_F(ShareManagerTest, AScreenshotShareReadsBackAsTheFramebuffersPictureAndItsFileGoesWithTheAnswer)
{
    // Held answers keep the sheet open, which gives the test time to look at the file before the
    // answer removes it.
    ShareSheet::SetHoldAnswers(true);
    int screenDone = 0;
    Answer answer;
    manager.ShareCurrentScreenshot([&] { ++screenDone; }, Record(answer));
    EXPECT_EQ(screenDone, 0);  // the capture waits for the frame to have drawn
    EXPECT_TRUE(ShareSheet::Requests().empty());

    Step();
    EXPECT_EQ(screenDone, 1);
    EXPECT_EQ(answer.count, 0);
    // The texture is already released while the sheet is still open; from here on the picture
    // exists in the file alone.
    EXPECT_EQ(Engine::RgbTexture::LiveCount(), 0);
    auto requests = ShareSheet::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].isFile);
    EXPECT_EQ(requests[0].contentType, "");
    const fs::path file = requests[0].filePath;
    EXPECT_EQ(file.filename(), "shared img.png");
    // The file sits two levels below the cache: the shared image folder, then a folder for this
    // one share. That is how the file name can stay the same for each share.
    EXPECT_EQ(file.parent_path().parent_path(), Cache() / SharedImageFile::FolderName);
    // While the sheet has it: private, and nothing but the file in its folder (the temporary
    // name has gone).
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(Cache() / SharedImageFile::FolderName), 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    ShareSheet::SetHoldAnswers(false);
    ASSERT_EQ(ShareSheet::AnswerPending(), 1u);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.result, ShareResult::Shared);
    EXPECT_EQ(answer.target, "standin");
    // The list is fetched again because the earlier copy dates from before the answer, and the
    // sheet reads the file's bytes when it answers.
    requests = ShareSheet::Requests();
    ASSERT_TRUE(requests[0].fileReadable) << "the sheet read the picture before it went";
    EXPECT_TRUE(ShowsPattern(requests[0].fileBytes, 1));
    EXPECT_FALSE(fs::exists(file)) << "the picture goes once the sheet has answered";
    EXPECT_FALSE(fs::exists(file.parent_path()));
    EXPECT_TRUE(manager.PendingFiles().empty());
}

TEST_F(ShareManagerTest, ASecondShareNeverOverwritesAFileTheSheetIsStillReading)
{
    ShareSheet::SetHoldAnswers(true);
    Answer first, second;
    manager.ShareCurrentScreenshot({}, Record(first));
    Step();
    // The repaint comes after the first capture. Had the second share written over the first one's
    // file, both would show seed 77.
    Paint(77);
    manager.ShareCurrentScreenshot({}, Record(second));
    Step();
    ASSERT_EQ(ShareSheet::PendingCount(), 2u);
    const auto pending = manager.PendingFiles();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_NE(pending[0], pending[1]);

    EXPECT_EQ(ShareSheet::AnswerPending(), 2u);
    const auto requests = ShareSheet::Requests();
    // The sheet reads both files only now, after the second was written, and the first still holds
    // seed 1.
    EXPECT_TRUE(ShowsPattern(requests[0].fileBytes, 1));
    EXPECT_TRUE(ShowsPattern(requests[1].fileBytes, 77));
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);

    // Answered shares' files are gone; a new share's stays until answered.
    ShareSheet::SetHoldAnswers(true);
    // Both callbacks may be left empty; the share still runs and keeps its file.
    manager.ShareCurrentScreenshot({}, {});
    Step();
    EXPECT_FALSE(fs::exists(pending[0]));
    EXPECT_FALSE(fs::exists(pending[1]));
    ASSERT_EQ(manager.PendingFiles().size(), 1u);
    EXPECT_TRUE(fs::exists(manager.PendingFiles()[0]));
}

TEST_F(ShareManagerTest, ALinkInPlaceOfTheImageFolderIsRefusedAndNothingIsWrittenThrough)
{
    const fs::path elsewhere = dataRoot() / "elsewhere";
    fs::create_directories(elsewhere);
    // The link leads to a real folder, so writing through it would succeed and leave something
    // there. The empty folder at the end shows that the link was not followed.
    fs::create_directory_symlink(elsewhere, Cache() / SharedImageFile::FolderName);

    int screenDone = 0;
    Answer answer;
    manager.ShareCurrentScreenshot([&] { ++screenDone; }, Record(answer));
    Step();
    // The capture itself succeeds and screenDone runs; the refusal comes later, when the file is
    // to be stored. The caller still gets one answer, Unknown with an empty target.
    EXPECT_EQ(screenDone, 1);
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.result, ShareResult::Unknown);
    EXPECT_EQ(answer.target, "");
    EXPECT_TRUE(ShareSheet::Requests().empty());
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Engine::RgbTexture::LiveCount(), 0);
}

TEST_F(ShareManagerTest, AFailingScreenDoneStillGivesTheTextureBackAndOtherCapturesGoOn)
{
    Answer answer;
    // Both shares wait for the same frame, so one Step runs them both. The throwing one neither
    // reaches the sheet nor answers, which leaves one request and a count of 1 from the second.
    manager.ShareCurrentScreenshot([] { throw std::runtime_error("caller failed"); }, Record(answer));
    manager.ShareCurrentScreenshot({}, Record(answer));
    Step();
    EXPECT_EQ(Engine::RgbTexture::LiveCount(), 0);
    EXPECT_EQ(ShareSheet::Requests().size(), 1u);
    EXPECT_EQ(answer.count, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("caller failed"), std::string::npos);
}

TEST_F(ShareManagerTest, ATextShareReachesTheSheetWithItsAnswer)
{
    ShareSheet::SetAnswer(ShareResult::NotShared, "");
    Answer answer;
    // No Step is needed here: a text share has no frame to wait for and reaches the sheet within
    // the call.
    manager.ShareText("Come and play", Record(answer));
    const auto requests = ShareSheet::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].isFile);
    EXPECT_EQ(requests[0].text, "Come and play");
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(answer.result, ShareResult::NotShared);
}

// This is a plain TEST without the engine fixture, so there is no world to run the capture in. The
// answer comes within the call.
TEST(ShareManagerWithoutEngineTest, AScreenshotShareWithoutAWorldIsLoggedAndAnsweredUnknown)
{
    Testing::LogRecorder log;
    ShareManager manager;
    int answers = 0;
    // Starting from Shared shows that Unknown was really passed and is not just the initial value.
    ShareResult result = ShareResult::Shared;
    manager.ShareCurrentScreenshot({}, [&](ShareResult r, const std::string&) {
        ++answers;
        result = r;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(result, ShareResult::Unknown);
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace Quillborne::Framework::Share
