// Shared pieces of the download tests: content with known CRC texts, the temporary and
// target folders, and a batch stepped frame by frame as the asset manager steps it.
#pragma once

#include "assets/download/Downloader.h"
#include "assets/download/Utility.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetFixture.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class DownloadTestBase : public NetTest {
protected:
    using Downloader = Quillborne::Framework::Assets::Downloader;
    using DownloadOptions = Quillborne::Framework::Assets::DownloadOptions;
    using FileWriter = Quillborne::Framework::Assets::FileWriter;

    static std::string Content(std::size_t size, int seed = 1)
    {
        std::string out(size, '\0');
        for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 131 + i / 97 + static_cast<std::size_t>(seed) * 7919) & 0xFF);
        return out;
    }
    static std::string Crc(const std::string& content) { return Quillborne::Framework::Assets::Utility::GetCRC32Hash(content); }

    std::string Target(const std::string& name) const { return (dataRoot() / "update" / name).string(); }
    static std::string Temp(const std::string& hash) { return Engine::Application::temporaryCachePath() + "/" + hash; }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    // Quick retries for tests: a quarter second of engine time, doubling.
    static DownloadOptions Fast()
    {
        DownloadOptions options;
        options.retryDelay = 0.25f;
        options.stallTimeout = 1;
        return options;
    }

    Downloader& Make(DownloadOptions options = Fast(), std::shared_ptr<FileWriter> fileWriter = {})
    {
        writer = fileWriter ? std::move(fileWriter) : std::make_shared<FileWriter>();
        downloader = std::make_unique<Downloader>(options, writer);
        downloader->onFinished += [this] { ++finished; };
        downloader->onFailed += [this](const std::string& error) { failures.push_back(error); };
        downloader->onUpdate += [this](std::int64_t position, std::int64_t size, float speed) {
            updates.push_back({position, size, speed, Engine::Time::realtimeSinceStartup()});
        };
        return *downloader;
    }

    // One frame as the asset manager runs it: the engine frame (with the web request pump),
    // then the batch's step. The frame lasts until what the last step handed to the writer is
    // on the disk, as it is at a real frame rate, however little engine time a frame takes.
    bool Run(std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        return StepUntil([&] {
            if (awaitWriter) writer->AwaitIdle();
            downloader->Update();
            Observe();
            return downloader->isDone();
        }, limit);
    }

    void Observe()
    {
        const std::int64_t position = downloader->GetDownloadSize();
        neverNegative = neverNegative && position >= 0 && position <= downloader->size();
        neverBackwards = neverBackwards && position >= lastPosition;
        lastPosition = position;
        int running = 0;
        for (const auto& download : downloader->downloads()) running += download->isRunning() ? 1 : 0;
        mostRunning = std::max(mostRunning, running);
    }

    struct Update {
        std::int64_t position;
        std::int64_t size;
        float speed;
        float time;
    };

    Quillborne::Testing::LogRecorder log;
    std::shared_ptr<FileWriter> writer;
    // Run lets the writer catch up at every frame (tests of a writer that is behind say no).
    bool awaitWriter = true;
    std::unique_ptr<Downloader> downloader;
    int finished = 0;
    std::vector<std::string> failures;
    std::vector<Update> updates;
    bool neverNegative = true;
    bool neverBackwards = true;
    std::int64_t lastPosition = 0;
    int mostRunning = 0;
};
