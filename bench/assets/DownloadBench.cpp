// Download throughput and CRC speed, each against its baseline in the same run.
// - Three 64 MiB files at once from a loopback server through the download batch (streamed to
//   disk, length and CRC checked, moved in place), frames stepped back to back as a host with
//   nothing else to do runs them, against the curl command-line tool fetching the same three
//   files in parallel into files (three libcurl transfers when the tool is missing). Target:
//   downloader_vs_curl >= 0.70.
// - CRC-32 of 256 MiB through the asset system's routine against zlib's crc32_z called
//   directly, both timed in each iteration. Target: utility_vs_zlib >= 0.90.
#include "assets/download/CRC32.h"
#include "assets/download/Downloader.h"
#include "assets/download/Utility.h"
#include "platform/engine/World.h"
#include "platform/net/WebRequest.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// Seconds the download batch takes for the three files, checks and moves included.
double RunDownloader(DownloadFixture& f)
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
    const auto start = Clock::now();
    auto last = start;
    downloader.Start();
    while (!downloader.isDone()) {
        const auto now = Clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        downloader.Update();
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!downloader.error().empty() || downloader.index() != kFiles) throw std::runtime_error("download failed: " + downloader.error());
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

void BM_DownloadThree64MiBFilesAgainstCurl(benchmark::State& state)
{
    DownloadFixture& f = Shared();
    const bool tool = HaveCurlTool();
    if (!tool) state.SetLabel("curl tool missing: baseline is three libcurl easy transfers");
    const double megabytes = static_cast<double>(kFiles * kFileSize) / 1048576.0;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double baseline = tool ? RunCurlTool(f) : RunLibcurl(f);
        const double seconds = RunDownloader(f);
        state.SetIterationTime(seconds);
        ours += seconds;
        theirs += baseline;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["downloader_MBps"] = megabytes * iterations / ours;
    state.counters[tool ? "curl_cli_MBps" : "libcurl_MBps"] = megabytes * iterations / theirs;
    state.counters["downloader_vs_curl"] = theirs / ours;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(BM_DownloadThree64MiBFilesAgainstCurl)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

const std::vector<std::uint8_t>& CrcData()
{
    static const std::vector<std::uint8_t> data = [] {
        const std::string pattern = Pattern(kCrcSize, 7);
        return std::vector<std::uint8_t>(pattern.begin(), pattern.end());
    }();
    return data;
}

// Both in every iteration, in alternating order, so that a busy machine slows both alike.
void BM_Crc32Of256MiBAgainstZlib(benchmark::State& state)
{
    const auto& data = CrcData();
    double ours = 0, zlib = 0;
    bool oursFirst = false;
    auto timeOurs = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(Utility::GetCRC32Hash(data));
        ours += std::chrono::duration<double>(Clock::now() - start).count();
    };
    auto timeZlib = [&] {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(crc32_z(0, data.data(), data.size()));
        zlib += std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        oursFirst = !oursFirst;
        if (oursFirst) {
            timeOurs();
            timeZlib();
        } else {
            timeZlib();
            timeOurs();
        }
    }
    const double gigabytes = static_cast<double>(kCrcSize) * static_cast<double>(state.iterations()) / 1073741824.0;
    state.counters["utility_GBps"] = gigabytes / ours;
    state.counters["zlib_GBps"] = gigabytes / zlib;
    state.counters["utility_vs_zlib"] = zlib / ours;
}
BENCHMARK(BM_Crc32Of256MiBAgainstZlib)->Iterations(20)->Unit(benchmark::kMillisecond);

// The way a file is checked: the object fed in 1 MiB pieces.
void BM_Crc32ObjectInPieces256MiB(benchmark::State& state)
{
    const auto& data = CrcData();
    for (auto _ : state) {
        CRC32 crc;
        for (std::size_t at = 0; at < data.size(); at += 1u << 20)
            crc.HashCore(std::span<const std::uint8_t>(data).subspan(at, std::min<std::size_t>(1u << 20, data.size() - at)));
        benchmark::DoNotOptimize(crc.HashFinal());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCrcSize));
}
BENCHMARK(BM_Crc32ObjectInPieces256MiB)->Unit(benchmark::kMillisecond);

}  // namespace
