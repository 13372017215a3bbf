// The disk side of a download batch: one thread that writes what the transfers receive into
// their temporary files, so that no frame waits on the page cache. Everything but that
// thread's loop runs on the main thread, and all results come back there through Drain.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace Quillborne::Framework::Assets {

class FileWriter {
public:
    // The call that puts bytes into a file, as ::write does (bytes written, or -1 with errno).
    using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
    // Bytes go to the disk in pieces of up to this size (and at the end of every frame).
    static constexpr std::size_t kBufferSize = 512 * 1024;

    // One file being written. Its descriptor closes once the stream and its last write are
    // gone. The counters are the main thread's view, as of the last Drain.
    class Stream {
    public:
        explicit Stream(int fd) : m_fd(fd) {}
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        // Bytes handed over that have not landed (or failed) yet.
        std::int64_t backlog() const { return m_backlog; }
        // Bytes landed since the last call.
        std::int64_t TakeWritten() { return std::exchange(m_fresh, 0); }
        // Why a write failed ("No space left on device"); empty while all went well. Nothing
        // handed over after a failed write reaches the file.
        const std::string& error() const { return m_error; }

    private:
        friend class FileWriter;

        const int m_fd;
        // Main thread.
        std::unique_ptr<std::uint8_t[]> m_open;
        std::size_t m_openLength = 0;
        std::int64_t m_backlog = 0;
        std::int64_t m_fresh = 0;
        int m_jobs = 0;
        std::string m_error;
        // Writer thread.
        bool m_failed = false;
    };

    explicit FileWriter(WriteFunction write = {});
    // Writes what it was handed, then stops its thread.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // A stream over `fd` (opened for appending), which it now owns.
    std::shared_ptr<Stream> Open(int fd);
    // Copies `bytes` for the writer; they reach the file in order after what came before.
    void Append(const std::shared_ptr<Stream>& stream, std::span<const std::uint8_t> bytes);
    // Hands over the bytes still gathered in the stream's open buffer.
    void Flush(const std::shared_ptr<Stream>& stream);
    // Takes the writer's results: counters and errors of the streams, buffers back for reuse.
    void Drain();
    // Flushes, then waits until every byte handed over for the stream has landed or failed.
    void Await(const std::shared_ptr<Stream>& stream);
    // Waits until every byte handed over for any stream has landed or failed (what still
    // gathers in open buffers is not handed over yet).
    void AwaitIdle();

private:
    struct Job {
        std::shared_ptr<Stream> stream;
        std::unique_ptr<std::uint8_t[]> buffer;
        std::size_t length = 0;
        std::size_t written = 0;
        int error = 0;
    };

    void Submit(const std::shared_ptr<Stream>& stream);
    // Waits for the writer's next result (there must be one to come).
    void AwaitResult();
    void Run();
    void Write(Job& job) const;

    WriteFunction m_write;
    // Main thread: buffers that came back, for the next bytes.
    std::vector<std::unique_ptr<std::uint8_t[]>> m_free;
    std::vector<Job> m_drained;
    int m_inFlight = 0;

    std::mutex m_mutex;
    std::condition_variable m_jobsReady;
    std::condition_variable m_resultsReady;
    std::vector<Job> m_jobs;
    std::vector<Job> m_results;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace Quillborne::Framework::Assets
