// UTF-8 reading with replacement: ASCII runs are skipped a block at a time, so a JSON save
// file or table text is checked at memory speed.
#include "services/crypto/Utf8Text.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Quillborne::Framework {

namespace {

// U+FFFD in UTF-8, three bytes long, so replacing a single bad byte makes the text grow by two.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Step {
    std::size_t length;  // bytes consumed
    bool valid;
    bool astral;  // a character past U+FFFF (two UTF-16 code units)
};

// One character at `p` (n > 0 bytes left). An ill-formed sequence consumes its longest valid
// start, at least one byte.
Step Next(const unsigned char* p, std::size_t n)
{
    const unsigned char lead = p[0];
    if (lead < 0x80) return {1, true, false};
    std::size_t need;
    // These bounds apply to the second byte only. Some leads narrow them, and the loop widens them
    // back to 0x80..0xBF for the bytes after it.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        // E0 followed by 80..9F would spell a value below U+0800, which has a shorter form, so
        // such overlong spellings are refused.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        // F0 followed by 80..8F would likewise spell a value below U+10000.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // Reached by stray continuation bytes (80..BF), by C0 and C1, which could only start
        // overlong forms, and by F5..FF.
        return {1, false, false};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        // The input ends inside the character, so the bytes present are consumed together: E2 82
        // at the end gives length 2, invalid.
        if (i >= n) return {i, false, false};
        const unsigned char c = p[i];
        // The offending byte is not consumed, since it may start a character itself: for E2 41 the
        // step covers E2 alone and 41 is read next as "A".
        if (c < low || c > high) return {i, false, false};
        low = 0x80;
        high = 0xBF;
    }
    return {need + 1, true, need == 3};
}

#if defined(__x86_64__)
bool HasAvx2()
{
    // A function-local static, so the processor is asked once and later calls only read the
    // answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Whole 64-byte blocks of ASCII.
[[gnu::target("avx2")]] std::size_t AsciiBlocksAvx2(const unsigned char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        // The mask collects the top bit of each byte, which is clear in ASCII. On a hit, i stays
        // at the start of the block and the caller looks through it again in smaller steps.
        if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) break;
    }
    return i;
}
#else
bool HasAvx2() { return false; }
std::size_t AsciiBlocksAvx2(const unsigned char*, std::size_t) { return 0; }
#endif

// Length of the leading ASCII run.
std::size_t AsciiPrefix(const unsigned char* p, std::size_t n)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    // Each loop below continues where the wider one stopped. With no AVX2 and the first non-ASCII
    // byte at offset 45, the 32-byte loop stops at 32, the 8-byte loop at 40 and the last one at
    // 45.
    std::size_t i = HasAvx2() ? AsciiBlocksAvx2(p, n) : 0;
    for (; i + 32 <= n; i += 32) {
        std::uint64_t words[4];
        // Copied rather than read through a cast pointer, because p + i need not be aligned for
        // 64-bit words.
        std::memcpy(words, p + i, 32);
        if (((words[0] | words[1] | words[2] | words[3]) & kHighBits) != 0) break;
    }
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word & kHighBits) != 0) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

}  // namespace

std::size_t Utf8Text::ValidLength(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (true) {
        i += AsciiPrefix(p + i, n - i);
        // Must be tested before Next, which reads its first byte without checking that one is
        // left.
        if (i == n) return n;
        const Step step = Next(p + i, n - i);
        if (!step.valid) return i;
        i += step.length;
    }
}

bool Utf8Text::IsValid(std::string_view bytes) { return ValidLength(bytes) == bytes.size(); }

std::string Utf8Text::FromBytes(std::string bytes, std::size_t knownValid)
{
    const std::size_t n = bytes.size();
    // The check resumes at knownValid, which must lie on a character boundary; a value past the
    // end makes substr throw std::out_of_range.
    const std::size_t valid = knownValid + ValidLength(std::string_view(bytes).substr(knownValid));
    if (valid == n) return bytes;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string text;
    // Half as much again is only a guess at the growth; append still enlarges the text when many
    // bytes are replaced.
    text.reserve(n + n / 2);
    text.append(bytes, 0, valid);
    for (std::size_t i = valid; i < n;) {
        const Step step = Next(p + i, n - i);
        if (step.valid) text.append(bytes, i, step.length);
        else text.append(kReplacement);
        i += step.length;
    }
    return text;
}

std::size_t Utf8Text::Utf16Length(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Step step = Next(p + i, text.size() - i);
        // An ill-formed sequence is never astral, so it counts as one unit however many bytes it
        // consumed.
        units += step.astral ? 2 : 1;
        i += step.length;
    }
    return units;
}

std::string Utf8Text::PadRight(std::string_view text, std::size_t units)
{
    std::string padded(text);
    const std::size_t have = Utf16Length(text);
    // A text already long enough is neither cut nor padded, and the test keeps the unsigned
    // subtraction from wrapping. A two-byte "é" counts one unit, so padding it to 4 adds three
    // blanks.
    if (have < units) padded.append(units - have, ' ');
    return padded;
}

std::string Utf8Text::AsciiBytes(std::string_view text, std::size_t maxUnits)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::string bytes;
    std::size_t units = 0;
    // The limit is tested before a character, not within it: with maxUnits 1, a leading astral
    // character is still taken and gives its one "?".
    for (std::size_t i = 0; i < text.size() && units < maxUnits;) {
        const Step step = Next(p + i, text.size() - i);
        // Length 1 alone does not mean ASCII, as a single ill-formed byte has it too; hence the
        // test of valid.
        bytes.push_back(step.valid && step.length == 1 ? static_cast<char>(p[i]) : '?');
        units += step.astral ? 2 : 1;
        i += step.length;
    }
    return bytes;
}

}  // namespace Quillborne::Framework
