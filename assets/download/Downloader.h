// A batch of file downloads, a few at a time, stepped once a frame by the asset manager: it
// reports progress, size and speed once a second, retries a failed file after a growing
// delay, and ends either finished (every file checked and in place) or failed.
#pragma once

#include "assets/download/Download.h"
#include "assets/download/DownloadOptions.h"
#include "assets/download/FileWriter.h"
#include "kernel/base/EventList.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

// Main thread only. A failed file is tried again after retryDelay, twice as long each further
// time, keeping what its temporary file holds unless that data is bad; after maxTries the
// batch fails: the running files stop (their temporary files kept for a later batch),
// `error` holds the cause, onFailed is raised and the batch is done without onFinished.
// The batch's files are written by one FileWriter thread; its reports are taken at each step.
class Downloader {
public:
    static constexpr double BYTES_2_MB = 1.0 / 1048576;

    // `writer` (a new one when none) puts the batch's bytes on the disk.
    explicit Downloader(DownloadOptions options = {}, std::shared_ptr<FileWriter> writer = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Appends a download; `size` grows by `len` less what its temporary file already holds.
    // A download added to a running batch is queued at once.
    void AddDownload(std::string url, std::string filename, std::string hash, std::int64_t len);
    // Queues every download not yet in place and lets Update run them. Ignored while the
    // batch runs.
    void Start();
    // One step: starts queued downloads, settles finished ones, raises the callbacks.
    // Nothing happens before Start, while paused, or once done.
    void Update();
    // Stops the running downloads, keeping their temporary files.
    void Pause();
    // Starts them again, each from its temporary file.
    void UnPause();
    // Stops everything (keeping temporary files), forgets every download and zeroes the
    // counters. It never raises onFinished; the batch waits for new downloads and Start.
    void Clear();
    // Marks the batch done and raises onFinished, once.
    void Finish();

    // Bytes fetched since the batch was built; never negative and never above `size`.
    std::int64_t GetDownloadSize() const;

    // 1024-based texts for the user: "1.50KB", "512.00B", "3.00MB" ("KB/s" ... for speeds).
    static std::string GetDisplaySize(std::int64_t downloadSize);
    static std::string GetDisplaySpeed(float downloadSpeed);

    // (position, size, speed in bytes per second), at most once per sampleTime.
    EventList<std::int64_t, std::int64_t, float> onUpdate;
    EventList<> onFinished;
    EventList<const std::string&> onFailed;

    int maxDownloads() const { return m_options.maxDownloads; }
    float sampleTime() const { return m_options.sampleTime; }
    const DownloadOptions& options() const { return m_options; }

    const std::vector<std::unique_ptr<Download>>& downloads() const { return m_downloads; }
    const std::vector<Download*>& progressing() const { return m_progressing; }
    const std::vector<Download*>& prepared() const { return m_prepared; }
    int index() const { return m_index; }
    float startTime() const { return m_startTime; }
    float lastTime() const { return m_lastTime; }
    std::int64_t lastSize() const { return m_lastSize; }
    bool paused() const { return m_paused; }
    bool isDone() const { return m_isDone; }
    // Bytes still to fetch when the batch was built, plus any that had to be fetched again.
    std::int64_t size() const;
    std::int64_t position() const { return m_position; }
    float speed() const { return m_speed; }
    // Why the batch failed; empty unless it did.
    const std::string& error() const { return m_error; }

private:
    void StartQueued();
    // Settles one running download; false once the batch has failed.
    bool Settle(Download& download, float now, std::chrono::steady_clock::time_point rereadUntil);
    void Retry(Download& download, bool keepFile, float now);
    void FailBatch(std::string error);
    float RetryDelay(int tries) const;

    DownloadOptions m_options;
    std::shared_ptr<FileWriter> m_writer;
    std::vector<std::unique_ptr<Download>> m_downloads;
    std::vector<Download*> m_progressing;
    std::vector<Download*> m_prepared;
    int m_index = 0;
    float m_startTime = 0;
    float m_lastTime = 0;
    std::int64_t m_lastSize = 0;
    bool m_paused = false;
    bool m_isDone = false;
    bool m_running = false;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
    float m_speed = 0;
    std::string m_error;
    // Tells a step that a callback cleared, restarted or destroyed the batch.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};

}  // namespace Quillborne::Framework::Assets
