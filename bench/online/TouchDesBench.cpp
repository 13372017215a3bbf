// The two touch texts of a play end, written and encrypted as the client sends them (the touch
// text, then DES-CBC with key = IV, upper-case hex, Base64), beside the same work done by hand on
// OpenSSL's EVP interface: "%.7G" texts from snprintf, a fresh cipher context per text (the
// cipher fetched once, outside the timing), a hex loop and EVP_EncodeBlock. Both sides
// alternate in one run. Target: under 10 us for the two texts.
#include "bench/support/Alternation.h"
#include "online/net/HTTPNetMgr.h"
#include "services/crypto/Encrypt.h"
#include "services/crypto/OpenSslCipher.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Quillborne::AppComponent::HTTPNetMgr;

constexpr double kTargetUs = 10;
constexpr const char* kKey = "k7Qm2xWp";

// Eleven touches' sums: a realistic screen sum and gyroscope sum.
constexpr float kScreen[3] = {6143.5f, 11872.25f, 0};
constexpr float kGyroscope[3] = {1.234568e-2f, -3.5f, 0.8660254f};

std::string OursOne(const float (&v)[3]) { return Quillborne::Framework::Encrypt::DESEnCode(HTTPNetMgr::TouchText(v[0], v[1], v[2]), kKey); }

std::string PlainOne(const EVP_CIPHER* cipher, const float (&v)[3])
{
    char text[96];
    const int length = std::snprintf(text, sizeof text, "%.7G;%.7G;%.7G", static_cast<double>(v[0]), static_cast<double>(v[1]),
                                     static_cast<double>(v[2]));
    const auto* key = reinterpret_cast<const unsigned char*>(kKey);
    unsigned char sealed[96 + 8];
    int written = 0, last = 0;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, cipher, nullptr, key, key);
    EVP_EncryptUpdate(context, sealed, &written, reinterpret_cast<const unsigned char*>(text), length);
    EVP_EncryptFinal_ex(context, sealed + written, &last);
    EVP_CIPHER_CTX_free(context);
    static constexpr char kHex[] = "0123456789ABCDEF";
    unsigned char hex[2 * sizeof sealed];
    const int total = written + last;
    for (int i = 0; i < total; ++i) {
        hex[2 * i] = static_cast<unsigned char>(kHex[sealed[i] >> 4]);
        hex[2 * i + 1] = static_cast<unsigned char>(kHex[sealed[i] & 0x0F]);
    }
    unsigned char base64[4 * sizeof hex / 3 + 4];
    const int encoded = EVP_EncodeBlock(base64, hex, 2 * total);
    return std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(encoded));
}

void BM_TouchDesOfAPlayEndVsEvp(benchmark::State& state)
{
    if (!Quillborne::Framework::OpenSslCipher::LoadLegacyProvider()) {
        state.SkipWithError("DES is not available: OpenSSL's legacy provider is missing");
        return;
    }
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    if (cipher == nullptr) {
        state.SkipWithError("DES-CBC cannot be fetched");
        return;
    }
    // The same bytes on both sides, or the comparison means nothing.
    if (OursOne(kScreen) != PlainOne(cipher, kScreen) || OursOne(kGyroscope) != PlainOne(cipher, kGyroscope)) {
        EVP_CIPHER_free(cipher);
        state.SkipWithError("the two sides do not write the same fields");
        return;
    }
    constexpr int kBatch = 32;
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state,
        [&] {
            return QuillBench::TimeBatch(kBatch, [&] {
                std::string screen = OursOne(kScreen);
                std::string gyroscope = OursOne(kGyroscope);
                benchmark::DoNotOptimize(screen);
                benchmark::DoNotOptimize(gyroscope);
            });
        },
        [&] {
            return QuillBench::TimeBatch(kBatch, [&] {
                std::string screen = PlainOne(cipher, kScreen);
                std::string gyroscope = PlainOne(cipher, kGyroscope);
                benchmark::DoNotOptimize(screen);
                benchmark::DoNotOptimize(gyroscope);
            });
        });
    EVP_CIPHER_free(cipher);
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / calls;
    const double baseUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / calls;
    state.counters["ours_us"] = oursUs;
    state.counters["evp_us"] = baseUs;
    state.counters["ours_vs_evp"] = oursUs / baseUs;
    static bool printed = false;
    if (!printed && state.iterations() > 100) {
        printed = true;
        std::printf("Touch DES of a play end (two texts): %.2f us, EVP DES-CBC by hand with a fresh context per text %.2f us, "
                    "ratio %.2f (target: under %.0f us, %s)\n",
                    oursUs, baseUs, oursUs / baseUs, kTargetUs, oursUs < kTargetUs ? "met" : "NOT MET");
    }
}
BENCHMARK(BM_TouchDesOfAPlayEndVsEvp);

}  // namespace
