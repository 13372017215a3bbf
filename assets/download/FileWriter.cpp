// The writer thread of a download batch and the main thread's side of its two queues.
#include "assets/download/FileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Quillborne::Framework::Assets {

// Moves downloaded bytes to disk on a second thread. Append gathers a stream's bytes in its open
// buffer, and a full buffer, or Flush, becomes a job through Submit. Run takes the queued jobs,
// writes them without holding the mutex and queues each as a result, which Drain then books on its
// stream on the main thread. Only the two queues and the stop flag are shared under the mutex, so
// the streams' counters need no lock.
FileWriter::Stream::~Stream()
{
    if (m_fd >= 0) ::close(m_fd);
}

FileWriter::FileWriter(WriteFunction write) : m_write(write ? std::move(write) : WriteFunction(&::write)) {}

FileWriter::~FileWriter()
{
    {
        // The loop leaves only once its queue is empty, so jobs already submitted are still
        // written before the join returns.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_jobsReady.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<FileWriter::Stream> FileWriter::Open(int fd) { return std::make_shared<Stream>(fd); }

void FileWriter::Append(const std::shared_ptr<Stream>& stream, std::span<const std::uint8_t> bytes)
{
    Stream& s = *stream;
    while (!bytes.empty()) {
        if (!s.m_open) {
            if (m_free.empty()) {
                s.m_open = std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize);
            } else {
                s.m_open = std::move(m_free.back());
                m_free.pop_back();
            }
            s.m_openLength = 0;
        }
        // With 500 KiB gathered and 20 KiB arriving, the first pass takes 12 KiB and submits the
        // full buffer; the second puts 8 KiB into a new one.
        const std::size_t take = std::min(kBufferSize - s.m_openLength, bytes.size());
        std::memcpy(s.m_open.get() + s.m_openLength, bytes.data(), take);
        s.m_openLength += take;
        s.m_backlog += static_cast<std::int64_t>(take);
        bytes = bytes.subspan(take);
        if (s.m_openLength == kBufferSize) Submit(stream);
    }
}

void FileWriter::Flush(const std::shared_ptr<Stream>& stream)
{
    if (stream->m_open && stream->m_openLength > 0) Submit(stream);
}

void FileWriter::Submit(const std::shared_ptr<Stream>& stream)
{
    // The job's share of the stream keeps the descriptor open until the write is booked, and the
    // emptied m_open makes the next Append fetch another buffer.
    Job job{stream, std::move(stream->m_open), std::exchange(stream->m_openLength, 0)};
    ++stream->m_jobs;
    ++m_inFlight;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    // Started with the first bytes: a batch that finds every file in place needs no thread.
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    m_jobsReady.notify_one();
}

void FileWriter::Drain()
{
    {
        const std::lock_guard lock(m_mutex);
        std::swap(m_drained, m_results);
    }
    for (Job& job : m_drained) {
        Stream& s = *job.stream;
        // The backlog falls by the whole length even after a failed write, while m_fresh grows
        // only by what reached the file.
        s.m_backlog -= static_cast<std::int64_t>(job.length);
        s.m_fresh += static_cast<std::int64_t>(job.written);
        --s.m_jobs;
        --m_inFlight;
        if (job.error != 0 && s.m_error.empty()) s.m_error = std::strerror(job.error);
        m_free.push_back(std::move(job.buffer));
    }
    // A stream its download has let go of closes here, on the main thread.
    m_drained.clear();
}

void FileWriter::Await(const std::shared_ptr<Stream>& stream)
{
    // Bytes in the open buffer belong to no job yet, so the count below would miss them.
    Flush(stream);
    while (stream->m_jobs > 0) AwaitResult();
}

void FileWriter::AwaitIdle()
{
    while (m_inFlight > 0) AwaitResult();
}

void FileWriter::AwaitResult()
{
    {
        std::unique_lock lock(m_mutex);
        m_resultsReady.wait(lock, [this] { return !m_results.empty(); });
    }
    Drain();
}

void FileWriter::Run()
{
    std::vector<Job> working;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_jobsReady.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // Reached with an empty queue only when stopping.
        if (m_jobs.empty()) return;
        std::swap(working, m_jobs);
        lock.unlock();
        for (Job& job : working) {
            Write(job);
            lock.lock();
            m_results.push_back(std::move(job));
            lock.unlock();
            m_resultsReady.notify_all();
        }
        // These jobs were moved into the results, streams included, so no descriptor closes on
        // this thread.
        working.clear();
        lock.lock();
    }
}

void FileWriter::Write(Job& job) const
{
    Stream& s = *job.stream;
    // After a failed write the file has a gap or a torn end: later bytes would only hide it.
    if (s.m_failed) return;
    while (job.written < job.length) {
        const ssize_t put = m_write(s.m_fd, job.buffer.get() + job.written, job.length - job.written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // A write that puts down nothing sets no errno, so it is reported as EIO instead of
            // being repeated forever.
            job.error = put < 0 ? errno : EIO;
            s.m_failed = true;
            return;
        }
        job.written += static_cast<std::size_t>(put);
    }
}

}  // namespace Quillborne::Framework::Assets
