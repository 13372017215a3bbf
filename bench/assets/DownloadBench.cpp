// Download throughput and CRC speed, each against its baselines in the same run, the sides
// taking turns so that a busy machine slows them alike.
// - Three 64 MiB files at once from a loopback server through the download batch (streamed to
//   disk, length and CRC checked, moved in place), frames stepped back to back as a host with
//   nothing else to do runs them, against three plain socket streams that the benchmark itself
//   reads into files (the limit of this machine; target downloader_vs_sockets >= 0.70), and
//   beside the curl command-line tool fetching the same three files in parallel into files
//   (three libcurl transfers when the tool is missing). The worst frame of the batch (engine
//   step with the web request pump, plus the batch's step) is printed; target under 2 ms;
//   beside it the most CPU time the main thread spent in one frame. The batch writes its
//   files on its writer thread; the socket streams write on their one thread.
// - CRC-32 of 256 MiB through the asset system's routine against libdeflate's
//   libdeflate_crc32 called directly (target crc_vs_libdeflate >= 0.80), beside memchr over
//   the same buffer, the memory read bandwidth that bounds both.
#include "assets/download/CRC32.h"
#include "assets/download/Downloader.h"
#include "assets/download/Utility.h"
#include "platform/engine/World.h"
#include "platform/net/WebRequest.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libdeflate.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Quillborne::Framework::Assets::CRC32;
using Quillborne::Framework::Assets::Downloader;
using Quillborne::Framework::Assets::Utility;

constexpr std::size_t kFileSize = 64u << 20;
constexpr int kFiles = 3;
constexpr std::size_t kCrcSize = 256u << 20;

// "<prefix><i><suffix>", built by appending (g++ 12 warns falsely on literal + string here).
std::string Numbered(const char* prefix, int i, const char* suffix = "")
{
    std::string out(prefix);
    out.append(std::to_string(i)).append(suffix);
    return out;
}

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string out(size, '\0');
    std::mt19937 random(seed);
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint32_t word = random();
        std::memcpy(out.data() + i, &word, 4);
    }
    return out;
}

// A small HTTP/1.1 file server on 127.0.0.1: GET with an optional "Range: bytes=N-", one
// request per connection, a thread per connection. Just enough for the bench, and fast.
class BenchServer {
public:
    explicit BenchServer(std::map<std::string, std::string> files) : m_files(std::move(files))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 64) != 0)
            throw std::runtime_error("bench server cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { Accept(); });
    }

    ~BenchServer()
    {
        m_stop = true;
        m_acceptor.join();
        ::close(m_listen);
        std::lock_guard lock(m_mutex);
        for (auto& worker : m_workers) worker.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int port() const { return m_port; }

private:
    void Accept()
    {
        while (!m_stop) {
            pollfd entry{m_listen, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(m_mutex);
            m_workers.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                ::close(client);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const auto pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        std::size_t from = 0;
        if (const auto range = request.find("Range: bytes="); range != std::string::npos)
            from = std::strtoull(request.c_str() + range + 13, nullptr, 10);
        const auto file = m_files.find(path);
        std::string head;
        if (file == m_files.end() || from > file->second.size()) {
            head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            SendAll(client, head.data(), head.size());
        } else {
            const std::string& body = file->second;
            const std::size_t size = body.size();
            head = from > 0 || request.find("Range:") != std::string::npos
                       ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                             std::to_string(size - 1) + "/" + std::to_string(size) + "\r\n"
                       : "HTTP/1.1 200 OK\r\n";
            head += "Content-Length: " + std::to_string(size - from) + "\r\nConnection: close\r\n\r\n";
            if (SendAll(client, head.data(), head.size())) SendAll(client, body.data() + from, size - from);
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }

    static bool SendAll(int client, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t sent = ::send(client, data, std::min<std::size_t>(size, 1u << 20), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    std::map<std::string, std::string> m_files;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};

struct DownloadFixture {
    std::vector<std::string> contents;
    std::vector<std::string> hashes;
    std::unique_ptr<BenchServer> server;
    fs::path root;

    DownloadFixture()
    {
        std::map<std::string, std::string> files;
        for (int i = 0; i < kFiles; ++i) {
            contents.push_back(Pattern(kFileSize, 1000u + static_cast<unsigned>(i)));
            hashes.push_back(Utility::GetCRC32Hash(contents.back()));
            files.emplace(Numbered("/file", i, ".bundle"), contents.back());
        }
        server = std::make_unique<BenchServer>(std::move(files));
        root = fs::temp_directory_path() / ("quill-download-bench-" + std::to_string(::getpid()));
        fs::create_directories(root);
    }
    ~DownloadFixture()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Url(int i) const { return server->Url(Numbered("/file", i, ".bundle")); }
};

DownloadFixture& Shared()
{
    static DownloadFixture fixture;
    return fixture;
}

double ThreadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct BatchRun {
    double seconds = 0;
    double worstFrameMs = 0;
    // Every frame but the last, which also saves the preference store.
    double worstTransferFrameMs = 0;
    // The main thread's own CPU time in its most expensive frame: against the wall time it
    // tells the work of a frame from the time the thread sat descheduled on a busy machine.
    double worstFrameCpuMs = 0;
    long frames = 0;
};

// The download batch fetching the three files, checks and moves included; each frame timed
// from the engine step (which pumps the web requests) to the end of the batch's step.
BatchRun RunDownloader(DownloadFixture& f)
{
    const fs::path dataRoot = f.root / "engine";
    fs::remove_all(dataRoot);
    Engine::WorldOptions options;
    options.dataRoot = dataRoot;
    Engine::World world(options);
    Downloader downloader;
    for (int i = 0; i < kFiles; ++i)
        downloader.AddDownload(f.Url(i), (dataRoot / "update" / Numbered("file", i, ".bundle")).string(),
                               f.hashes[static_cast<std::size_t>(i)], static_cast<std::int64_t>(kFileSize));
    BatchRun run;
    const auto start = Clock::now();
    auto last = start;
    downloader.Start();
    while (!downloader.isDone()) {
        const auto now = Clock::now();
        const double cpuBefore = ThreadCpuMs();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        downloader.Update();
        const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        run.worstFrameMs = std::max(run.worstFrameMs, frameMs);
        run.worstFrameCpuMs = std::max(run.worstFrameCpuMs, ThreadCpuMs() - cpuBefore);
        if (!downloader.isDone()) run.worstTransferFrameMs = std::max(run.worstTransferFrameMs, frameMs);
        ++run.frames;
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!downloader.error().empty() || downloader.index() != kFiles) throw std::runtime_error("download failed: " + downloader.error());
    return run;
}

// Seconds three plain sockets take to fetch the files into files: one thread polling them,
// each chunk written as it comes, nothing checked. The fastest a client can go here.
double RunSockets(DownloadFixture& f)
{
    const fs::path folder = f.root / "sockets";
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Stream {
        int socket = -1;
        int file = -1;
        bool inBody = false;
        std::string head;
    };
    std::vector<Stream> streams(kFiles);
    std::vector<char> buffer(256 * 1024);
    const auto start = Clock::now();
    for (int i = 0; i < kFiles; ++i) {
        Stream& stream = streams[static_cast<std::size_t>(i)];
        stream.socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(f.server->port()));
        if (::connect(stream.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the bench server");
        const std::string request = Numbered("GET /file", i, ".bundle HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        if (::send(stream.socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            throw std::runtime_error("cannot send to the bench server");
        stream.file = ::open((folder / Numbered("f", i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    auto writeAll = [](int file, const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t put = ::write(file, data, size);
            if (put <= 0) throw std::runtime_error("cannot write a socket stream's file");
            data += put;
            size -= static_cast<std::size_t>(put);
        }
    };
    for (int open = kFiles; open > 0;) {
        std::vector<pollfd> waiting;
        for (const Stream& stream : streams)
            if (stream.socket >= 0) waiting.push_back({stream.socket, POLLIN, 0});
        if (::poll(waiting.data(), waiting.size(), 1000) <= 0) throw std::runtime_error("socket streams stalled");
        for (Stream& stream : streams) {
            if (stream.socket < 0) continue;
            const ssize_t got = ::recv(stream.socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (got <= 0) {
                ::close(stream.socket);
                stream.socket = -1;
                --open;
                continue;
            }
            const char* data = buffer.data();
            std::size_t size = static_cast<std::size_t>(got);
            if (!stream.inBody) {
                stream.head.append(data, size);
                const auto end = stream.head.find("\r\n\r\n");
                if (end == std::string::npos) continue;
                stream.inBody = true;
                writeAll(stream.file, stream.head.data() + end + 4, stream.head.size() - end - 4);
                continue;
            }
            writeAll(stream.file, data, size);
        }
    }
    for (const Stream& stream : streams) ::close(stream.file);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int i = 0; i < kFiles; ++i)
        if (fs::file_size(folder / Numbered("f", i)) != kFileSize) throw std::runtime_error("a socket stream came short");
    return seconds;
}

bool HaveCurlTool() { return std::system("curl --version >/dev/null 2>&1") == 0; }

// Seconds the curl tool takes to fetch the three files in parallel into files.
double RunCurlTool(DownloadFixture& f)
{
    const fs::path folder = f.root / "curl";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string command = "curl --silent --no-progress-meter --fail --parallel --parallel-max 3";
    for (int i = 0; i < kFiles; ++i)
        command.append(" -o '").append((folder / Numbered("f", i)).string()).append("' '").append(f.Url(i)).append("'");
    command += " 2>/dev/null";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) throw std::runtime_error("curl failed");
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::size_t ToFile(char* data, std::size_t size, std::size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// Without the tool: three libcurl easy transfers on one multi handle, into files.
double RunLibcurl(DownloadFixture& f)
{
    const fs::path folder = f.root / "libcurl";
    fs::remove_all(folder);
    fs::create_directories(folder);
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> easies;
    std::vector<std::FILE*> files;
    const auto start = Clock::now();
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(std::fopen((folder / Numbered("f", i)).c_str(), "wb"));
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, f.Url(i).c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &ToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, files.back());
        curl_multi_add_handle(multi, easy);
        easies.push_back(easy);
    }
    int running = kFiles;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (std::FILE* file : files) std::fclose(file);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (CURL* easy : easies) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    return seconds;
}

void BM_DownloadThree64MiBFilesAgainstSockets(benchmark::State& state)
{
    DownloadFixture& f = Shared();
    const bool tool = HaveCurlTool();
    if (!tool) state.SetLabel("curl tool missing: its column is three libcurl easy transfers");
    const double megabytes = static_cast<double>(kFiles * kFileSize) / 1048576.0;
    double ours = 0, sockets = 0, curl = 0, worstFrameMs = 0, worstTransferFrameMs = 0, worstFrameCpuMs = 0;
    long frames = 0;
    int turn = 0;
    for (auto _ : state) {
        BatchRun run;
        // Each side goes first, second and last in turn.
        for (int side = 0; side < 3; ++side) {
            switch ((turn + side) % 3) {
            case 0: run = RunDownloader(f); break;
            case 1: sockets += RunSockets(f); break;
            default: curl += tool ? RunCurlTool(f) : RunLibcurl(f); break;
            }
        }
        ++turn;
        state.SetIterationTime(run.seconds);
        ours += run.seconds;
        worstFrameMs = std::max(worstFrameMs, run.worstFrameMs);
        worstTransferFrameMs = std::max(worstTransferFrameMs, run.worstTransferFrameMs);
        worstFrameCpuMs = std::max(worstFrameCpuMs, run.worstFrameCpuMs);
        frames += run.frames;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["downloader_MBps"] = megabytes * iterations / ours;
    state.counters["sockets_MBps"] = megabytes * iterations / sockets;
    state.counters[tool ? "curl_cli_MBps" : "libcurl_MBps"] = megabytes * iterations / curl;
    state.counters["downloader_vs_sockets"] = sockets / ours;
    state.counters["downloader_vs_curl"] = curl / ours;
    state.counters["worst_frame_ms"] = worstFrameMs;
    state.counters["worst_transfer_frame_ms"] = worstTransferFrameMs;
    state.counters["worst_frame_cpu_ms"] = worstFrameCpuMs;
    state.counters["frames_per_batch"] = static_cast<double>(frames) / iterations;
    std::printf("Three 64 MiB downloads: downloader %.0f MB/s, plain sockets %.0f MB/s, ratio %.2f (target >= 0.70, %s); "
                "%s %.0f MB/s, ratio %.2f; worst frame %.3f ms (target < 2 ms, %s), worst frame before the last "
                "(the last saves the preference store) %.3f ms, most CPU time of the main thread in one frame %.3f ms\n",
                megabytes * iterations / ours, megabytes * iterations / sockets, sockets / ours,
                sockets / ours >= 0.70 ? "met" : "NOT MET", tool ? "curl --parallel" : "libcurl",
                megabytes * iterations / curl, curl / ours, worstFrameMs, worstFrameMs < 2.0 ? "met" : "NOT MET",
                worstTransferFrameMs, worstFrameCpuMs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(BM_DownloadThree64MiBFilesAgainstSockets)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Random bytes without 0xFF, so that memchr for it reads the whole buffer.
const std::vector<std::uint8_t>& CrcData()
{
    static const std::vector<std::uint8_t> data = [] {
        const std::string pattern = Pattern(kCrcSize, 7);
        std::vector<std::uint8_t> bytes(pattern.begin(), pattern.end());
        std::replace(bytes.begin(), bytes.end(), std::uint8_t{0xFF}, std::uint8_t{0xFE});
        return bytes;
    }();
    return data;
}

// The three in every iteration, each going first in turn.
void BM_Crc32Of256MiBAgainstLibdeflate(benchmark::State& state)
{
    const auto& data = CrcData();
    double ours = 0, libdeflate = 0, memory = 0;
    std::uint32_t agree = 0;
    auto timed = [](double& total, auto&& work) {
        const auto start = Clock::now();
        work();
        total += std::chrono::duration<double>(Clock::now() - start).count();
    };
    const std::array<std::function<void()>, 3> sides{
        [&] { timed(ours, [&] { agree ^= Utility::GetCrc(data); }); },
        [&] { timed(libdeflate, [&] { agree ^= libdeflate_crc32(0, data.data(), data.size()); }); },
        // The buffer holds no 0xFF: memchr reads all of it looking for one.
        [&] { timed(memory, [&] { benchmark::DoNotOptimize(std::memchr(data.data(), 0xFF, data.size())); }); },
    };
    int turn = 0;
    for (auto _ : state) {
        for (int side = 0; side < 3; ++side) sides[static_cast<std::size_t>((turn + side) % 3)]();
        ++turn;
    }
    benchmark::DoNotOptimize(agree);
    const double gigabytes = static_cast<double>(kCrcSize) * static_cast<double>(state.iterations()) / 1073741824.0;
    state.counters["crc_GBps"] = gigabytes / ours;
    state.counters["libdeflate_GBps"] = gigabytes / libdeflate;
    state.counters["memchr_GBps"] = gigabytes / memory;
    state.counters["crc_vs_libdeflate"] = libdeflate / ours;
    std::printf("CRC-32 of 256 MiB: ours %.2f GiB/s, libdeflate_crc32 %.2f GiB/s, ratio %.2f (target >= 0.80, %s); "
                "memchr (memory read limit) %.2f GiB/s\n",
                gigabytes / ours, gigabytes / libdeflate, libdeflate / ours, libdeflate / ours >= 0.80 ? "met" : "NOT MET",
                gigabytes / memory);
}
BENCHMARK(BM_Crc32Of256MiBAgainstLibdeflate)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
