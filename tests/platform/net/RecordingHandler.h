// A download handler for tests: keeps what it was given and can run a hook on each chunk.
#pragma once

#include "platform/net/DownloadHandler.h"

#include <functional>
#include <string>
#include <vector>

// Lives outside the handler because the request takes ownership of that, while the test reads the
// log afterwards.
struct HandlerLog {
    std::vector<long> responses;
    std::vector<std::uint64_t> lengths;
    std::vector<std::size_t> chunks;
    std::string body;
    int completes = 0;
};

class RecordingHandler final : public Engine::DownloadHandler {
public:
    explicit RecordingHandler(HandlerLog& log) : m_log(log) {}

    bool ReceiveResponse(long code, const Engine::WebHeaders&) override
    {
        m_log.responses.push_back(code);
        return acceptResponse;
    }
    void ReceiveContentLength(std::uint64_t length) override { m_log.lengths.push_back(length); }
    bool ReceiveData(const std::uint8_t* data, std::size_t length) override
    {
        m_log.chunks.push_back(length);
        m_log.body.append(reinterpret_cast<const char*>(data), length);
        // Runs after the chunk is logged, so the hook sees a body that includes it. Its answer
        // becomes the handler's own, and false refuses the data.
        if (onChunk) return onChunk();
        return true;
    }
    void CompleteContent(const Engine::WebRequest&) override { ++m_log.completes; }

    bool acceptResponse = true;
    std::function<bool()> onChunk;

private:
    // Held by reference: the log must outlive the request that owns this handler.
    HandlerLog& m_log;
};
