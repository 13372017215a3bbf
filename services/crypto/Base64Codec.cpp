// Base64 fast enough that a megabyte of save file or table text costs little next to the cipher
// itself: AVX2 where the processor has it (24 bytes per step, both ways), tables otherwise (two
// characters per 12-bit lookup when writing, four pre-shifted lookups per quad when reading).
#include "services/crypto/Base64Codec.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Quillborne::Framework {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both characters of every 12-bit group, first character in the low byte (stored with memcpy).
constexpr std::array<std::array<char, 2>, 4096> MakePairs()
{
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return pairs;
}
constexpr auto kPairs = MakePairs();

// Any bit at or above bit 24 marks a character outside the alphabet.
constexpr std::uint32_t kBad = 0xFF000000u;

constexpr std::array<std::uint32_t, 256> MakeDecode(int shift)
{
    std::array<std::uint32_t, 256> table{};
    table.fill(kBad);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint32_t>(i) << shift;
    return table;
}
constexpr auto kD0 = MakeDecode(18);
constexpr auto kD1 = MakeDecode(12);
constexpr auto kD2 = MakeDecode(6);
constexpr auto kD3 = MakeDecode(0);

constexpr bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline std::uint32_t Quad(const unsigned char* in)
{
    return kD0[in[0]] | kD1[in[1]] | kD2[in[2]] | kD3[in[3]];
}

// ---- AVX2 ----
// Both loops leave the tail (and any padding) to the table code; each returns how much it took.

#if defined(__x86_64__)

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Takes 24 bytes while 28 can be read; writes 32 characters per step.
[[gnu::target("avx2")]] std::size_t EncodeAvx2(const std::uint8_t* in, std::size_t size, char* out)
{
    // Each group of three bytes a b c becomes the 32-bit word b a c b, so that two 16-bit
    // multiplies can move all four sextets into their own bytes.
    const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                            1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    // Offsets from a sextet to its character by range: A-Z, a-z, 0-9, "+", "/".
    const __m256i offsets = _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0,  //
                                             65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
    std::size_t done = 0;
    for (; size - done >= 28; done += 24, out += 32) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done + 12));
        const __m256i words = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
        const __m256i first = _mm256_mulhi_epu16(_mm256_and_si256(words, _mm256_set1_epi32(0x0FC0FC00)),
                                                 _mm256_set1_epi32(0x04000040));
        const __m256i second = _mm256_mullo_epi16(_mm256_and_si256(words, _mm256_set1_epi32(0x003F03F0)),
                                                  _mm256_set1_epi32(0x01000010));
        const __m256i sextets = _mm256_or_si256(first, second);
        // Range index: 0 for A-Z, 1 for a-z, 2-11 for digits, 12 for "+", 13 for "/".
        const __m256i range = _mm256_sub_epi8(_mm256_subs_epu8(sextets, _mm256_set1_epi8(51)),
                                              _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(25)));
        const __m256i chars = _mm256_add_epi8(sextets, _mm256_shuffle_epi8(offsets, range));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
    }
    return done;
}

// Takes 32 characters while 64 remain (each step stores 32 bytes, of which 24 count); nullopt at
// the first block holding a character outside the alphabet.
[[gnu::target("avx2")]] std::optional<std::size_t> DecodeAvx2(const unsigned char* in, std::size_t size,
                                                              std::uint8_t* out)
{
    // A character is valid when the classes of its low and its high nibble share no bit.
    const __m256i lowClass = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                              0x1B, 0x1B, 0x1B, 0x1A,  //
                                              0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                              0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highClass = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                               0x10, 0x10, 0x10, 0x10,  //
                                               0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                               0x10, 0x10, 0x10, 0x10);
    // Offsets from a character to its sextet by high nibble ("/" takes slot 1).
    const __m256i offsets = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                             0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                          2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::size_t done = 0;
    for (; size - done >= 64; done += 32, out += 24) {
        const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        // 0x2F keeps the nibble and clears bit 7, which would zero the lookup.
        const __m256i highNibbles = _mm256_and_si256(_mm256_srli_epi32(chars, 4), slash);
        const __m256i lowNibbles = _mm256_and_si256(chars, slash);
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowClass, lowNibbles), _mm256_shuffle_epi8(highClass, highNibbles)))
            return std::nullopt;
        const __m256i slot = _mm256_add_epi8(_mm256_cmpeq_epi8(chars, slash), highNibbles);
        const __m256i sextets = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, slot));
        // Four sextets into one 24-bit value per word, then three bytes per word, big end first.
        const __m256i pairs = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
        const __m256i values = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(values, pack), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    return done;
}

#else

bool HasAvx2() { return false; }
std::size_t EncodeAvx2(const std::uint8_t*, std::size_t, char*) { return 0; }
std::optional<std::size_t> DecodeAvx2(const unsigned char*, std::size_t, std::uint8_t*) { return std::size_t{0}; }

#endif

// Whole quads without padding; nullopt at a character outside the alphabet.
std::optional<std::size_t> DecodeQuads(const unsigned char* in, std::size_t quads, std::uint8_t* out)
{
    std::uint8_t* at = out;
    if (HasAvx2()) {
        const auto taken = DecodeAvx2(in, quads * 4, at);
        if (!taken) return std::nullopt;
        in += *taken;
        at += *taken / 4 * 3;
        quads -= *taken / 4;
    }
    std::uint32_t bad = 0;
    for (std::size_t q = 0; q < quads; ++q, in += 4, at += 3) {
        const std::uint32_t v = Quad(in);
        bad |= v;
        at[0] = static_cast<std::uint8_t>(v >> 16);
        at[1] = static_cast<std::uint8_t>(v >> 8);
        at[2] = static_cast<std::uint8_t>(v);
    }
    if ((bad & kBad) != 0) return std::nullopt;
    return static_cast<std::size_t>(at - out);
}

// The last quad of a text, which may end in one or two "=".
std::optional<std::size_t> DecodeLastQuad(const unsigned char* in, std::uint8_t* out)
{
    std::size_t tail = 3;
    unsigned char last[4] = {in[0], in[1], in[2], in[3]};
    if (last[3] == '=') {
        tail = 2;
        last[3] = 'A';
        if (last[2] == '=') {
            tail = 1;
            last[2] = 'A';
        }
    }
    const std::uint32_t v = Quad(last);
    if ((v & kBad) != 0) return std::nullopt;
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v)};
    std::memcpy(out, bytes, tail);
    return tail;
}

// A text free of skipped characters; only a final piece may end in padding.
std::optional<std::size_t> DecodeCompact(std::string_view text, bool final, std::uint8_t* out)
{
    if (text.empty()) return std::size_t{0};
    if (text.size() % 4 != 0) return std::nullopt;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t quads = text.size() / 4;
    if (!final) return DecodeQuads(in, quads, out);
    const auto body = DecodeQuads(in, quads - 1, out);
    if (!body) return std::nullopt;
    const auto tail = DecodeLastQuad(in + text.size() - 4, out + *body);
    if (!tail) return std::nullopt;
    return *body + *tail;
}

}  // namespace

void Base64Codec::EncodeTo(std::span<const std::uint8_t> bytes, char* out)
{
    const std::uint8_t* in = bytes.data();
    std::size_t left = bytes.size();
    if (HasAvx2()) {
        const std::size_t taken = EncodeAvx2(in, left, out);
        in += taken;
        left -= taken;
        out += taken / 3 * 4;
    }
    for (; left >= 3; left -= 3, in += 3, out += 4) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        std::memcpy(out, kPairs[v >> 12].data(), 2);
        std::memcpy(out + 2, kPairs[v & 0xFFF].data(), 2);
    }
    if (left == 0) return;
    const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (left == 2 ? std::uint32_t{in[1]} << 8 : 0u);
    out[0] = kAlphabet[(v >> 18) & 63];
    out[1] = kAlphabet[(v >> 12) & 63];
    out[2] = left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out[3] = '=';
}

void Base64Codec::AppendEncoded(std::span<const std::uint8_t> bytes, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + EncodedLength(bytes.size()));
    EncodeTo(bytes, out.data() + start);
}

std::string Base64Codec::Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    AppendEncoded(bytes, out);
    return out;
}

std::optional<std::size_t> Base64Codec::DecodeTo(std::string_view text, std::uint8_t* out)
{
    if (auto length = DecodeCompact(text, true, out)) return length;
    // Rare: a text broken into lines. Only then is a compact copy made.
    if (!HasSkipped(text)) return std::nullopt;
    return DecodeCompact(WithoutSkipped(text), true, out);
}

std::optional<std::size_t> Base64Codec::DecodePieceTo(std::string_view piece, bool last, std::uint8_t* out)
{
    return DecodeCompact(piece, last, out);
}

bool Base64Codec::HasSkipped(std::string_view text)
{
    for (char c : text)
        if (IsSkipped(c)) return true;
    return false;
}

std::string Base64Codec::WithoutSkipped(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSkipped(c)) compact.push_back(c);
    return compact;
}

std::optional<std::vector<std::uint8_t>> Base64Codec::Decode(std::string_view text)
{
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    auto length = DecodeTo(text, out.data());
    if (!length) return std::nullopt;
    out.resize(*length);
    return out;
}

}  // namespace Quillborne::Framework
