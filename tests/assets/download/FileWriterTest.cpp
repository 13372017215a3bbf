// The writer thread of a download batch: order, waiting, reuse, and failed writes reported
// back to the main thread.
#include "assets/download/FileWriter.h"
#include "tests/assets/download/DownloadFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Drives a FileWriter from the test's own thread: a descriptor is opened, wrapped in a stream, fed
// in pieces and awaited, and then the stream's counters, its error text and the file itself are
// compared. Results are read after Await or AwaitIdle, because the writing happens on another
// thread. OpenForAppend also leaves the file's name in path, which the tests use to read the file
// back.
class FileWriterThreads : public DownloadTestBase {
protected:
    int OpenForAppend(const std::string& name)
    {
        path = (dataRoot() / name).string();
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }

    // Hands `content` over in pieces of uneven sizes, some across a buffer's end.
    static void AppendInPieces(FileWriter& writer, const std::shared_ptr<FileWriter::Stream>& stream,
                               const std::string& content)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
        std::size_t at = 0;
        // The sizes run 1000, 3001, 9004, 27013, 81040, 243121, 129350 and so on; the + 1 keeps a
        // piece from ever being 0, which would loop forever.
        for (std::size_t piece = 1000; at < content.size(); piece = piece * 3 % 300007 + 1) {
            const std::size_t take = std::min(piece, content.size() - at);
            writer.Append(stream, std::span<const std::uint8_t>(bytes + at, take));
            at += take;
        }
    }

    std::string path;
};

TEST_F(FileWriterThreads, BytesLandInTheOrderTheyWereHandedOver)
{
    FileWriter writer;
    const std::string content = Content(3 << 20);
    auto stream = writer.Open(OpenForAppend("a.bin"));
    AppendInPieces(writer, stream, content);
    // The full size is expected even if some buffers are already on disk, so the backlog must not
    // fall before the Await.
    EXPECT_EQ(stream->backlog(), static_cast<std::int64_t>(content.size()));
    writer.Await(stream);
    EXPECT_EQ(stream->backlog(), 0);
    EXPECT_EQ(stream->TakeWritten(), static_cast<std::int64_t>(content.size()));
    // Taking the count also resets it, so the same bytes are not reported twice.
    EXPECT_EQ(stream->TakeWritten(), 0);
    EXPECT_TRUE(stream->error().empty());
    EXPECT_TRUE(ReadFile(path) == content);
}

TEST_F(FileWriterThreads, AFullDiskIsReportedAsTheStreamsError)
{
    FileWriter writer;
    // Writes to this device fail with ENOSPC, which gives a full disk without filling one.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    auto stream = writer.Open(fd);
    AppendInPieces(writer, stream, Content(1 << 20));
    writer.Await(stream);
    EXPECT_EQ(stream->error(), "No space left on device");
    EXPECT_EQ(stream->TakeWritten(), 0);
    // Bytes that could not be written leave the backlog too; otherwise it would never reach 0
    // after an error.
    EXPECT_EQ(stream->backlog(), 0);
}

TEST_F(FileWriterThreads, NothingHandedOverAfterAFailedWriteReachesTheFile)
{
    // Atomic because the writer's thread increments it, and declared before the writer so that it
    // outlives the lambda's use of it.
    std::atomic<int> calls{0};
    FileWriter writer([&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (++calls == 2) {
            errno = EIO;
            return -1;
        }
        return ::write(fd, data, size);
    });
    // Four buffers leave two more behind the failing second one.
    const std::string content = Content(4 * FileWriter::kBufferSize);
    auto stream = writer.Open(OpenForAppend("a.bin"));
    AppendInPieces(writer, stream, content);
    writer.Await(stream);
    EXPECT_EQ(stream->error(), "Input/output error");
    // The first buffer landed; the failed one and all after it did not.
    EXPECT_EQ(stream->TakeWritten(), static_cast<std::int64_t>(FileWriter::kBufferSize));
    EXPECT_TRUE(ReadFile(path) == content.substr(0, FileWriter::kBufferSize));
}

TEST_F(FileWriterThreads, AwaitIdleWaitsForEveryStream)
{
    FileWriter writer;
    // One content ends 10 bytes into its second buffer, the other exactly at a buffer's end.
    const std::string a = Content(FileWriter::kBufferSize + 10, 1), b = Content(2 * FileWriter::kBufferSize, 2);
    auto one = writer.Open(OpenForAppend("a.bin"));
    // The next OpenForAppend overwrites path.
    const std::string pathA = path;
    auto two = writer.Open(OpenForAppend("b.bin"));
    AppendInPieces(writer, one, a);
    AppendInPieces(writer, two, b);
    writer.Flush(one);
    writer.AwaitIdle();
    EXPECT_EQ(one->backlog(), 0);
    EXPECT_EQ(two->backlog(), 0);
    EXPECT_TRUE(ReadFile(pathA) == a);
    EXPECT_TRUE(ReadFile(path) == b);
}

}  // namespace
