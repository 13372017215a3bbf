// The download batch: queue, settle, retry, report.
#include "assets/download/Downloader.h"

#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillborne::Framework::Assets {

namespace {

using Framework::Utility::Text;

// Batch sizes saturate instead of overflowing: each length is bounded, but a batch may hold
// any number of files, and a size pinned at the top is a display figure, not a wrong one.
std::int64_t AddSizes(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::string Display(double value, const char* unit)
{
    const double kb = 1024.0;
    const double mb = 1048576.0;
    if (value >= mb) return Text::Format("{0:f2}MB", value * Downloader::BYTES_2_MB) + unit;
    if (value >= kb) return Text::Format("{0:f2}KB", value / kb) + unit;
    return Text::Format("{0:f2}B", value) + unit;
}

}  // namespace

Downloader::Downloader(DownloadOptions options, std::shared_ptr<FileWriter> writer)
    : m_options(options), m_writer(writer ? std::move(writer) : std::make_shared<FileWriter>())
{
    m_options.maxDownloads = std::max(1, m_options.maxDownloads);
    m_options.maxTries = std::max(1, m_options.maxTries);
    if (!std::isfinite(m_options.sampleTime) || m_options.sampleTime < 0) m_options.sampleTime = DownloadOptions{}.sampleTime;
    if (!std::isfinite(m_options.rereadTime) || m_options.rereadTime < 0 || m_options.rereadTime > 1)
        m_options.rereadTime = DownloadOptions{}.rereadTime;
    if (!std::isfinite(m_options.receiveTime) || m_options.receiveTime < 0 || m_options.receiveTime > 1)
        m_options.receiveTime = DownloadOptions{}.receiveTime;
    if (!std::isfinite(m_options.retryDelay) || m_options.retryDelay < 0) m_options.retryDelay = DownloadOptions{}.retryDelay;
    if (!std::isfinite(m_options.maxRetryDelay) || m_options.maxRetryDelay < m_options.retryDelay)
        m_options.maxRetryDelay = std::max(m_options.retryDelay, DownloadOptions{}.maxRetryDelay);
}

Downloader::~Downloader() = default;

void Downloader::AddDownload(std::string url, std::string filename, std::string hash, std::int64_t len)
{
    auto download =
        std::make_unique<Download>(std::move(url), std::move(filename), std::move(hash), len, m_options, m_writer);
    // What the temporary file already holds need not be fetched (a longer file counts as
    // whole; it is fetched again, and counted again, when the check refuses it).
    m_size = AddSizes(m_size, std::max<std::int64_t>(0, len) - download->present());
    Download* added = download.get();
    m_downloads.push_back(std::move(download));
    if (m_running) m_prepared.push_back(added);
}

void Downloader::Start()
{
    if (m_running) return;
    ++*m_generation;
    m_running = true;
    m_isDone = false;
    m_error.clear();
    m_lastSize = GetDownloadSize();
    m_position = m_lastSize;
    m_startTime = Engine::Time::realtimeSinceStartup();
    m_lastTime = 0;
    m_index = 0;
    m_prepared.clear();
    m_progressing.clear();
    for (const auto& download : m_downloads) {
        download->m_tries = 0;
        download->m_retryAt.reset();
        if (download->m_done) ++m_index;
        else m_prepared.push_back(download.get());
    }
}

void Downloader::StartQueued()
{
    for (auto at = m_prepared.begin();
         at != m_prepared.end() && static_cast<int>(m_progressing.size()) < m_options.maxDownloads;) {
        Download* download = *at;
        // Two files with one CRC text would share a temporary file: the later one waits.
        if (download->IsTempPathInUse()) {
            ++at;
            continue;
        }
        at = m_prepared.erase(at);
        m_progressing.push_back(download);
        download->Start();
    }
}

void Downloader::Update()
{
    if (!m_running || m_paused || m_isDone) return;
    const auto generation = m_generation;
    const int current = *generation;
    const float now = Engine::Time::realtimeSinceStartup();
    const auto rereadUntil = std::chrono::steady_clock::now() +
                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<float>(m_options.rereadTime));

    m_writer->Drain();
    StartQueued();
    const std::vector<Download*> running = m_progressing;
    for (Download* download : running) {
        if (!Settle(*download, now, rereadUntil)) {
            const std::string error = m_error;
            Engine::InvokeGuarded("Downloader.onFailed", [&] { onFailed.Invoke(error); });
            return;
        }
    }
    // Slots freed by finished files go to the next ones in the same frame.
    StartQueued();

    if (!m_isDone && m_index == static_cast<int>(m_downloads.size())) {
        Finish();
        // onFinished may clear, restart or destroy the batch.
        if (generation.use_count() == 1 || *generation != current) return;
    }

    m_position = GetDownloadSize();
    const float elapsed = now - m_startTime;
    if (elapsed - m_lastTime >= m_options.sampleTime && elapsed > m_lastTime) {
        m_speed = static_cast<float>(static_cast<double>(m_position - m_lastSize) / (elapsed - m_lastTime));
        m_lastTime = elapsed;
        m_lastSize = m_position;
        const std::int64_t position = m_position;
        const std::int64_t total = size();
        const float speed = m_speed;
        Engine::InvokeGuarded("Downloader.onUpdate", [&] { onUpdate.Invoke(position, total, speed); });
    }
}

bool Downloader::Settle(Download& download, float now, std::chrono::steady_clock::time_point rereadUntil)
{
    // What the writer put on the disk since the last step; a failed write ends the transfer.
    download.Absorb();
    if (download.m_retryAt) {
        if (now < *download.m_retryAt) return true;
        download.m_retryAt.reset();
        download.Start();
        return true;
    }
    // What the file held before this transfer is read back while the rest arrives, a few
    // slices a frame, so that the check never reads a whole file within one frame.
    const bool hashed = download.HashHeld(rereadUntil);
    if (!download.isFinished()) {
        // A writer that is behind holds the transfer back: what waits for the disk stays bounded.
        download.Meter();
        return true;
    }

    if (!download.error().empty()) {
        // The attempt never began (its file could not be opened, or is taken).
        Retry(download, true, now);
        return !m_isDone;
    }
    // The checks read the file: they wait, frame by frame, until all that arrived is in it.
    if (!hashed || !download.WritesLanded()) return true;
    download.Finish();
    const std::string transferError = download.error();
    const bool dataFault = download.dataFault();
    if (download.IsValid()) {
        // A complete, checked file counts whatever the transfer reported on its way out.
        download.m_error.clear();
        if (download.Copy()) {
            download.m_done = true;
            std::erase(m_progressing, &download);
            ++m_index;
            return true;
        }
        // The file is good; only putting it in place failed. It is kept for the next try.
        Retry(download, true, now);
        return !m_isDone;
    }
    if (transferError.empty()) {
        // The transfer went well and brought a wrong file: it must not be resumed.
        Retry(download, false, now);
    } else {
        // The transfer's failure is the cause to report, not what it did to the file. A
        // cut-off or refused transfer resumes from what arrived, unless that data is bad.
        download.m_error = transferError;
        Retry(download, !dataFault, now);
    }
    return !m_isDone;
}

void Downloader::Retry(Download& download, bool keepFile, float now)
{
    Log::Error(Text::Format("Download Error:{0}, {1}", download.url(), download.error()));
    ++download.m_tries;
    download.Cancel(keepFile);
    if (download.fatal() || download.m_tries >= m_options.maxTries) {
        FailBatch(Text::Format("Download of {0} failed after {1} tries: {2}", download.url(), download.m_tries,
                               download.error()));
        return;
    }
    download.m_retryAt = now + RetryDelay(download.m_tries);
}

float Downloader::RetryDelay(int tries) const
{
    const double delay = m_options.retryDelay * std::pow(2.0, std::max(0, tries - 1));
    return static_cast<float>(std::min<double>(delay, m_options.maxRetryDelay));
}

void Downloader::FailBatch(std::string error)
{
    for (Download* download : m_progressing)
        if (download->isRunning() || download->isFinished()) download->Cancel(true);
    m_error = std::move(error);
    Log::Error(m_error);
    m_running = false;
    m_isDone = true;
    // The files already in place keep their trust entries across a restart; the disk's
    // flush runs off the frame.
    Engine::PlayerPrefs::SaveInBackground();
}

void Downloader::Pause()
{
    if (m_paused) return;
    for (Download* download : m_progressing)
        if (!download->m_retryAt) download->Pause();
    m_paused = true;
}

void Downloader::UnPause()
{
    if (!m_paused) return;
    m_paused = false;
    for (Download* download : m_progressing)
        if (!download->m_retryAt) download->UnPause();
}

void Downloader::Clear()
{
    ++*m_generation;
    for (Download* download : m_progressing) download->Cancel(true);
    m_progressing.clear();
    m_prepared.clear();
    m_downloads.clear();
    m_size = 0;
    m_position = 0;
    m_lastSize = 0;
    m_index = 0;
    m_startTime = 0;
    m_lastTime = 0;
    m_speed = 0;
    m_running = false;
    m_isDone = false;
    m_error.clear();
}

void Downloader::Finish()
{
    if (m_isDone) return;
    // Called early by hand, the batch still stops its transfers (their files are kept).
    for (Download* download : m_progressing) download->Cancel(true);
    m_isDone = true;
    m_running = false;
    // The trust entries reach the disk off the frame: a flush can take longer than many frames.
    Engine::PlayerPrefs::SaveInBackground();
    Engine::InvokeGuarded("Downloader.onFinished", [this] { onFinished.Invoke(); });
}

std::int64_t Downloader::GetDownloadSize() const
{
    std::int64_t received = 0;
    for (const auto& download : m_downloads) received = AddSizes(received, download->received());
    return std::clamp<std::int64_t>(received, 0, std::max<std::int64_t>(size(), 0));
}

std::int64_t Downloader::size() const
{
    std::int64_t discarded = 0;
    for (const auto& download : m_downloads) discarded = AddSizes(discarded, download->discarded());
    return AddSizes(m_size, discarded);
}

std::string Downloader::GetDisplaySize(std::int64_t downloadSize) { return Display(static_cast<double>(downloadSize), ""); }

std::string Downloader::GetDisplaySpeed(float downloadSpeed) { return Display(downloadSpeed, "/s"); }

}  // namespace Quillborne::Framework::Assets
