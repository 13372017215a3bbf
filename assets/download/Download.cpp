// One resumable, checked file download.
#include "assets/download/Download.h"

#include "assets/download/Utility.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/PlayerPrefs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Quillborne::Framework::Assets {

namespace {

using Framework::Utility::Text;
namespace fs = std::filesystem;

constexpr long kReceiveBuffer = 256 * 1024;
// What one transfer copies and hashes in one frame: a fraction of a millisecond.
constexpr std::size_t kFrameBytes = 512 * 1024;
// What one transfer may have waiting for the disk before it is held back: a few frames'
// worth, so that a slow moment of the disk costs no speed and a slow disk no memory.
constexpr std::int64_t kMostBehind = 4 * kFrameBytes;
// A slice of the read-back: a fraction of a millisecond from the page cache.
constexpr std::int64_t kRereadSlice = 256 * 1024;

// Which live download has claimed each temporary file: two files with one CRC text would
// otherwise write into one file at once. Main thread only, as downloads are.
std::map<std::string, const Download*, std::less<>>& Claims()
{
    static std::map<std::string, const Download*, std::less<>> claims;
    return claims;
}

// A CRC text names a file in the cache folder itself: nothing that climbs or descends.
bool NamesAFile(std::string_view hash)
{
    return Engine::PathCheck::IsSafeRelative(hash) && hash.find_first_of("/\\") == std::string_view::npos &&
           hash != ".";
}

std::int64_t LengthOf(const std::string& path)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

// "bytes A-B/T" -> A.
std::optional<std::int64_t> RangeStart(const std::optional<std::string>& header)
{
    if (!header) return std::nullopt;
    std::string_view text(*header);
    constexpr std::string_view unit = "bytes ";
    if (text.substr(0, unit.size()) != unit) return std::nullopt;
    text.remove_prefix(unit.size());
    std::int64_t start = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), start);
    if (error != std::errc() || end == text.data() + text.size() || *end != '-') return std::nullopt;
    return start;
}

}  // namespace

// ---- DownloadHandler ----

bool DownloadHandler::ReceiveResponse(long responseCode, const Engine::WebHeaders& headers)
{
    return m_download->OnResponse(responseCode, headers);
}

bool DownloadHandler::ReceiveData(const std::uint8_t* data, std::size_t length) { return m_download->OnData(data, length); }

void DownloadHandler::CompleteContent(const Engine::WebRequest&) { m_download->OnComplete(); }

// ---- Download ----

Download::Download(std::string url, std::string filename, std::string hash, std::int64_t len, DownloadOptions options,
                   std::shared_ptr<FileWriter> writer)
    : m_writer(std::move(writer)), m_filename(std::move(filename)), m_len(len), m_hash(std::move(hash)),
      m_url(std::move(url)), m_options(options)
{
    if (const std::string path = tempPath(); !path.empty()) {
        const std::int64_t held = LengthOf(path);
        m_position = std::max<std::int64_t>(held, 0);
        m_present = std::clamp<std::int64_t>(held, 0, std::max<std::int64_t>(m_len, 0));
    }
    ForgetHash(m_position);
}

Download::~Download()
{
    if (m_request) m_request->Abort();
    m_request.reset();
    // Once it is gone its file is still: a later batch reads the length it finds.
    AwaitWrites();
    CloseFile();
    Release();
}

std::string Download::tempPath() const
{
    if (!NamesAFile(m_hash)) return {};
    const std::string folder = Engine::Application::temporaryCachePath();
    if (folder.empty()) return {};
    return Text::Format("{0}/{1}", folder, m_hash);
}

bool Download::IsTempPathInUse() const
{
    const std::string path = tempPath();
    if (path.empty()) return false;
    const auto& claims = Claims();
    const auto at = claims.find(path);
    return at != claims.end() && at->second != this;
}

bool Download::Claim()
{
    const std::string path = tempPath();
    auto& claims = Claims();
    const auto at = claims.find(path);
    if (at != claims.end()) return at->second == this;
    claims.emplace(path, this);
    return true;
}

void Download::Release()
{
    auto& claims = Claims();
    std::erase_if(claims, [this](const auto& entry) { return entry.second == this; });
}

void Download::Fail(std::string error)
{
    m_error = std::move(error);
    m_isFinished = true;
}

void Download::Recount(std::int64_t bytes)
{
    const std::int64_t held = std::clamp<std::int64_t>(bytes, 0, std::max<std::int64_t>(m_len, 0));
    if (held < m_present) m_discarded += m_present - held;
    else m_received += held - m_present;  // found in the file: it no longer needs fetching
    m_present = held;
}

void Download::Start()
{
    if (m_request) m_request->Abort();
    m_request.reset();
    // A kept file goes on from its length once what the last attempt handed over is in it.
    AwaitWrites();
    CloseFile();
    m_error.clear();
    m_isFinished = false;
    m_canceled = false;
    m_accepting = false;
    m_dataFault = false;
    m_rejection.clear();

    if (m_len < 0) {
        m_fatal = true;
        return Fail(Text::Format("The expected length {0} of {1} is not a length.", m_len, m_url));
    }
    if (!NamesAFile(m_hash)) {
        m_fatal = true;
        return Fail(Text::Format("The CRC text \"{0}\" of {1} cannot name a temporary file.",
                                 Engine::PathCheck::Printable(m_hash), m_url));
    }
    const std::string path = tempPath();
    if (path.empty()) return Fail(Text::Format("There is no temporary cache folder for {0}.", m_url));
    if (!Claim()) return Fail(Text::Format("The temporary file {0} is in use by another download.", path));

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(Text::Format("The temporary file {0} cannot be opened: {1}", path, std::strerror(errno)));
    if (!m_writer) m_writer = std::make_shared<FileWriter>();
    m_stream = m_writer->Open(fd);
    m_position = std::max<std::int64_t>(LengthOf(path), 0);
    Recount(m_position);
    // Paused or retried with its file kept, the download goes on with the hash it has; a file
    // that changed length meanwhile is hashed anew.
    if (m_position != m_tailEnd) ForgetHash(m_position);
    if (m_position >= m_len) {
        // Nothing left to fetch: the checks decide about what the file holds.
        m_isFinished = true;
        return;
    }
    m_requestedFrom = m_position;
    m_request = std::make_unique<Engine::WebRequest>(m_url);
    m_request->SetRequestHeader("Range", "bytes=" + std::to_string(m_position) + "-");
    m_request->SetStallTimeout(m_options.stallTimeout);
    m_request->SetBufferSize(kReceiveBuffer);
    m_request->SetPumpBudget(kFrameBytes);
    m_request->SetPumpTime(std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<float>(m_options.receiveTime)));
    m_request->SetDownloadHandler(std::make_unique<DownloadHandler>(*this));
    m_request->SendWebRequest();
}

bool Download::OnResponse(long code, const Engine::WebHeaders& headers)
{
    if (m_canceled) return false;
    if (code == 206) {
        const auto start = RangeStart(headers.Find("Content-Range"));
        if (!start || *start != m_requestedFrom) {
            m_rejection = Text::Format("the server sent a part that does not start at byte {0}", m_requestedFrom);
            m_dataFault = true;
            return false;
        }
        m_accepting = true;
        return true;
    }
    if (code == 200) {
        // The whole file again: what the temporary file held goes.
        if (m_position > 0) {
            AwaitWrites();
            std::error_code error;
            fs::resize_file(tempPath(), 0, error);
            if (error) {
                m_rejection = Text::Format("the temporary file cannot be emptied: {0}", error.message());
                return false;
            }
            m_position = 0;
            Recount(0);
            ForgetHash(0);
        }
        m_accepting = true;
        return true;
    }
    // An error page is not the file. A range the server cannot satisfy means the file we
    // hold is not a start of the server's.
    if (code == 416) m_dataFault = true;
    if (code < 400) m_rejection = Text::Format("unexpected status {0}", code);
    return false;
}

bool Download::OnData(const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length == 0) return false;
    if (m_canceled) return true;
    if (!m_accepting) return false;
    if (m_tailEnd + static_cast<std::int64_t>(length) > m_len) {
        // A server that sends more than the file's length is not sending the file; it
        // would fill the disk.
        m_rejection = Text::Format("more data than the expected {0} bytes", m_len);
        m_dataFault = true;
        return false;
    }
    return Write(std::span<const std::uint8_t>(data, length), 0, length);
}

bool Download::Write(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t length)
{
    if (length == 0 || index > buffer.size() || length > buffer.size() - index || !m_stream) return false;
    if (!m_stream->error().empty()) {
        m_rejection = Text::Format("the temporary file cannot be written: {0}", m_stream->error());
        return false;
    }
    const auto bytes = buffer.subspan(index, length);
    m_writer->Append(m_stream, bytes);
    if (m_options.verifyBy == VerifyBy::CRC) m_tail.HashCore(bytes);
    m_tailEnd += static_cast<std::int64_t>(length);
    return true;
}

void Download::Absorb()
{
    if (!m_stream) return;
    if (const std::int64_t landed = m_stream->TakeWritten(); landed > 0) {
        m_position += landed;
        Recount(m_present + landed);
    }
    // A failed write ends the transfer as a refused chunk does: the file stops where the disk
    // stopped it, and the next attempt resumes from there. A stopped transfer is past caring.
    if (m_stream->error().empty() || !m_rejection.empty() || m_canceled) return;
    m_rejection = Text::Format("the temporary file cannot be written: {0}", m_stream->error());
    if (m_request) m_request->Abort();
    m_isFinished = true;
}

void Download::Meter()
{
    if (!m_stream || !m_request) return;
    m_writer->Flush(m_stream);
    const std::int64_t room = kMostBehind - m_stream->backlog();
    m_request->SetHeld(room <= 0);
    m_request->SetPumpBudget(static_cast<std::size_t>(std::clamp<std::int64_t>(room, 1, kFrameBytes)));
}

bool Download::WritesLanded()
{
    if (!m_stream) return true;
    m_writer->Flush(m_stream);
    return m_stream->backlog() == 0;
}

void Download::AwaitWrites()
{
    if (!m_stream) return;
    m_writer->Await(m_stream);
    Absorb();
}

void Download::ForgetHash(std::int64_t length)
{
    m_head.Initialize();
    m_tail.Initialize();
    m_headEnd = 0;
    m_tailFrom = length;
    m_tailEnd = length;
    m_unreadable = false;
}

bool Download::HashHeld(std::chrono::steady_clock::time_point deadline)
{
    // A file longer than expected fails on its length; its bytes need no hash.
    if (m_options.verifyBy != VerifyBy::CRC || m_headEnd >= m_tailFrom || m_tailEnd > m_len) return true;
    const std::string path = tempPath();
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_unreadable = true;
        m_headEnd = m_tailFrom;
        return true;
    }
    const auto slice = std::make_unique_for_overwrite<std::uint8_t[]>(kRereadSlice);
    do {
        const auto want = static_cast<std::size_t>(std::min(kRereadSlice, m_tailFrom - m_headEnd));
        const ssize_t got = ::pread(fd, slice.get(), want, m_headEnd);
        if (got <= 0) {
            // Shorter than it was, or failing: the check reports it.
            m_unreadable = true;
            m_headEnd = m_tailFrom;
            break;
        }
        m_head.HashCore(std::span<const std::uint8_t>(slice.get(), static_cast<std::size_t>(got)));
        m_headEnd += got;
    } while (m_headEnd < m_tailFrom && std::chrono::steady_clock::now() < deadline);
    ::close(fd);
    return m_headEnd >= m_tailFrom;
}

void Download::CloseFile()
{
    if (!m_stream) return;
    m_writer->Flush(m_stream);
    m_stream.reset();
}

void Download::Finish()
{
    // In a batch everything has landed by now; a failed write is the transfer's error.
    AwaitWrites();
    if (m_request) {
        const Engine::WebRequest& request = *m_request;
        if (!m_rejection.empty())
            m_error = Text::Format("Error downloading [{0}]: [{1}] [{2}]", m_url, request.responseCode(), m_rejection);
        else if (request.isHttpError())
            m_error = Text::Format("Error downloading [{0}]: [{1}] [{2}]", m_url, request.responseCode(), request.error());
        else if (request.isNetworkError())
            m_error = Text::Format("Error downloading [{0}]: [{1}]", m_url, request.error());
    }
    CloseFile();
    m_request.reset();
}

bool Download::IsValid()
{
    AwaitWrites();
    const std::string path = tempPath();
    std::error_code missing;
    if (path.empty() || !fs::is_regular_file(path, missing)) {
        // Nothing arrived: that is no success.
        m_error = Text::Format("The temporary file {0} of {1} is missing.", path, m_url);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_error = Text::Format("The temporary file {0} cannot be read.", path);
        return false;
    }
    const std::int64_t actual = LengthOf(path);
    if (actual != m_len) {
        m_error = Text::Format("文件长度校验不通过，期望值:{0}，实际值:{1}", m_len, actual);
        return false;
    }
    if (m_options.verifyBy == VerifyBy::Size) return true;
    // A file that is not as this download last left it (or that it never saw) is hashed whole.
    if (actual != m_tailEnd) ForgetHash(actual);
    HashHeld(std::chrono::steady_clock::time_point::max());
    if (m_unreadable) {
        m_error = Text::Format("The temporary file {0} cannot be read.", path);
        return false;
    }
    const std::string crc = Utility::CrcText(CRC32::Combine(m_head.Value(), m_tail.Value(), m_tailEnd - m_tailFrom));
    if (!Utility::VerifyCrc32Hash(m_hash, crc)) {
        m_error = Text::Format("文件hash校验不通过，期望值:{0}，实际值:{1}", m_hash, crc);
        return false;
    }
    return true;
}

bool Download::Copy()
{
    // Nothing may land in the file once it is the target.
    AwaitWrites();
    CloseFile();
    const std::string temp = tempPath();
    std::error_code error;
    if (temp.empty() || !fs::is_regular_file(temp, error)) {
        m_error = Text::Format("The temporary file {0} of {1} is missing.", temp, m_url);
        return false;
    }
    auto failed = [&](const std::string& cause) {
        m_error = Text::Format("Cannot copy {0} to {1}: {2}", temp, m_filename, cause);
        return false;
    };
    if (m_filename.empty()) return failed("no target");
    if (IsTempPathInUse()) return failed("the temporary file belongs to another download");
    const fs::path target(m_filename);
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) return failed(error.message());
    }
    // A rename replaces the target whole or not at all: a reader never sees half a file.
    fs::rename(temp, target, error);
    if (error == std::errc::cross_device_link) {
        const fs::path part = m_filename + ".download";
        error.clear();
        fs::copy_file(temp, part, fs::copy_options::overwrite_existing, error);
        if (!error) fs::rename(part, target, error);
        std::error_code ignored;
        if (error) fs::remove(part, ignored);
        else fs::remove(temp, ignored);
    }
    if (error) return failed(error.message());
    Engine::PlayerPrefs::SetString(m_filename, m_hash);
    Release();
    return true;
}

void Download::Cancel(bool save)
{
    // A file another download has claimed is its data, not ours to delete.
    if (!save && !IsTempPathInUse()) {
        // What is still on its way lands in the deleted file, where it harms nothing.
        CloseFile();
        std::error_code ignored;
        if (const std::string path = tempPath(); !path.empty()) fs::remove(path, ignored);
        m_position = 0;
        Recount(0);
        ForgetHash(0);
    } else if (m_stream) {
        // Kept: the rest of what arrived lands while nothing waits for it; the next start,
        // check or copy waits for it first.
        m_writer->Flush(m_stream);
    }
    m_canceled = true;
    if (m_request) m_request->Abort();
    m_request.reset();
}

void Download::Retry()
{
    Cancel(false);
    Start();
}

std::string Download::ToString() const { return Text::Format("{0}, size:{1}, hash:{2}", m_url, m_len, m_hash); }

}  // namespace Quillborne::Framework::Assets
