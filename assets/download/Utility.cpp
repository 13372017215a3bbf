// CRC-32 through the CRC32 object, MD5 through OpenSSL; streams are read in large pieces.
#include "assets/download/Utility.h"

#include "assets/download/CRC32.h"
#include "kernel/base/QuillborneFrameworkException.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace Quillborne::Framework::Assets {

namespace {

// Turns texts, byte spans and streams into lowercase hex CRC-32 or MD5 texts, and compares such
// texts. Streams go through ReadAll piece by piece into a running hash, so a large file never has
// to fit in memory. Both kinds of hash end in ToHash, which gives them the same form.
constexpr std::size_t kReadPiece = 1 << 20;

// Only a view: the text must outlive the span.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Calls `feed` with each piece of the stream until its end.
template <typename Feed>
void ReadAll(std::istream& stream, Feed&& feed)
{
    std::vector<char> buffer(kReadPiece);
    while (stream) {
        stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read already puts the stream in a failed state, so its bytes are fed
        // before the loop tests it again. A stream of 2.5 MiB gives pieces of 1, 1 and 0.5 MiB; an
        // empty one feeds nothing.
        const auto got = stream.gcount();
        if (got <= 0) break;
        feed(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(buffer.data()), static_cast<std::size_t>(got)));
    }
}

class Md5 {
public:
    Md5() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
    {
        if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr) != 1)
            throw QuillborneFrameworkException("MD5 is not available.");
    }
    void Feed(std::span<const std::uint8_t> bytes) { EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()); }
    std::string Text()
    {
        std::uint8_t digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        // Finalising ends the digest, so an Md5 object gives its text once and takes no bytes
        // afterwards.
        EVP_DigestFinal_ex(m_context.get(), digest, &length);
        return Utility::ToHash(std::span<const std::uint8_t>(digest, length));
    }

private:
    // As a member already built, it frees the context even when the constructor throws.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, so the result does not depend on the locale.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string Utility::GetCRC32Hash(std::string_view text) { return GetCRC32Hash(Bytes(text)); }

std::string Utility::GetCRC32Hash(std::span<const std::uint8_t> bytes) { return CrcText(GetCrc(bytes)); }

std::string Utility::GetCRC32Hash(std::istream& stream)
{
    CRC32 crc;
    ReadAll(stream, [&](std::span<const std::uint8_t> piece) { crc.HashCore(piece); });
    return CrcText(crc.Value());
}

std::uint32_t Utility::GetCrc(std::span<const std::uint8_t> bytes) { return CRC32::Compute(bytes); }

std::string Utility::CrcText(std::uint32_t crc)
{
    // The highest byte goes first, so the text reads like the number and keeps its leading zeros:
    // 0x000A1B2C becomes "000a1b2c".
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
                                   static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
    return ToHash(bytes);
}

std::string Utility::GetMD5Hash(std::string_view text)
{
    Md5 md5;
    md5.Feed(Bytes(text));
    return md5.Text();
}

std::string Utility::GetMD5Hash(std::istream& stream)
{
    Md5 md5;
    ReadAll(stream, [&](std::span<const std::uint8_t> piece) { md5.Feed(piece); });
    return md5.Text();
}

std::string Utility::ToHash(std::span<const std::uint8_t> bytes)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high half of the byte comes first: 0xA7 gives 'a' for 10, then '7'.
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

// Lengths must match too, so a CRC text written without its leading zeros is refused: "a1b2c" does
// not equal "000a1b2c".
bool Utility::VerifyCrc32Hash(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }
bool Utility::VerifyMd5Hash(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }

}  // namespace Quillborne::Framework::Assets
