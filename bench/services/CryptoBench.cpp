// The AES text rule (save file and table texts: AES-128-CBC plus Base64 and UTF-8 checks) on
// 1 MiB against raw EVP AES-128-CBC of the same bytes; target: at least one third of its
// throughput, reported as text_vs_raw_encrypt, text_vs_raw_decrypt and text_vs_raw_roundtrip.
#include "services/crypto/Encrypt.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quillborne::Framework::Encrypt;
using Quillborne::Framework::TextEncoding;

constexpr std::size_t kSize = 1 << 20;
constexpr const char* kKey = "benchkeyab123456";  // sample texts of the save file's form, not the build's
constexpr const char* kIv = "benchivab123456";

// Save-file-like JSON: pure ASCII, as the JSON writer produces it.
std::string MakeText()
{
    std::string text;
    text.reserve(kSize);
    for (int i = 0; text.size() < kSize; ++i) text += "{\"Key\":\"level_" + std::to_string(i) + "\",\"Value\":" + std::to_string(i * 7) + "},";
    text.resize(kSize);
    return text;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Raw EVP AES-128-CBC with PKCS#7 into a buffer of the caller; the same key bytes as the text rule.
std::size_t RawAes(bool encrypt, const Encrypt::Bytes& key, const Encrypt::Bytes& iv, const std::uint8_t* in,
                   std::size_t size, std::uint8_t* out)
{
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    int first = 0;
    int last = 0;
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_128_cbc(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CipherUpdate(ctx.get(), out, &first, in, static_cast<int>(size)) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out + first, &last) != 1)
        throw std::runtime_error("raw AES failed");
    return static_cast<std::size_t>(first + last);
}

struct Fixture {
    std::string text = MakeText();
    std::string cipherText = Encrypt::AesStr(text, kKey, kIv);
    Encrypt::Bytes key = Encrypt::FormatByte(kKey, TextEncoding::UTF8);
    Encrypt::Bytes iv = Encrypt::FormatByte(kIv, TextEncoding::UTF8);
    std::vector<std::uint8_t> cipher = std::vector<std::uint8_t>(kSize + 16);
    std::vector<std::uint8_t> plain = std::vector<std::uint8_t>(kSize + 16);
    std::size_t cipherSize = RawAes(true, key, iv, reinterpret_cast<const std::uint8_t*>(text.data()), kSize, cipher.data());
};

const Fixture& Shared()
{
    static const Fixture fixture;
    return fixture;
}

void BM_AesTextEncrypt(benchmark::State& state)
{
    const Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Encrypt::AesStr(f.text, kKey, kIv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_AesTextEncrypt)->Unit(benchmark::kMicrosecond);

void BM_AesRawEvpEncrypt(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RawAes(true, f.key, f.iv, reinterpret_cast<const std::uint8_t*>(f.text.data()), kSize, f.cipher.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_AesRawEvpEncrypt)->Unit(benchmark::kMicrosecond);

void BM_AesTextDecrypt(benchmark::State& state)
{
    const Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(Encrypt::UnAesStr(f.cipherText, kKey, kIv));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_AesTextDecrypt)->Unit(benchmark::kMicrosecond);

void BM_AesRawEvpDecrypt(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RawAes(false, f.key, f.iv, f.cipher.data(), f.cipherSize, f.plain.data()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_AesRawEvpDecrypt)->Unit(benchmark::kMicrosecond);

// All four timed in alternating turns of the same run, so the ratios do not depend on which one
// ran at a quieter moment. Ratios are text throughput over raw throughput (target >= 0.333).
void BM_AesTextVsRawEvp(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Fixture f;
    Clock::duration textEncrypt{}, rawEncrypt{}, textDecrypt{}, rawDecrypt{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(Encrypt::AesStr(f.text, kKey, kIv));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(RawAes(true, f.key, f.iv, reinterpret_cast<const std::uint8_t*>(f.text.data()), kSize, f.cipher.data()));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(Encrypt::UnAesStr(f.cipherText, kKey, kIv));
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(RawAes(false, f.key, f.iv, f.cipher.data(), f.cipherSize, f.plain.data()));
        benchmark::ClobberMemory();
        const auto t4 = Clock::now();
        textEncrypt += t1 - t0;
        rawEncrypt += t2 - t1;
        textDecrypt += t3 - t2;
        rawDecrypt += t4 - t3;
    }
    const double megabytes = static_cast<double>(state.iterations()) * kSize / 1e6;
    auto rate = [megabytes](Clock::duration d) { return megabytes / std::chrono::duration<double>(d).count(); };
    state.counters["text_encrypt_MBps"] = rate(textEncrypt);
    state.counters["raw_encrypt_MBps"] = rate(rawEncrypt);
    state.counters["text_decrypt_MBps"] = rate(textDecrypt);
    state.counters["raw_decrypt_MBps"] = rate(rawDecrypt);
    state.counters["text_vs_raw_encrypt"] = static_cast<double>(rawEncrypt.count()) / static_cast<double>(textEncrypt.count());
    state.counters["text_vs_raw_decrypt"] = static_cast<double>(rawDecrypt.count()) / static_cast<double>(textDecrypt.count());
    state.counters["text_vs_raw_roundtrip"] = static_cast<double>((rawEncrypt + rawDecrypt).count()) /
                                              static_cast<double>((textEncrypt + textDecrypt).count());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize * 2));
}
BENCHMARK(BM_AesTextVsRawEvp)->Unit(benchmark::kMicrosecond);

}  // namespace
