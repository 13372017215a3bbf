// One file of a download batch: streamed into a temporary file named after its CRC text,
// resumed from what that file holds with a range request, checked by length and CRC, then
// moved over its target. Its DownloadHandler is the receiver the web request feeds.
#pragma once

#include "assets/download/CRC32.h"
#include "assets/download/DownloadOptions.h"
#include "assets/download/FileWriter.h"
#include "platform/net/DownloadHandler.h"
#include "platform/net/WebRequest.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace Quillborne::Framework::Assets {

class Download;

// Holds its Download; every call comes on the main thread during the web request pump.
class DownloadHandler final : public Engine::DownloadHandler {
public:
    explicit DownloadHandler(Download& download) : m_download(&download) {}

    bool ReceiveResponse(long responseCode, const Engine::WebHeaders& headers) override;
    // Writes the chunk at the download's position; a null buffer or no bytes are refused.
    bool ReceiveData(const std::uint8_t* data, std::size_t length) override;
    void CompleteContent(const Engine::WebRequest& request) override;

private:
    Download* m_download;
};

// Main thread only. The temporary file is written only from a good response: a 206 whose
// range starts where the file ends is appended, a 200 restarts the file from 0, anything
// else writes nothing; and never past `len`. The CRC is taken as the bytes arrive; what the
// file held before its transfer began is read back once, in slices (HashHeld), while the
// transfer runs, so the check at the end never reads the whole file.
// The bytes reach the disk on the thread of a FileWriter, the batch's (or one of its own
// when it has none): `position` counts what has landed there, and every step that reads
// the file or starts it anew first waits for what is still on its way.
class Download {
public:
    Download(std::string url, std::string filename, std::string hash, std::int64_t len, DownloadOptions options = {},
             std::shared_ptr<FileWriter> writer = {});
    ~Download();
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    const std::string& filename() const { return m_filename; }
    std::int32_t id() const { return m_id; }
    void SetId(std::int32_t id) { m_id = id; }
    const std::string& error() const { return m_error; }
    std::int64_t len() const { return m_len; }
    const std::string& hash() const { return m_hash; }
    const std::string& url() const { return m_url; }
    // Bytes now in the temporary file (as last read, or as the writer last reported landed).
    std::int64_t position() const { return m_position; }
    bool isFinished() const { return m_isFinished; }
    bool canceled() const { return m_canceled; }
    // "{0}/{1}" with the engine's temporary cache folder (made when missing) and `hash`;
    // empty when there is no such folder or `hash` cannot name a file in it.
    std::string tempPath() const;

    // Opens (or creates) the temporary file and asks for the rest of the file from its
    // length on; with the file already as long as `len`, finishes at once without a request.
    void Start();
    void Pause() { Cancel(true); }
    void UnPause() { Start(); }
    // Closes the file, deletes it unless `save`, and aborts the request.
    void Cancel(bool save);
    // Records the transfer's error, closes the file and disposes of the request.
    void Finish();
    // The temporary file exists and has the expected length (and CRC text, when checked by
    // CRC); otherwise `error` says why. Whatever HashHeld has not read yet is read here at once.
    bool IsValid();
    // Deletes the temporary file and starts again.
    void Retry();
    // Hands buffer[index .. index + length) to the writer, for the end of the file; false when
    // refused, or when an earlier write failed (a failure on the disk is seen a frame later).
    bool Write(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t length);
    // Moves the temporary file over the target (making its folder) and records `hash` as the
    // target's preference entry. A failure keeps the temporary file and sets `error`.
    bool Copy();
    std::string ToString() const;

    // ---- For the batch ----
    // The request is open.
    bool isRunning() const { return m_request != nullptr; }
    // Another live download has claimed the same temporary file.
    bool IsTempPathInUse() const;
    // The last attempt brought data that cannot be kept (a wrong range, more than `len`,
    // a range the server could not satisfy): its file must go before the next attempt.
    bool dataFault() const { return m_dataFault; }
    // It can never succeed (a CRC text that names no file, a negative length).
    bool fatal() const { return m_fatal; }
    // Bytes written since it was made, and bytes it had counted as held that were lost:
    // the batch reports progress and size from these, so neither ever goes back.
    std::int64_t received() const { return m_received; }
    std::int64_t discarded() const { return m_discarded; }
    // Bytes of its file the batch counts as held (at most `len`).
    std::int64_t present() const { return m_present; }
    const Engine::WebRequest* request() const { return m_request.get(); }
    // Reads back slices of what the temporary file held before this transfer until all of it
    // is hashed or `deadline` has passed (one slice at least); true once nothing is left.
    bool HashHeld(std::chrono::steady_clock::time_point deadline);
    // Takes what the writer reported since the last call: landed bytes count as received; a
    // failed write ends the transfer with that error.
    void Absorb();
    // Hands over what waits for the writer and sets the transfer's budget for the next pump
    // from how far the writer is behind, holding it back while the writer is too far behind.
    void Meter();
    // Every byte handed over has landed (or failed); hands over what still waits.
    bool WritesLanded();

private:
    friend class DownloadHandler;
    friend class Downloader;

    bool OnResponse(long code, const Engine::WebHeaders& headers);
    bool OnData(const std::uint8_t* data, std::size_t length);
    void OnComplete() { m_isFinished = true; }
    void Fail(std::string error);
    // What the file now holds; less than was counted is counted again as to be fetched.
    void Recount(std::int64_t bytes);
    bool Claim();
    void Release();
    // Waits for every byte handed over to land, and takes the writer's report.
    void AwaitWrites();
    // Hands over what waits and lets the file go; what is on its way still lands.
    void CloseFile();
    // The file now holds `length` bytes that none of the hash state has seen.
    void ForgetHash(std::int64_t length);

    std::unique_ptr<Engine::WebRequest> m_request;
    std::shared_ptr<FileWriter> m_writer;
    std::shared_ptr<FileWriter::Stream> m_stream;
    std::string m_filename;
    std::int32_t m_id = 0;
    std::string m_error;
    std::int64_t m_len;
    std::string m_hash;
    std::string m_url;
    std::int64_t m_position = 0;
    bool m_isFinished = false;
    bool m_canceled = false;

    DownloadOptions m_options;
    std::int64_t m_requestedFrom = 0;
    bool m_accepting = false;
    std::string m_rejection;
    bool m_dataFault = false;
    bool m_fatal = false;
    std::int64_t m_received = 0;
    std::int64_t m_discarded = 0;
    std::int64_t m_present = 0;

    // The CRC in two parts: m_head over [0, m_headEnd) read back from the file, m_tail over
    // [m_tailFrom, m_tailEnd) as handed to the writer. m_headEnd reaches m_tailFrom; m_tailEnd
    // is the file's length, once what was handed over has landed, while the state is current.
    CRC32 m_head;
    CRC32 m_tail;
    std::int64_t m_headEnd = 0;
    std::int64_t m_tailFrom = 0;
    std::int64_t m_tailEnd = 0;
    bool m_unreadable = false;

    // The batch's bookkeeping.
    int m_tries = 0;
    std::optional<float> m_retryAt;
    bool m_done = false;
};

}  // namespace Quillborne::Framework::Assets
