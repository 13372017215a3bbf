// Download batches against the loopback server: resuming, the response rules, retries with
// growing delays and a bounded count, checks that keep good files, progress and clearing.
#include "assets/download/Downloader.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "tests/assets/download/DownloadFixture.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>

#include <unistd.h>

using Quillborne::Framework::Assets::FileWriter;
using Quillborne::Testing::LoopbackServer;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace {

// Runs whole batches through Downloader against a loopback server that can be told to misbehave. A
// test calls Make, puts any held bytes in the temporary folder, adds files, starts the batch and
// steps it until it is done. It then compares the Range headers the server saw, the files on disk,
// the log and the callback counts. Received bytes pass through a FileWriter thread before they are
// checked and copied, and the tests that need a slow or failing disk give that writer a Disk to
// write through. The order in TearDown matters because that thread uses the fixture's own Disk.
class DownloaderThreads : public DownloadTestBase {
protected:
    void SetUp() override
    {
        DownloadTestBase::SetUp();
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override
    {
        // Has to come first: a writer thread still waiting on a closed disk would never end, and
        // the resets below would hang after a test that failed early.
        disk.Open();
        downloader.reset();
        writer.reset();  // its thread is done with `disk` before it goes
        server.Stop();
        DownloadTestBase::TearDown();
    }

    // Serves `content` at "/<name>" and adds it to the batch.
    std::string Add(const std::string& name, const std::string& content, std::string hash = {})
    {
        server.AddFile("/" + name, content);
        if (hash.empty()) hash = Crc(content);
        downloader->AddDownload(server.Url("/" + name), Target(name), hash, static_cast<std::int64_t>(content.size()));
        return hash;
    }

    // The main evidence for resuming: "bytes=4000-" means a try went on after 4000 held bytes, and
    // "bytes=0-" that it started over. The number of entries is the number of requests made for
    // that file.
    std::vector<std::string> RangesFor(const std::string& name) const
    {
        std::vector<std::string> ranges;
        for (const auto& request : server.RequestsFor("/" + name)) ranges.push_back(request.range);
        return ranges;
    }

    bool Logged(const std::string& text) const { return log.Contains(text); }

    // A disk for the batch's writer that takes nothing while closed, and can fail one write:
    // the first that would take the file past `failPast` bytes.
    struct Disk {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = true;
        // SIZE_MAX means no failure is planned. A test sets it before the batch starts, while the
        // writer has nothing to do, because it does so without the mutex.
        std::size_t failPast = SIZE_MAX;
        std::size_t landed = 0;  // before the failure

        void Close()
        {
            const std::lock_guard lock(mutex);
            open = false;
        }
        void Open()
        {
            {
                const std::lock_guard lock(mutex);
                open = true;
            }
            // Notified after the lock is released, so the woken writer thread does not run
            // straight into a mutex that is still held.
            opened.notify_all();
        }
        // The returned writer keeps a pointer to this Disk, so the Disk must outlive it. The mutex
        // is held through the write itself, so Close() returns only between writes and nothing
        // lands after it.
        std::shared_ptr<FileWriter> Writer()
        {
            return std::make_shared<FileWriter>([this](int fd, const void* data, std::size_t size) -> ssize_t {
                std::unique_lock lock(mutex);
                opened.wait(lock, [this] { return open; });
                // A block that would cross the limit fails whole instead of being cut: with a
                // limit of 700000 and 600000 landed, a block of 150000 writes nothing.
                if (failPast != SIZE_MAX && landed + size > failPast) {
                    // Disarmed before returning, so exactly one write fails and the next try can
                    // succeed.
                    failPast = SIZE_MAX;
                    errno = EIO;
                    return -1;
                }
                // write() may take less than it was offered, so only what it reports is counted,
                // and the short count is passed on to the FileWriter.
                const ssize_t put = ::write(fd, data, size);
                if (put > 0) landed += static_cast<std::size_t>(put);
                return put;
            });
        }
    };

    LoopbackServer server;
    Disk disk;
};

// ---- Main paths ----

TEST_F(DownloaderThreads, ABatchFetchesChecksAndPlacesEveryFileThreeAtATime)
{
    Make();
    std::vector<std::string> contents, hashes;
    // The lengths and seeds differ, so the CRCs do too and no two files compete for one temporary
    // file. That leaves the limit of three as the only thing holding downloads back.
    for (int i = 0; i < 7; ++i) {
        contents.push_back(Content(150000 + i * 1000, i));
        hashes.push_back(Add("file" + std::to_string(i) + ".bundle", contents.back()));
    }
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(failures, IsEmpty());
    EXPECT_EQ(downloader->index(), 7);
    EXPECT_LE(mostRunning, 3);
    for (int i = 0; i < 7; ++i) {
        const std::string name = "file" + std::to_string(i) + ".bundle";
        EXPECT_TRUE(ReadFile(Target(name)) == contents[i]) << name;
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Target(name)), hashes[i]) << name;
        EXPECT_FALSE(Exists(Temp(hashes[i]))) << name;
        EXPECT_THAT(RangesFor(name), ElementsAre("bytes=0-")) << name;
    }
    EXPECT_EQ(downloader->GetDownloadSize(), downloader->size());
    EXPECT_TRUE(neverNegative);
    EXPECT_TRUE(neverBackwards);
    // Goes on stepping after the end to catch a finish callback raised a second time.
    StepNetFrames(10);
    downloader->Update();
    EXPECT_EQ(finished, 1);  // once only
}

TEST_F(DownloaderThreads, APartlyHeldFileResumesFromTheEndOfItsTemporaryFile)
{
    Make();
    const std::string content = Content(10000);
    WriteFile(Temp(Crc(content)), content.substr(0, 4000));
    Add("a.bundle", content);
    // 10000 - 4000: bytes held before the batch count neither towards its size nor towards what it
    // has downloaded.
    EXPECT_EQ(downloader->size(), 6000);
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_EQ(downloader->GetDownloadSize(), 6000);
}

TEST_F(DownloaderThreads, AHeldPartIsReadBackInSlicesWhileTheRestArrives)
{
    DownloadOptions options = Fast();
    options.rereadTime = 0;  // one slice a frame
    Make(options);
    const std::string content = Content(3 << 20);
    // 2 MiB held are eight slices of 256 KiB. The single Update below reads one and the direct
    // HashHeld call another, so the read-back cannot be complete at that point.
    WriteFile(Temp(Crc(content)), content.substr(0, 2 << 20));
    Add("a.bundle", content);
    downloader->Start();
    downloader->Update();
    const auto& download = *downloader->downloads()[0];
    // The request did not wait for the read-back, and one frame read only a part of it.
    EXPECT_TRUE(download.isRunning());
    EXPECT_FALSE(downloader->downloads()[0]->HashHeld(std::chrono::steady_clock::now()));
    ASSERT_TRUE(Run());
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=2097152-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
}

TEST_F(DownloaderThreads, ATamperedHeldPartFailsTheCheckAndTheFileIsFetchedWhole)
{
    Make();
    const std::string content = Content(10000);
    const std::string hash = Crc(content);
    std::string held = content.substr(0, 4000);
    // The damage lies in the part that is never fetched again, so only a CRC over held and new
    // bytes together can find it. The expected log text is built from that same mix.
    held[100] ^= 0x5A;
    WriteFile(Temp(hash), held);
    Add("a.bundle", content);
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Logged("文件hash校验不通过，期望值:" + hash + "，实际值:" + Crc(held + content.substr(4000))));
    // The failed check drops the temporary file. Resuming it would bring the damaged byte back on
    // each try, so the second request starts at 0.
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-", "bytes=0-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
}

TEST_F(DownloaderThreads, FilesAlreadyCompleteInTheTemporaryFolderNeedNoRequest)
{
    Make();
    const std::string a = Content(5000, 1), b = Content(7000, 2);
    WriteFile(Temp(Crc(a)), a);
    WriteFile(Temp(Crc(b)), b);
    Add("a.bundle", a);
    Add("b.bundle", b);
    EXPECT_EQ(downloader->size(), 0);
    downloader->Start();
    // No network frames are stepped: two updates are enough to check and place both files, as
    // nothing has to arrive.
    downloader->Update();
    downloader->Update();
    EXPECT_TRUE(downloader->isDone());
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_TRUE(ReadFile(Target("b.bundle")) == b);
}

TEST_F(DownloaderThreads, ATemporaryFileLongerThanTheFileIsDeletedAndFetchedAnew)
{
    Make();
    const std::string content = Content(10000);
    // 12000 bytes held for a file of 10000 leave no range to ask for. The length check rejects
    // them, and the batch size, which had nothing to count at first, ends at the full 10000.
    WriteFile(Temp(Crc(content)), content + std::string(2000, 'z'));
    Add("a.bundle", content);
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=0-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_TRUE(Logged("文件长度校验不通过，期望值:10000，实际值:12000"));
    EXPECT_EQ(downloader->size(), 10000);
    EXPECT_EQ(downloader->GetDownloadSize(), 10000);
}

TEST_F(DownloaderThreads, ProgressIsReportedAtMostOncePerSampleTimeAndOnlyGrows)
{
    DownloadOptions options = Fast();
    options.sampleTime = 0.25f;
    options.retryDelay = 0.5f;
    Make(options);
    const std::string content = Content(3 << 20);
    Add("big.bundle", content);
    // Cuts the first two replies after 1 MiB each, so the 3 MiB file takes three requests.
    // Progress is thereby sampled across failures and retry waits, where a position could fall
    // back.
    server.SetFault("/big.bundle", {LoopbackServer::Fault::CutShort, 1 << 20, 2});
    downloader->Start();
    ASSERT_TRUE(Run());
    ASSERT_THAT(updates, Not(IsEmpty()));
    for (std::size_t i = 0; i < updates.size(); ++i) {
        EXPECT_GE(updates[i].position, 0);
        EXPECT_LE(updates[i].position, updates[i].size);
        EXPECT_GE(updates[i].speed, 0.0f);
        if (i > 0) {
            // The small tolerance absorbs rounding when two float times are subtracted.
            EXPECT_GE(updates[i].time - updates[i - 1].time, downloader->sampleTime() - 1e-4f);
            EXPECT_GE(updates[i].position, updates[i - 1].position);
        }
    }
    EXPECT_TRUE(ReadFile(Target("big.bundle")) == content);
}

// ---- Only good responses are written ----

TEST_F(DownloaderThreads, AWholeFileReplyToARangeRequestRestartsTheFileFromZero)
{
    Make();
    const std::string content = Content(10000);
    WriteFile(Temp(Crc(content)), content.substr(0, 4000));
    Add("a.bundle", content);
    // The server answers the range request with the whole file. Appending that to the 4000 held
    // bytes would give 14000, so the file is emptied and the same reply is used from its first
    // byte, without a second request.
    server.SetFault("/a.bundle", LoopbackServer::Fault::IgnoreRange);
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-"));
    EXPECT_TRUE(neverNegative);
    EXPECT_TRUE(neverBackwards);
    // The 4000 bytes held were dropped and fetched again.
    EXPECT_EQ(downloader->size(), 10000);
    EXPECT_EQ(downloader->GetDownloadSize(), 10000);
}

TEST_F(DownloaderThreads, APartialReplyThatStartsElsewhereIsNotAppended)
{
    Make();
    const std::string content = Content(10000);
    WriteFile(Temp(Crc(content)), content.substr(0, 4000));
    Add("a.bundle", content);
    // Only the first reply carries the wrong range; the second try gets a proper one.
    server.SetFault("/a.bundle", {LoopbackServer::Fault::WrongRange, 0, 1});
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_TRUE(Logged("does not start at byte 4000"));
    // The file it held could not be trusted as a start: fetched from 0 the second time.
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-", "bytes=0-"));
}

TEST_F(DownloaderThreads, AnErrorStatusWritesNothingAndIsRetriedOnlyAfterADelay)
{
    DownloadOptions options = Fast();
    options.retryDelay = 1.0f;
    Make(options);
    const std::string content = Content(10000);
    const std::string hash = Crc(content);
    WriteFile(Temp(hash), content.substr(0, 4000));
    Add("a.bundle", content);
    server.SetFault("/a.bundle", {LoopbackServer::Fault::NotFound, 0, 1});
    downloader->Start();
    // Stops at the logged error, before the retry is due, so that the temporary file and the wait
    // can be examined.
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        return Logged("Download Error:");
    }));
    EXPECT_TRUE(Logged("Download Error:" + server.Url("/a.bundle") + ", Error downloading [" + server.Url("/a.bundle") +
                       "]: [404] [HTTP/1.1 404 Not Found]"));
    // The body of the 404 page must not end up in the file.
    EXPECT_TRUE(ReadFile(Temp(hash)) == content.substr(0, 4000));
    for (int frame = 0; frame < 6; ++frame) {  // 0.75 s: still waiting
        Step();
        downloader->Update();
    }
    EXPECT_THAT(RangesFor("a.bundle"), SizeIs(1));
    ASSERT_TRUE(Run());
    // An error status says nothing against the held bytes, so the retry resumes at 4000, unlike
    // after a reply that starts at the wrong place.
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-", "bytes=4000-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
}

// ---- Retries ----

TEST_F(DownloaderThreads, RetriesWaitLongerEachTimeAndEndInAFailedBatch)
{
    DownloadOptions options = Fast();
    options.retryDelay = 1.0f;
    options.maxTries = 3;
    Make(options);
    const std::string content = Content(10000);
    Add("a.bundle", content);
    server.SetFault("/a.bundle", LoopbackServer::Fault::ServerError);
    // Holds the time at which a step first sees a new request; the differences between entries are
    // the retry delays.
    std::vector<float> asked;
    downloader->Start();
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        if (server.RequestsFor("/a.bundle").size() > asked.size()) asked.push_back(Engine::Time::realtimeSinceStartup());
        return downloader->isDone();
    }));
    ASSERT_THAT(asked, SizeIs(3));
    // The waits are at least 1 s and then 2 s. The upper bounds leave room for the request itself
    // and the frame steps, yet would catch a delay that grows far too fast.
    EXPECT_GE(asked[1] - asked[0], 1.0f);
    EXPECT_LT(asked[1] - asked[0], 4.0f);
    EXPECT_GE(asked[2] - asked[1], 2.0f);
    EXPECT_LT(asked[2] - asked[1], 5.0f);
    const std::string url = server.Url("/a.bundle");
    // Two failed tries stay inside the batch; only the third, which uses up maxTries, reaches the
    // failure callback.
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_EQ(failures[0], "Download of " + url + " failed after 3 tries: Error downloading [" + url +
                               "]: [500] [HTTP/1.1 500 Internal Server Error]");
    EXPECT_EQ(downloader->error(), failures[0]);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(Exists(Target("a.bundle")));
    // A failed batch asks nothing more, however long it is stepped.
    StepNetFrames(80);
    downloader->Update();
    EXPECT_THAT(server.RequestsFor("/a.bundle"), SizeIs(3));
    EXPECT_THAT(failures, SizeIs(1));
}

TEST_F(DownloaderThreads, AFailedBatchStartedAgainFetchesOnlyWhatIsMissing)
{
    DownloadOptions options = Fast();
    options.maxTries = 1;
    options.maxDownloads = 1;  // a is in place before b fails
    Make(options);
    const std::string a = Content(8000, 1), b = Content(9000, 2);
    Add("a.bundle", a);
    Add("b.bundle", b);
    server.SetFault("/b.bundle", LoopbackServer::Fault::ServerError);
    downloader->Start();
    ASSERT_TRUE(Run());
    ASSERT_THAT(failures, SizeIs(1));
    server.ClearFaults();
    // Starting the same batch again keeps what is already placed: b gets a fresh set of tries,
    // while a is not requested a second time.
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == a);
    EXPECT_TRUE(ReadFile(Target("b.bundle")) == b);
    EXPECT_THAT(server.RequestsFor("/a.bundle"), SizeIs(1));
}

TEST_F(DownloaderThreads, ACutOffTransferResumesFromWhatArrived)
{
    Make();
    const std::string content = Content(100000);
    Add("a.bundle", content);
    // The first reply ends after 30000 of 100000 bytes. They were good as far as they went, so
    // they are kept and the next range starts right behind them.
    server.SetFault("/a.bundle", {LoopbackServer::Fault::CutShort, 30000, 1});
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=0-", "bytes=30000-"));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_EQ(downloader->GetDownloadSize(), 100000);
}

TEST_F(DownloaderThreads, AStalledTransferFailsAndIsTriedAgain)
{
    Make();
    const std::string content = Content(10000);
    Add("a.bundle", content);
    // The server takes the request but sends nothing on, so the transfer has to be ended from this
    // side for being too slow.
    server.SetFault("/a.bundle", {LoopbackServer::Fault::Stall, 0, 1});
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_THAT(RangesFor("a.bundle"), SizeIs(2));
    EXPECT_TRUE(Logged("too slow"));
}

// ---- Checks keep good files ----

TEST_F(DownloaderThreads, ACrcMismatchFailsTheFileAndNeverReplacesTheGoodTarget)
{
    DownloadOptions options = Fast();
    options.maxTries = 2;
    Make(options);
    // Three different contents: the good file in place, the one served and the one whose CRC is
    // expected. The served bytes have the right length, so only the CRC check can reject them.
    const std::string good = Content(10000, 1), served = Content(10000, 2);
    WriteFile(Target("a.bundle"), good);
    Engine::PlayerPrefs::SetString(Target("a.bundle"), Crc(good));
    const std::string expected = Crc(Content(10000, 3));
    Add("a.bundle", served, expected);
    downloader->Start();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Logged("文件hash校验不通过，期望值:" + expected + "，实际值:" + Crc(served)));
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == good);
    // The stored CRC must stay with the old file; otherwise the good target would no longer match
    // its record.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Target("a.bundle")), Crc(good));
    // Each try started from an empty file: a bad file is never resumed.
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=0-", "bytes=0-"));
    EXPECT_FALSE(Exists(Temp(expected)));
}

TEST_F(DownloaderThreads, AServerFileOfAnotherLengthFailsTheFile)
{
    // One batch each: in a shared one, the file that runs out of tries first ends the batch
    // before the other may have logged its fault.
    const std::string expected = Content(10000);
    const struct {
        const char* name;
        std::string served;
        const char* fault;
    } cases[] = {
        {"short.bundle", expected.substr(0, 9000), "文件长度校验不通过，期望值:10000，实际值:9000"},
        {"long.bundle", expected + "extra", "more data than the expected 10000 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadOptions options = Fast();
        options.maxTries = 2;
        Make(options);
        // The count belongs to the fixture and not to the batch, so it is cleared for each case.
        finished = 0;
        server.AddFile(std::string("/") + c.name, c.served);
        downloader->AddDownload(server.Url(std::string("/") + c.name), Target(c.name), Crc(expected), 10000);
        downloader->Start();
        ASSERT_TRUE(Run());
        EXPECT_TRUE(Logged(c.fault));
        EXPECT_FALSE(Exists(Target(c.name)));
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(DownloaderThreads, ATemporaryFileMissingAtTheEndIsAFailureNotASuccess)
{
    Make();
    const std::string content = Content(10000);
    const std::string hash = Add("a.bundle", content);
    downloader->Start();
    downloader->Update();  // starts the transfer
    // Steps the network without updating the batch, so the transfer is over but not yet checked
    // when the file is removed.
    ASSERT_TRUE(StepUntil([&] { return downloader->downloads()[0]->isFinished(); }));
    std::filesystem::remove(Temp(hash));
    // The first step hands what arrived to the writer; the check runs at the step after it
    // has landed.
    downloader->Update();
    writer->AwaitIdle();
    downloader->Update();
    EXPECT_EQ(finished, 0);
    // The index counts placed files, so it must not move for a file that vanished before its
    // check.
    EXPECT_EQ(downloader->index(), 0);
    EXPECT_TRUE(Logged("is missing"));
    EXPECT_FALSE(Exists(Target("a.bundle")));
    ASSERT_TRUE(Run());  // and it is fetched again
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_THAT(RangesFor("a.bundle"), SizeIs(2));
}

TEST_F(DownloaderThreads, AFailedCopyKeepsTheTemporaryFileAndFailsWithTheReason)
{
    DownloadOptions options = Fast();
    options.maxTries = 2;
    Make(options);
    const std::string content = Content(10000);
    const std::string hash = Add("a.bundle", content);
    std::filesystem::create_directories(Target("a.bundle") + "/in-the-way");
    downloader->Start();
    ASSERT_TRUE(Run());
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_THAT(failures[0], HasSubstr("Cannot copy"));
    EXPECT_TRUE(ReadFile(Temp(hash)) == content);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Target("a.bundle")));
    // The second try repeats only the copy, since the temporary file had already passed its check.
    EXPECT_THAT(RangesFor("a.bundle"), SizeIs(1));  // the good file was not fetched again
}

TEST_F(DownloaderThreads, ACrcTextThatIsNoFileNameFailsTheBatchAtOnce)
{
    Make();
    server.AddFile("/a.bundle", "abc");
    // The text would lead out of the cache folder. No retry could mend that, so one Update is
    // enough to fail the batch, before the server hears of it.
    downloader->AddDownload(server.Url("/a.bundle"), Target("a.bundle"), "../../escape", 3);
    downloader->Start();
    downloader->Update();
    EXPECT_TRUE(downloader->isDone());
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_THAT(failures[0], HasSubstr("cannot name a temporary file"));
    EXPECT_THAT(server.Requests(), IsEmpty());
}

// ---- The writer thread ----

TEST_F(DownloaderThreads, AFailedWriteFailsTheFileAndTheNextTryResumesFromWhatLanded)
{
    DownloadOptions options = Fast();
    options.maxTries = 2;
    Make(options, disk.Writer());
    // Well below the 2097152 bytes of the file, so the failure is sure to strike during the first
    // try.
    disk.failPast = 700000;
    const std::string content = Content(2 << 20);
    Add("a.bundle", content);
    downloader->Start();
    ASSERT_TRUE(Run());
    const std::string url = server.Url("/a.bundle");
    // The 206 shows that the reply itself was good; the bracketed text comes from the EIO the disk
    // reported.
    EXPECT_TRUE(Logged("Download Error:" + url + ", Error downloading [" + url + "]: [206] [the temporary file cannot be written: Input/output error]"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    // What had landed before the failure was kept; nothing was written twice.
    ASSERT_THAT(RangesFor("a.bundle"), SizeIs(2));
    // How much had landed depends on the block sizes, so the test asks only that the second range
    // does not start at 0.
    EXPECT_NE(RangesFor("a.bundle")[1], "bytes=0-");
    EXPECT_EQ(downloader->GetDownloadSize(), downloader->size());
    EXPECT_TRUE(neverBackwards);
}

TEST_F(DownloaderThreads, AFailedWriteNeverReplacesTheGoodTarget)
{
    DownloadOptions options = Fast();
    options.maxTries = 1;
    Make(options, disk.Writer());
    // With a single try allowed, the failed write ends the batch, and the incomplete file must not
    // reach the target.
    disk.failPast = 100000;
    const std::string good = Content(1 << 20, 1), served = Content(1 << 20, 2);
    WriteFile(Target("a.bundle"), good);
    Engine::PlayerPrefs::SetString(Target("a.bundle"), Crc(good));
    Add("a.bundle", served);
    downloader->Start();
    ASSERT_TRUE(Run());
    ASSERT_THAT(failures, SizeIs(1));
    EXPECT_THAT(failures[0], HasSubstr("the temporary file cannot be written: Input/output error"));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == good);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Target("a.bundle")), Crc(good));
}

TEST_F(DownloaderThreads, ABatchWaitsForAWriterThatIsBehindAndHoldsItsTransfersBack)
{
    Make(Fast(), disk.Writer());
    // The writer cannot become idle while the disk is closed, so the steps must not wait for it.
    awaitWriter = false;
    // The small file can arrive in full while the disk is closed. The big one, 6 MiB, exceeds what
    // may wait in memory, so its request has to be held.
    const std::string small = Content(200000, 1), big = Content(6 << 20, 2);
    Add("small.bundle", small);
    Add("big.bundle", big);
    disk.Close();
    downloader->Start();
    const Quillborne::Framework::Assets::Download& first = *downloader->downloads()[0];
    const Quillborne::Framework::Assets::Download& second = *downloader->downloads()[1];
    bool held = false;
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        held = held || (second.request() != nullptr && second.request()->held());
        return first.isFinished() && held;
    }));
    // Arrived but not on the disk: nothing is checked, counted or placed yet, and what waits
    // for the disk stays bounded.
    StepNetFrames(10);
    downloader->Update();
    EXPECT_FALSE(downloader->isDone());
    EXPECT_EQ(downloader->index(), 0);
    EXPECT_EQ(downloader->GetDownloadSize(), 0);
    EXPECT_FALSE(Exists(Target("small.bundle")));
    ASSERT_NE(second.request(), nullptr);
    // Less than 4 of its 6 MiB have been taken in: holding the request bounds the memory used
    // while the disk lags.
    EXPECT_LT(second.request()->downloadedBytes(), 4u << 20);
    disk.Open();
    ASSERT_TRUE(Run());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(ReadFile(Target("small.bundle")) == small);
    EXPECT_TRUE(ReadFile(Target("big.bundle")) == big);
    EXPECT_THAT(RangesFor("big.bundle"), ElementsAre("bytes=0-"));
    EXPECT_EQ(downloader->GetDownloadSize(), downloader->size());
    EXPECT_TRUE(neverBackwards);
}

TEST_F(DownloaderThreads, NothingOnItsWayToTheDiskIsLostAcrossAPause)
{
    Make(Fast(), disk.Writer());
    awaitWriter = false;
    const std::string content = Content(3 << 20);
    const std::string hash = Add("a.bundle", content);
    disk.Close();
    downloader->Start();
    const auto& download = *downloader->downloads()[0];
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        return download.request() != nullptr && download.request()->downloadedBytes() >= (1u << 20);
    }));
    // Read before Pause, which ends this request. With the disk closed, these bytes are still
    // waiting in memory.
    const std::uint64_t handed = download.request()->downloadedBytes();
    // Called while the disk is still closed, so Pause must return without waiting for the writes.
    // UnPause then has to take the bytes still on their way into account before it picks the next
    // range.
    downloader->Pause();
    disk.Open();
    downloader->UnPause();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    // The second request starts right after every byte the first one brought.
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=0-", "bytes=" + std::to_string(handed) + "-"));
    EXPECT_EQ(downloader->GetDownloadSize(), downloader->size());
}

// ---- Batch control ----

TEST_F(DownloaderThreads, TwoFilesWithOneCrcNeverShareATemporaryFile)
{
    Make();
    const std::string content = Content(2 << 20);
    Add("one.bundle", content);
    // Same content, same CRC and therefore the same temporary path. Two transfers writing there at
    // once would mix their bytes, so the second file has to wait although the batch has room for
    // it.
    Add("two.bundle", content);
    bool together = false;
    downloader->Start();
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        together = together || (downloader->downloads()[0]->isRunning() && downloader->downloads()[1]->isRunning());
        return downloader->isDone();
    }));
    EXPECT_FALSE(together);
    EXPECT_TRUE(ReadFile(Target("one.bundle")) == content);
    EXPECT_TRUE(ReadFile(Target("two.bundle")) == content);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(downloader->GetDownloadSize(), downloader->size());
}

TEST_F(DownloaderThreads, TheSizeOfHugeFilesSaturatesInsteadOfOverflowing)
{
    Make();
    // Two of these would overflow a signed 64-bit sum. The total stops at the maximum, and adding
    // 5 more leaves it there.
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() - 10;
    downloader->AddDownload(server.Url("/a.bundle"), Target("a.bundle"), "00000000", huge);
    downloader->AddDownload(server.Url("/b.bundle"), Target("b.bundle"), "00000001", huge);
    downloader->AddDownload(server.Url("/c.bundle"), Target("c.bundle"), "00000002", 5);
    EXPECT_EQ(downloader->size(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(downloader->GetDownloadSize(), 0);
}

TEST_F(DownloaderThreads, ClearNeverRaisesTheFinishCallback)
{
    Make();
    const std::string content = Content(10000);
    const std::string hash = Crc(content);
    WriteFile(Temp(hash), content.substr(0, 4000));
    Add("a.bundle", content);
    downloader->Start();
    // One Update gets the transfer going, so Clear meets a running download and not just a waiting
    // list.
    downloader->Update();
    downloader->Clear();
    EXPECT_EQ(downloader->size(), 0);
    EXPECT_EQ(downloader->GetDownloadSize(), 0);
    EXPECT_THAT(downloader->downloads(), IsEmpty());
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        downloader->Update();
    }
    EXPECT_EQ(finished, 0);
    // A cleared batch is empty but was never completed, so it does not count as done.
    EXPECT_FALSE(downloader->isDone());
    EXPECT_TRUE(Exists(Temp(hash)));  // kept for a later batch
    EXPECT_FALSE(Exists(Target("a.bundle")));
}

TEST_F(DownloaderThreads, NothingRunsBeforeStartAndAnEmptyBatchFinishesOnce)
{
    Make();
    Add("a.bundle", Content(1000));
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        downloader->Update();
    }
    EXPECT_THAT(server.Requests(), IsEmpty());
    EXPECT_THAT(updates, IsEmpty());
    // Replaces the batch that was never started with an empty one. That one has nothing to wait
    // for, yet still reports its end, and does so once over two updates.
    Make();
    downloader->Start();
    downloader->Update();
    downloader->Update();
    EXPECT_EQ(finished, 1);
}

TEST_F(DownloaderThreads, PauseKeepsTheTemporaryFileAndUnPauseResumesFromIt)
{
    Make();
    const std::string content = Content(10000);
    const std::string hash = Crc(content);
    WriteFile(Temp(hash), content.substr(0, 4000));
    Add("a.bundle", content);
    // Without a count the fault lasts until ClearFaults, so the transfer cannot finish before the
    // pause.
    server.SetFault("/a.bundle", LoopbackServer::Fault::Stall);
    downloader->Start();
    downloader->Update();
    // Waits until the server has seen the request; otherwise the pause could come before it and
    // only one range would be recorded.
    ASSERT_TRUE(StepUntil([&] { return server.RequestsFor("/a.bundle").size() == 1; }));
    downloader->Pause();
    EXPECT_TRUE(downloader->paused());
    EXPECT_FALSE(downloader->downloads()[0]->isRunning());
    server.ClearFaults();
    // Updates go on during the pause, to show that a paused batch neither starts requests nor
    // reports progress.
    for (int frame = 0; frame < 16; ++frame) {
        Step();
        downloader->Update();
    }
    EXPECT_FALSE(downloader->isDone());
    EXPECT_THAT(updates, IsEmpty());
    EXPECT_TRUE(ReadFile(Temp(hash)) == content.substr(0, 4000));
    downloader->UnPause();
    ASSERT_TRUE(Run());
    EXPECT_TRUE(ReadFile(Target("a.bundle")) == content);
    EXPECT_THAT(RangesFor("a.bundle"), ElementsAre("bytes=4000-", "bytes=4000-"));
}

TEST_F(DownloaderThreads, AFinishCallbackMayDestroyTheBatch)
{
    Make();
    Add("a.bundle", Content(1000));
    // Destroys the batch from inside its own Update, so Update must not touch its members once the
    // callback has run. The fixture's own handler was added earlier and still counts the finish.
    downloader->onFinished += [this] { downloader.reset(); };
    downloader->Start();
    ASSERT_TRUE(StepUntil([&] {
        downloader->Update();
        return downloader == nullptr;
    }));
    EXPECT_EQ(finished, 1);
}

}  // namespace
