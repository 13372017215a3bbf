// One download on its own, from local files: the temporary file, the checks, the copy and
// the receiver's refusals.
#include "assets/download/Download.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/net/WebRequest.h"
#include "tests/assets/download/DownloadFixture.h"

#include <gmock/gmock.h>

using Quillborne::Framework::Assets::Download;
using Quillborne::Framework::Assets::DownloadHandler;
using Quillborne::Framework::Assets::VerifyBy;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Runs one Download at a time against a file URL, so no server or batch takes part. SetUp writes a
// 10000-byte source and keeps its CRC text, which both names the temporary file and serves as the
// expected checksum. The usual path is Start, stepping until isFinished, Finish, IsValid and then
// Copy; several tests enter it midway by writing the temporary file themselves. The tests then
// compare the disk and the CRC stored in PlayerPrefs under the target path, because a refused or
// failed step must leave both untouched.
class DownloadLocalThreads : public DownloadTestBase {
protected:
    void SetUp() override
    {
        DownloadTestBase::SetUp();
        content = Content(10000);
        hash = Crc(content);
        source = (dataRoot() / "server" / "a.bin").string();
        WriteFile(source, content);
    }

    // Held bytes must be on disk before this is called, because position() already counts them
    // before Start. The literal 10000 has to match the length of the content made in SetUp, or the
    // length check would fail in unrelated tests.
    std::unique_ptr<Download> Make(DownloadOptions options = {})
    {
        return std::make_unique<Download>(Engine::WebRequest::FileUrl(source), Target("a.bin"), hash, 10000, options);
    }

    // Stops at isFinished and leaves Finish() to the caller, which must call it before checking
    // the file.
    bool Fetch(Download& download)
    {
        download.Start();
        return StepUntil([&] { return download.isFinished(); });
    }

    std::string content, hash, source;
};

TEST_F(DownloadLocalThreads, TheTemporaryFileIsNamedAfterTheCrcTextInTheCacheFolder)
{
    auto download = Make();
    EXPECT_EQ(download->tempPath(), Engine::Application::temporaryCachePath() + "/" + hash);
    EXPECT_EQ(download->ToString(), Engine::WebRequest::FileUrl(source) + ", size:10000, hash:" + hash);
}

TEST_F(DownloadLocalThreads, AFetchedAndCheckedFileIsMovedToItsTargetAndTrusted)
{
    auto download = Make();
    ASSERT_TRUE(Fetch(*download));
    download->Finish();
    EXPECT_THAT(download->error(), IsEmpty());
    EXPECT_EQ(download->position(), 10000);
    ASSERT_TRUE(download->IsValid()) << download->error();
    ASSERT_TRUE(download->Copy()) << download->error();
    EXPECT_TRUE(ReadFile(Target("a.bin")) == content);
    // The move leaves no temporary file behind, and the CRC stored under the target path is what
    // marks the placed file as known.
    EXPECT_FALSE(Exists(Temp(hash)));
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Target("a.bin")), hash);
}

TEST_F(DownloadLocalThreads, TheRequestAsksForTheRestAfterWhatTheTemporaryFileHolds)
{
    // With 4000 of 10000 bytes held, the request has to bring only the last 6000.
    WriteFile(Temp(hash), content.substr(0, 4000));
    auto download = Make();
    EXPECT_EQ(download->position(), 4000);
    download->Start();
    ASSERT_NE(download->request(), nullptr);
    // No reply has been stepped in yet, so the code is still 0. The later 206 shows that the
    // source answered with a part and not with the whole file.
    EXPECT_EQ(download->request()->responseCode(), 0);
    ASSERT_TRUE(StepUntil([&] { return download->isFinished(); }));
    EXPECT_EQ(download->request()->responseCode(), 206);
    download->Finish();
    EXPECT_TRUE(download->IsValid()) << download->error();
    EXPECT_TRUE(ReadFile(Temp(hash)) == content);
}

TEST_F(DownloadLocalThreads, AFileAsLongAsExpectedIsNotRequestedAgain)
{
    WriteFile(Temp(hash), content);
    auto download = Make();
    download->Start();
    EXPECT_TRUE(download->isFinished());
    EXPECT_EQ(download->request(), nullptr);
    download->Finish();
    EXPECT_TRUE(download->IsValid());
}

TEST_F(DownloadLocalThreads, WhatTheFileHeldIsReadBackOneSliceAtATimeOnceTheFrameIsOver)
{
    // 1048576 + 1000 bytes make four full slices of 262144 and a last one of 1000. The source URL
    // still points at a.bin, which does no harm because a file already at full length is never
    // requested.
    const std::string big = Content((1 << 20) + 1000);
    const std::string bigHash = Crc(big);
    WriteFile(Temp(bigHash), big);
    Download download(Engine::WebRequest::FileUrl(source), Target("big.bin"), bigHash, static_cast<std::int64_t>(big.size()));
    download.Start();
    ASSERT_TRUE(download.isFinished());
    // This moment has passed by the time HashHeld is called, so its time is always used up. A call
    // still reads one slice, which guarantees progress even on a frame with no time left.
    const auto over = std::chrono::steady_clock::now();
    // Counting starts at 1 because the call that returns true ends the loop without being counted:
    // four false results and one true give 5.
    int calls = 1;
    while (!download.HashHeld(over)) ++calls;
    EXPECT_EQ(calls, 5);  // four slices of 256 KiB and the rest
    download.Finish();
    EXPECT_TRUE(download.IsValid()) << download.error();
}

TEST_F(DownloadLocalThreads, TheChecksNameWhatIsWrong)
{
    struct Case {
        std::string held;
        VerifyBy verifyBy;
        bool valid;
        std::string error;
    };
    std::string tampered = content;
    // Flipping bits in one byte keeps the length at 10000, so the length check passes and only the
    // CRC can notice. That is why the same bytes fail under VerifyBy::CRC and pass under
    // VerifyBy::Size.
    tampered[5000] ^= 0x5A;
    const std::vector<Case> cases{
        {content.substr(0, 9000), VerifyBy::CRC, false, "文件长度校验不通过，期望值:10000，实际值:9000"},
        {tampered, VerifyBy::CRC, false, "文件hash校验不通过，期望值:" + hash + "，实际值:" + Crc(tampered)},
        {tampered, VerifyBy::Size, true, ""},
        {content, VerifyBy::CRC, true, ""},
    };
    for (const Case& c : cases) {
        // Overwrites what the previous case left under the same name, and has to come before Make
        // so that the new download sees this length.
        WriteFile(Temp(hash), c.held);
        DownloadOptions options;
        options.verifyBy = c.verifyBy;
        auto download = Make(options);
        EXPECT_EQ(download->IsValid(), c.valid) << c.error;
        EXPECT_EQ(download->error(), c.error);
    }
}

// Copy is called although the check failed, to show that it refuses by itself: neither a target
// nor a stored CRC may appear.
TEST_F(DownloadLocalThreads, AMissingTemporaryFileIsNotValidAndCopiesNothing)
{
    auto download = Make();
    EXPECT_FALSE(download->IsValid());
    EXPECT_THAT(download->error(), HasSubstr("is missing"));
    EXPECT_FALSE(download->Copy());
    EXPECT_FALSE(Exists(Target("a.bin")));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Target("a.bin")));
}

TEST_F(DownloadLocalThreads, AFailedCopyKeepsTheTemporaryFileAndReportsWhy)
{
    WriteFile(Temp(hash), content);
    // A folder with something in it cannot be replaced by a file, so the copy fails whatever
    // rights the test runs with.
    std::filesystem::create_directories(Target("a.bin") + "/occupied");  // the target is a folder
    auto download = Make();
    EXPECT_FALSE(download->Copy());
    EXPECT_THAT(download->error(), HasSubstr("Cannot copy"));
    EXPECT_TRUE(ReadFile(Temp(hash)) == content);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Target("a.bin")));
}

TEST_F(DownloadLocalThreads, ACopyAcrossFileSystemsStillReplacesTheTargetWhole)
{
    // A rename cannot cross file systems. This memory-backed folder normally lies on another one
    // than the cache folder, so the data has to be copied to a ".download" file beside the target
    // first.
    const std::filesystem::path shm = "/dev/shm";
    std::error_code error;
    if (!std::filesystem::is_directory(shm, error)) GTEST_SKIP() << "no /dev/shm";
    const auto folder = shm / ("quill-download-" + dataRoot().filename().string());
    std::filesystem::create_directories(folder, error);
    if (error) GTEST_SKIP() << "cannot write to /dev/shm";
    const std::string target = (folder / "sub" / "a.bin").string();
    WriteFile(target, "old");
    WriteFile(Temp(hash), content);
    Download download(Engine::WebRequest::FileUrl(source), target, hash, 10000);
    // The results are gathered before the folder is removed and asserted afterwards, since a
    // failing ASSERT returns at once and would leave the folder behind in /dev/shm.
    const bool copied = download.Copy();
    const std::string placed = ReadFile(target);
    const bool tempLeft = Exists(Temp(hash));
    const bool partLeft = Exists(target + ".download");
    std::filesystem::remove_all(folder, error);
    ASSERT_TRUE(copied) << download.error();
    EXPECT_EQ(placed, content);
    EXPECT_FALSE(tempLeft);
    EXPECT_FALSE(partLeft);
}

TEST_F(DownloadLocalThreads, CancelKeepsOrDeletesTheTemporaryFile)
{
    for (const bool save : {true, false}) {
        WriteFile(Temp(hash), content.substr(0, 4000));
        auto download = Make();
        download->Start();
        download->Cancel(save);
        EXPECT_TRUE(download->canceled());
        EXPECT_EQ(download->request(), nullptr);
        EXPECT_EQ(Exists(Temp(hash)), save);
        // Gives late data from the cancelled request a chance to arrive; the kept file must still
        // hold exactly its 4000 bytes.
        StepNetFrames(3);
        if (save) {
            EXPECT_TRUE(ReadFile(Temp(hash)) == content.substr(0, 4000));
        }
    }
}

TEST_F(DownloadLocalThreads, WriteAndTheReceiverRefuseWhatIsNotThere)
{
    auto download = Make();
    download->Start();  // opens the temporary file
    // With 16 bytes, 10 + 7 = 17 runs one past the end and 17 lies outside even with nothing to
    // write. The last call is within range but empty, which is refused as well.
    const std::vector<std::uint8_t> bytes(16, 7);
    EXPECT_FALSE(download->Write(bytes, 10, 7));
    EXPECT_FALSE(download->Write(bytes, 17, 0));
    EXPECT_FALSE(download->Write(bytes, 0, 0));
    DownloadHandler handler(*download);
    EXPECT_FALSE(handler.ReceiveData(nullptr, 5));
    EXPECT_FALSE(handler.ReceiveData(bytes.data(), 0));
    download->Cancel(false);
}

TEST_F(DownloadLocalThreads, ACrcTextThatIsNoFileNameNeverTouchesTheDisk)
{
    // These texts would leave the cache folder, name a subfolder or a drive, or name no file. The
    // download ends at Start as fatal, without a request.
    for (const char* bad : {"../escape", "/abs", "a/b", "", "..", "c:x"}) {
        Download download(Engine::WebRequest::FileUrl(source), Target("a.bin"), bad, 10000);
        EXPECT_EQ(download.tempPath(), "") << bad;
        download.Start();
        EXPECT_TRUE(download.isFinished()) << bad;
        EXPECT_TRUE(download.fatal()) << bad;
        EXPECT_EQ(download.request(), nullptr) << bad;
    }
    // "../escape" joined to the cache folder would land in its parent, so that is where a stray
    // file would show.
    EXPECT_FALSE(Exists((std::filesystem::path(Engine::Application::temporaryCachePath()).parent_path() / "escape").string()));
}

}  // namespace
