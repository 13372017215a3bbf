// The receivers a web request streams its response body into: the base that sees each chunk
// as it arrives, one that keeps the body in memory and one that writes it to a file.
#pragma once

#include "platform/net/WebHeaders.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class WebRequest;

// Every call comes on the main thread, during the frame's web request pump.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Once per transfer, before the first chunk (or at the end when the body is empty): the
    // final response's status and headers. False stops the transfer.
    virtual bool ReceiveResponse(long /*responseCode*/, const WebHeaders& /*headers*/) { return true; }
    // The body length the response announced, right after ReceiveResponse; not called when
    // the response announced none.
    virtual void ReceiveContentLength(std::uint64_t /*length*/) {}
    // Each chunk of the body as it arrives (never empty). False stops the transfer, which
    // then fails.
    virtual bool ReceiveData(const std::uint8_t* data, std::size_t length) = 0;
    // Once when the transfer has ended, whatever the outcome (read it from the request);
    // never after the request was aborted or destroyed.
    virtual void CompleteContent(const WebRequest& /*request*/) {}
};

// Keeps the whole body in memory: for small replies only. With a limit, a body that announces
// or reaches more bytes stops the transfer (which then fails) before the excess is kept.
class DownloadHandlerBuffer final : public DownloadHandler {
public:
    DownloadHandlerBuffer() = default;
    // 0 for no limit.
    explicit DownloadHandlerBuffer(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

    void ReceiveContentLength(std::uint64_t length) override;
    bool ReceiveData(const std::uint8_t* data, std::size_t length) override;

    std::span<const std::uint8_t> data() const { return m_data; }
    std::string text() const { return std::string(m_data.begin(), m_data.end()); }
    std::size_t maxBytes() const { return m_maxBytes; }
    // The body was refused for its size.
    bool exceededLimit() const { return m_exceeded; }

private:
    std::vector<std::uint8_t> m_data;
    std::size_t m_maxBytes = 0;
    bool m_exceeded = false;
};

// Writes the body of a successful (2xx) response to a file. The body goes to a sibling file
// first and replaces the target only when the transfer succeeded, so a failed or cut-off
// transfer leaves the old file as it was.
class DownloadHandlerFile final : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::filesystem::path path);
    ~DownloadHandlerFile() override;
    DownloadHandlerFile(const DownloadHandlerFile&) = delete;
    DownloadHandlerFile& operator=(const DownloadHandlerFile&) = delete;

    bool ReceiveResponse(long responseCode, const WebHeaders& headers) override;
    bool ReceiveData(const std::uint8_t* data, std::size_t length) override;
    void CompleteContent(const WebRequest& request) override;

    const std::filesystem::path& path() const { return m_path; }
    // Why the file could not be written; empty when it could (or nothing was tried yet).
    const std::string& error() const { return m_error; }

private:
    void Discard();

    std::filesystem::path m_path;
    std::filesystem::path m_partPath;
    std::FILE* m_file = nullptr;
    std::string m_error;
};

}  // namespace Engine
