// The memory and file receivers.
#include "platform/net/DownloadHandler.h"

#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace Engine {

// Receives a response body either into memory under an optional size limit or into a file by way
// of a sibling part file. The memory receiver only notes an oversized announced length here and
// refuses at the next chunk, since this call cannot stop the transfer. The file receiver opens the
// part file on an accepted response, appends chunks to it, and at completion either renames it
// over the target or deletes it.
void DownloadHandlerBuffer::ReceiveContentLength(std::uint64_t length)
{
    if (m_maxBytes != 0 && length > m_maxBytes) m_exceeded = true;
}

// The limit is compared with the room left, not with a sum that could wrap: with a limit of 10 and
// 8 bytes held, a chunk of 3 exceeds the 2 left and is refused whole.
bool DownloadHandlerBuffer::ReceiveData(const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length == 0) return false;
    // An announced length over the limit is refused at the first chunk, before any is kept.
    if (m_exceeded || (m_maxBytes != 0 && length > m_maxBytes - std::min(m_maxBytes, m_data.size()))) {
        m_exceeded = true;
        return false;
    }
    m_data.insert(m_data.end(), data, data + length);
    return true;
}

// The part path is built from m_path, which is declared first and so already initialised; the
// parameter has been moved from by then.
DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path path)
    : m_path(std::move(path)), m_partPath(m_path.string() + ".part")
{
}

DownloadHandlerFile::~DownloadHandlerFile() { Discard(); }

// Does nothing without an open file, so it can be called repeatedly and leaves a finished download
// alone.
void DownloadHandlerFile::Discard()
{
    if (m_file == nullptr) return;
    std::fclose(m_file);
    m_file = nullptr;
    std::error_code ignored;
    std::filesystem::remove(m_partPath, ignored);
}

bool DownloadHandlerFile::ReceiveResponse(long responseCode, const WebHeaders&)
{
    // An error page is not the file.
    if (responseCode < 200 || responseCode > 299) return false;
    // Drops any part file still open from an earlier response, so its handle is not lost.
    Discard();
    std::error_code error;
    if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), error);
    m_file = std::fopen(m_partPath.c_str(), "wb");
    if (m_file == nullptr) {
        m_error = "Cannot write " + m_partPath.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool DownloadHandlerFile::ReceiveData(const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length == 0 || m_file == nullptr) return false;
    if (std::fwrite(data, 1, length, m_file) != length) {
        m_error = "Cannot write " + m_partPath.string() + ": " + std::strerror(errno);
        Discard();
        return false;
    }
    return true;
}

void DownloadHandlerFile::CompleteContent(const WebRequest& request)
{
    if (request.result() != WebRequestResult::Success || request.responseCode() < 200 || request.responseCode() > 299) {
        Discard();
        return;
    }
    if (m_file == nullptr) {
        // A success without a body (or without a response we accepted): an empty file.
        ReceiveResponse(request.responseCode(), request.responseHeaders());
        if (m_file == nullptr) return;
    }
    const bool flushed = std::fflush(m_file) == 0;
    // Saved at once, because fclose may change errno before the message is built.
    const int flushErrno = errno;
    std::fclose(m_file);
    m_file = nullptr;
    std::error_code error;
    if (!flushed) {
        m_error = "Cannot write " + m_partPath.string() + ": " + std::strerror(flushErrno);
    } else {
        // The file is closed before it takes the target's name.
        std::filesystem::rename(m_partPath, m_path, error);
        if (error) m_error = "Cannot replace " + m_path.string() + ": " + error.message();
    }
    if (!m_error.empty()) std::filesystem::remove(m_partPath, error);
}

}  // namespace Engine
