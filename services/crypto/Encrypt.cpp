// The digests and ciphers of Encrypt. Key material derived here lives in SecretBytes, wiped when
// it goes out of scope, and never reaches a message.
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Text.h"
#include "services/crypto/Base64Codec.h"
#include "services/crypto/OpenSslCipher.h"
#include "services/crypto/SecureWipe.h"
#include "services/crypto/Utf8Text.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Quillborne::Framework {

namespace {

using Bytes = Encrypt::Bytes;
using ByteSpan = Encrypt::ByteSpan;

// Turns text into digests, HMACs and cipher texts and reads them back, with printable results as
// hex or Base64. Public methods unwrap their nullable texts, derive keys through one of the key
// rules in the unnamed namespace, hand bytes to OpenSslCipher or CipherPass, and encode what comes
// out; reading runs the same path backwards and ends in TextOf or Utf8Text. Failure takes two
// forms: the Try methods return nullopt, which their plain partners turn into a fixed failure
// text, while the AES text, Base64, RSA and DES Base64 methods throw.
constexpr std::string_view kHexUpper = "0123456789ABCDEF";
// 16 serves as the AES-128 key length, the AES block and IV length, and the two 8-byte halves of
// the triple DES key, so one derivation feeds them all.
constexpr std::size_t kAesTextKeyLength = 16;
constexpr std::size_t kDesKeyLength = 8;

// A view, not a copy: the text must outlive the call that uses the span. Temporaries passed inside
// one full expression do.
ByteSpan AsBytes(std::string_view text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }


// Key bytes that are wiped when they go out of scope.
class SecretBytes {
public:
    // Takes over the vector's buffer, so callers move their bytes in; a copied argument would
    // leave a second buffer that this class does not wipe.
    explicit SecretBytes(Bytes bytes) : m_bytes(std::move(bytes)) {}
    // A string cannot give its storage to a vector, so the bytes are copied first and the source
    // is wiped afterwards. The member is initialized before the body runs, which keeps that order
    // right.
    explicit SecretBytes(std::string&& text) : m_bytes(text.begin(), text.end()) { SecureWipe(text); }
    // The moved-from vector is left empty, so the other object's destructor has nothing to wipe
    // and the key stays in one buffer.
    SecretBytes(SecretBytes&& other) noexcept : m_bytes(std::move(other.m_bytes)) {}
    ~SecretBytes() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    // Copying is barred so that each key has one owner. Assignment is barred as well, because it
    // could release the old buffer without wiping it.
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    SecretBytes& operator=(SecretBytes&&) = delete;

    // Valid only while this object lives; callers keep the object in a local for the whole cipher
    // call.
    ByteSpan Span() const { return m_bytes; }
    // The copy leaves the wiping rule: whoever receives it owns plain bytes. FormatByte uses it to
    // hand a key out.
    Bytes Copy() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// A NUL separator means none. Bytes 0A and FF give "0AFF", or "0A-FF" with '-'.
std::string Hex(ByteSpan bytes, char separator = '\0')
{
    std::string out;
    // Three characters per byte cover two digits and a separator, so the string does not grow
    // while being filled.
    out.reserve(bytes.size() * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (separator != '\0' && i != 0) out.push_back(separator);
        out.push_back(kHexUpper[bytes[i] >> 4]);
        out.push_back(kHexUpper[bytes[i] & 15]);
    }
    return out;
}

int HexDigit(char c)
{
    // Both letter cases are read although Hex writes upper case only; -1 marks everything else,
    // and callers must test for it before using the value.
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class OddDigit { Refuse, Ignore };

// Pairs of hex digits into bytes; nullopt for a character that is no hex digit, and for an odd
// count unless the trailing single digit is to be ignored.
std::optional<Bytes> HexPairs(std::string_view text, OddDigit odd = OddDigit::Refuse)
{
    if (text.size() % 2 != 0 && odd == OddDigit::Refuse) return std::nullopt;
    // The division rounds down, so with Ignore "ABC" gives the single byte AB and the loop never
    // looks at the last character. An empty text gives an empty vector, not nullopt.
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

std::string TextOf(ByteSpan bytes) { return Utf8Text::FromBytes(std::string(bytes.begin(), bytes.end())); }

// The AES text rule's key derivation, shared by FormatByte and the triple DES key.
SecretBytes DeriveKey(std::string_view text, TextEncoding encoding)
{
    // The limit below counts bytes after this conversion, not characters; in UTF-8 four characters
    // of three bytes each are already enough.
    std::string bytes = encoding == TextEncoding::ASCII ? Utf8Text::AsciiBytes(text) : std::string(text);
    // Ten bytes is the smallest input whose Base64 fills 16 characters: 10, 11 and 12 bytes all
    // encode to 16, padding included, while 9 give only 12.
    if (bytes.size() < 10) {
        SecureWipe(bytes);
        throw std::invalid_argument("A key or IV text needs at least 10 bytes.");
    }
    // The first 16 Base64 characters depend on the first 12 bytes only.
    const std::size_t used = std::min<std::size_t>(bytes.size(), 12);
    // EncodeTo writes exactly 16 characters here because `used` is 10 to 12; any other range would
    // overrun the string or leave NULs in the key.
    std::string key(kAesTextKeyLength, '\0');
    Base64Codec::EncodeTo(AsBytes(std::string_view(bytes).substr(0, used)), key.data());
    SecureWipe(bytes);
    // Only a-z changes; digits, '+', '/' and '=' stay. The rule is part of the stored format: a
    // key derived without it would not open existing texts.
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return SecretBytes(std::move(key));
}

// The AES byte rule: the text blank-padded to `length` characters, its first `length` UTF-8 bytes.
SecretBytes PaddedKey(std::string_view text, std::size_t length)
{
    std::string padded = Utf8Text::PadRight(text, length);
    // The cut counts bytes while the padding counts characters, so a multi-byte text can be cut
    // inside a character. 32 characters of three bytes make 96 bytes, of which the first 32 are
    // the key.
    std::string key = padded.substr(0, length);
    SecureWipe(padded);
    return SecretBytes(std::move(key));
}

// The ASCII bytes of the first 8 characters; nullopt when the text gives fewer or more bytes.
std::optional<Bytes> DesKeyBytes(std::string_view text, std::size_t maxUnits)
{
    // `maxUnits` decides what happens to a long text: the hyphenated form passes 8 and uses the
    // start of it, while DesFieldKey passes npos, so a ninth character makes the length test fail.
    std::string bytes = Utf8Text::AsciiBytes(text, maxUnits);
    if (bytes.size() != kDesKeyLength) {
        SecureWipe(bytes);
        return std::nullopt;
    }
    Bytes key(bytes.begin(), bytes.end());
    SecureWipe(bytes);
    return key;
}

// The weak and semi-weak DES keys, refused as the peers' DES refuses them (parity bits ignored).
constexpr std::array<std::uint64_t, 16> kWeakDesKeys = {
    0x0101010101010101ull, 0xFEFEFEFEFEFEFEFEull, 0xE0E0E0E0F1F1F1F1ull, 0x1F1F1F1F0E0E0E0Eull,
    0x011F011F010E010Eull, 0x1F011F010E010E01ull, 0x01E001E001F101F1ull, 0xE001E001F101F101ull,
    0x01FE01FE01FE01FEull, 0xFE01FE01FE01FE01ull, 0x1FE01FE00EF10EF1ull, 0xE01FE01FF10EF10Eull,
    0x1FFE1FFE0EFE0EFEull, 0xFE1FFE1FFE0EFE0Eull, 0xE0FEE0FEF1FEF1FEull, 0xFEE0FEE0FEF1FEF1ull,
};

std::uint64_t DesWord(ByteSpan bytes)
{
    // Packs the first eight bytes, first byte highest, with each low bit cleared since DES ignores
    // it: 01 and 00 both become 00. The span must hold at least eight bytes.
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < kDesKeyLength; ++i) word = (word << 8) | (bytes[i] & 0xFEu);
    return word;
}

bool IsWeakDesKey(ByteSpan key)
{
    // The table holds keys with their parity bits set, so each entry is masked the same way as the
    // key before the comparison.
    const std::uint64_t word = DesWord(key);
    return std::any_of(kWeakDesKeys.begin(), kWeakDesKeys.end(),
                       [word](std::uint64_t weak) { return (weak & 0xFEFEFEFEFEFEFEFEull) == word; });
}

// Two-key triple DES whose halves are equal is single DES.
bool IsWeakDes3Key(ByteSpan key) { return DesWord(key.subspan(0, 8)) == DesWord(key.subspan(8, 8)); }

// The DES key of the Base64 form: exactly 8 characters, and no weak key.
SecretBytes DesFieldKey(std::string_view text)
{
    auto key = DesKeyBytes(text, Utf8Text::npos);
    if (!key) throw std::invalid_argument("The DES key text must have 8 characters.");
    // Wrapped before the weak-key test, so that the throw below also wipes the key.
    SecretBytes secret(std::move(*key));
    if (IsWeakDesKey(secret.Span())) throw std::invalid_argument("The DES key text gives a weak DES key.");
    return secret;
}

std::optional<SecretBytes> Des3Key(std::string_view text)
{
    // DeriveKey throws below this same limit; testing first turns a short key into nullopt, as the
    // Try methods promise. The two limits must change together.
    if (text.size() < 10) return std::nullopt;  // too short for the key rule
    SecretBytes key = DeriveKey(text, TextEncoding::UTF8);
    // Each half comes from six bytes of the text, so "abcabcabcabc" gives two equal halves and is
    // refused.
    if (IsWeakDes3Key(key.Span())) return std::nullopt;
    return key;
}

std::optional<Bytes> DesPass(bool encrypt, ByteSpan key, ByteSpan iv, ByteSpan input)
{
    try {
        // An empty result from Run is passed on as it is, so callers see one kind of failure
        // whether the cipher refused the input or threw.
        return OpenSslCipher::Run(CipherKind::DesCbc, encrypt, key, iv, input);
    } catch (const QuillborneFrameworkException&) {
        return std::nullopt;  // DES unavailable: reported through the failure text
    }
}

const char* DigestName(HashAlgorithm algorithm)
{
    // No default case, so a compiler can warn when a new algorithm is not listed; the return after
    // the switch serves values outside the enumeration.
    switch (algorithm) {
    case HashAlgorithm::MD5: return "MD5";
    case HashAlgorithm::SHA1: return "SHA1";
    case HashAlgorithm::SHA256: return "SHA256";
    case HashAlgorithm::SHA384: return "SHA384";
    case HashAlgorithm::SHA512: return "SHA512";
    }
    return "";
}

std::string HmacHex(const char* digest, NullableText value, NullableText keyVal)
{
    // The order turns round here: the public methods take the value first, the HMAC call takes the
    // key first.
    const std::string_view text = value.Value();
    const std::string_view key = keyVal.Value();
    return Hex(OpenSslCipher::Hmac(digest, AsBytes(key), AsBytes(text)));
}

std::string DecodeBase64Text(std::string_view text)
{
    auto bytes = Base64Codec::Decode(text);
    if (!bytes) throw QuillborneFrameworkException("The input is not a valid Base-64 string.");
    return TextOf(*bytes);
}

// ---- The AES text rule, piece by piece ----
// A save file or table text of a megabyte goes through the cipher and Base64 in pieces that stay
// in the processor's cache, instead of through a second whole-size buffer.

// 48 bytes are both whole AES blocks and whole Base64 groups.
constexpr std::size_t kPlainPiece = 48 * 256;
// 16384 characters decode to 12288 bytes. The size must stay a multiple of four, or a piece would
// end inside a Base64 quad and be refused.
constexpr std::size_t kBase64Piece = 4 * 4096;

// `out` is replaced; a buffer reused from a text of the same length is not cleared first.
void EncryptAesText(ByteSpan plain, ByteSpan key, ByteSpan iv, std::string& out)
{
    // The exact final length, counting the padding block that is added even when the text fills
    // its last block: 0 plain bytes give 16 cipher bytes and 24 characters, 16 give 32 and 44.
    out.resize(Base64Codec::EncodedLength((plain.size() / 16 + 1) * 16));
    CipherPass pass(CipherKind::Aes128Cbc, true, key, iv);
    // The 32 extra bytes leave room for the held bytes and one more cipher block on top of a full
    // piece.
    std::array<std::uint8_t, kPlainPiece + 32> buffer;
    std::size_t held = 0;  // cipher bytes not yet written as Base64 (fewer than 3 between pieces)
    char* write = out.data();
    auto flush = [&](bool all) {
        // Between pieces only whole groups of three are encoded, since a shorter group would put
        // "=" in the middle of the text. With 16 bytes held, 15 go out as 20 characters and 1
        // waits; a final block makes 17, written as 24, 44 in all.
        const std::size_t ready = all ? held : held / 3 * 3;
        Base64Codec::EncodeTo({buffer.data(), ready}, write);
        write += Base64Codec::EncodedLength(ready);
        // Moves the leftover to the front, where the next Update appends after it.
        std::memmove(buffer.data(), buffer.data() + ready, held - ready);
        held -= ready;
    };
    for (std::size_t at = 0; at < plain.size(); at += kPlainPiece) {
        auto written = pass.Update(plain.subspan(at, std::min(kPlainPiece, plain.size() - at)), buffer.data() + held);
        if (!written) throw QuillborneFrameworkException("AES encryption failed.");
        held += *written;
        flush(false);
    }
    // Must run even for an empty text, where the loop does nothing and this writes the only block.
    auto written = pass.Final(buffer.data() + held);
    if (!written) throw QuillborneFrameworkException("AES encryption failed.");
    held += *written;
    flush(true);
}

enum class AesTextOutcome { Done, BadBase64, BadCipher };

// `checked` gets how many plain bytes are known to be well-formed UTF-8: each piece is checked
// while it is still in the cache.
AesTextOutcome DecryptAesText(std::string_view text, ByteSpan key, ByteSpan iv, std::string& plain, std::size_t& checked)
{
    // Reset first, because UnAesStr may call a second time with the same variable after a failed
    // attempt.
    checked = 0;
    if (text.size() % 4 != 0) return AesTextOutcome::BadBase64;
    // The decoded size plus one spare block for the cipher to write into; the string is cut to its
    // real length only after Final. On a failed outcome its content is not a result.
    plain.assign(text.size() / 4 * 3 + 16, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(plain.data());
    CipherPass pass(CipherKind::Aes128Cbc, false, key, iv);
    std::array<std::uint8_t, kBase64Piece / 4 * 3> buffer;
    std::size_t produced = 0;
    for (std::size_t at = 0; at < text.size(); at += kBase64Piece) {
        const std::string_view piece = text.substr(at, kBase64Piece);
        // Padding is accepted only in the piece that reaches the end of the text. With 16388
        // characters, the first 16384 must have none and the last 4 may.
        const auto decoded = Base64Codec::DecodePieceTo(piece, at + piece.size() == text.size(), buffer.data());
        if (!decoded) return AesTextOutcome::BadBase64;
        const auto written = pass.Update({buffer.data(), *decoded}, out + produced);
        if (!written) return AesTextOutcome::BadCipher;
        produced += *written;
        // A character cut by the end of a piece is checked with the next one.
        checked += Utf8Text::ValidLength(std::string_view(plain).substr(checked, produced - checked));
    }
    const auto written = pass.Final(out + produced);
    if (!written) return AesTextOutcome::BadCipher;
    plain.resize(produced + *written);
    return AesTextOutcome::Done;
}

}  // namespace

// ---- Digests ----

std::string Encrypt::HashAlgorithmBase(HashAlgorithm algorithm, NullableText source, TextEncoding encoding)
{
    const std::string_view text = source.Value();
    // The converted string is a temporary that lives until the end of this statement, long enough
    // for the span taken from it.
    if (encoding == TextEncoding::ASCII) return Hex(OpenSslCipher::Digest(DigestName(algorithm), AsBytes(Utf8Text::AsciiBytes(text))));
    return Hex(OpenSslCipher::Digest(DigestName(algorithm), AsBytes(text)));
}

std::string Encrypt::Md532(NullableText value) { return HashAlgorithmBase(HashAlgorithm::MD5, value, TextEncoding::UTF8); }

std::string Encrypt::Md532(NullableText value, NullableText salt)
{
    const std::string_view text = value.Value();
    // A null salt gives the plain digest, but an empty one does not: the two brackets are still
    // appended, so the digest differs.
    if (!salt.HasValue()) return Md532(text);
    std::string salted(text);
    salted.append("『").append(salt.Value()).append("』");
    return Md532(salted);
}

std::string Encrypt::Sha1(NullableText value) { return HashAlgorithmBase(HashAlgorithm::SHA1, value, TextEncoding::UTF8); }
std::string Encrypt::Sha256(NullableText value) { return HashAlgorithmBase(HashAlgorithm::SHA256, value, TextEncoding::UTF8); }
std::string Encrypt::Sha512(NullableText value) { return HashAlgorithmBase(HashAlgorithm::SHA512, value, TextEncoding::UTF8); }

std::string Encrypt::HmacSha1(NullableText value, NullableText keyVal) { return HmacHex("SHA1", value, keyVal); }
std::string Encrypt::HmacSha256(NullableText value, NullableText keyVal) { return HmacHex("SHA256", value, keyVal); }
std::string Encrypt::HmacSha384(NullableText value, NullableText keyVal) { return HmacHex("SHA384", value, keyVal); }
std::string Encrypt::HmacSha512(NullableText value, NullableText keyVal) { return HmacHex("SHA512", value, keyVal); }
std::string Encrypt::HmacMd5(NullableText value, NullableText keyVal) { return HmacHex("MD5", value, keyVal); }
std::string Encrypt::HmacRipeMd160(NullableText value, NullableText keyVal) { return HmacHex("RIPEMD160", value, keyVal); }

std::string Encrypt::Bytes2Str(ByteSpan source, std::string_view formatStr)
{
    // A shortcut for the usual format; others are applied byte by byte with nothing put between
    // the results.
    if (formatStr == "{0:X2}") return Hex(source);
    std::string out;
    for (std::uint8_t byte : source) Utility::Text::AppendFormat(out, formatStr, byte);
    return out;
}

Encrypt::Bytes Encrypt::Str2Bytes(NullableText source)
{
    std::string digits(source.Value());
    // Only blanks are dropped, and before the count: "0A FF" becomes four digits and two bytes. A
    // tab stays and is refused as a non-digit.
    std::erase(digits, ' ');
    if (digits.size() % 2 != 0) throw QuillborneFrameworkException("The hex text has an odd number of digits.");
    auto bytes = HexPairs(digits);
    if (!bytes) throw QuillborneFrameworkException("The hex text holds a character that is not a hex digit.");
    return std::move(*bytes);
}

Encrypt::Bytes Encrypt::FormatByte(NullableText strVal, TextEncoding encoding)
{
    return DeriveKey(strVal.Value(), encoding).Copy();
}

// ---- AES ----

std::string Encrypt::AesStr(NullableText value, NullableText keyVal, NullableText ivVal)
{
    std::string out;
    AesStrTo(value, keyVal, ivVal, out);
    return out;
}

void Encrypt::AesStrTo(NullableText value, NullableText keyVal, NullableText ivVal, std::string& out)
{
    // `value` must not view the storage of `out`, which is resized and overwritten while the text
    // is read. Both keys are derived first, so a key text that is too short throws with `out`
    // untouched.
    const std::string_view text = value.Value();
    const SecretBytes key = DeriveKey(keyVal.Value(), TextEncoding::UTF8);
    const SecretBytes iv = DeriveKey(ivVal.Value(), TextEncoding::UTF8);
    EncryptAesText(AsBytes(text), key.Span(), iv.Span(), out);
}

std::string Encrypt::UnAesStr(NullableText value, NullableText keyVal, NullableText ivVal)
{
    const std::string_view text = value.Value();
    const SecretBytes key = DeriveKey(keyVal.Value(), TextEncoding::UTF8);
    const SecretBytes iv = DeriveKey(ivVal.Value(), TextEncoding::UTF8);
    std::string plain;
    std::size_t checked = 0;
    AesTextOutcome outcome = DecryptAesText(text, key.Span(), iv.Span(), plain, checked);
    // Rare: a text broken into lines. Only then is a compact copy made.
    if (outcome == AesTextOutcome::BadBase64 && Base64Codec::HasSkipped(text))
        outcome = DecryptAesText(Base64Codec::WithoutSkipped(text), key.Span(), iv.Span(), plain, checked);
    // Reached after the second attempt too, so a text that is still bad without its line breaks
    // ends here.
    if (outcome == AesTextOutcome::BadBase64) throw QuillborneFrameworkException("The AES text is not a valid Base-64 string.");
    if (outcome == AesTextOutcome::BadCipher)
        throw QuillborneFrameworkException("The AES text can not be decrypted: wrong key or IV, or a damaged text.");
    // Bytes released by Final were not checked in the loop, so the known length can stop before
    // the end of the text.
    const std::size_t known = std::min(checked, plain.size());
    return Utf8Text::FromBytes(std::move(plain), known);
}

std::optional<Encrypt::Bytes> Encrypt::AesByte(ByteSpan data, NullableText keyVal, NullableText ivVal)
{
    // Unlike the AES text rule there is no minimum length, as short texts are padded, and the
    // 32-byte key selects AES-256. UnAesByte must use the same two lengths.
    const SecretBytes key = PaddedKey(keyVal.Value(), 32);
    const SecretBytes iv = PaddedKey(ivVal.Value(), 16);
    return OpenSslCipher::Run(CipherKind::Aes256Cbc, true, key.Span(), iv.Span(), data);
}

std::optional<Encrypt::Bytes> Encrypt::UnAesByte(ByteSpan data, NullableText keyVal, NullableText ivVal)
{
    const SecretBytes key = PaddedKey(keyVal.Value(), 32);
    const SecretBytes iv = PaddedKey(ivVal.Value(), 16);
    return OpenSslCipher::Run(CipherKind::Aes256Cbc, false, key.Span(), iv.Span(), data);
}

// ---- DES, hyphenated hex ----

std::optional<std::string> Encrypt::TryDes(NullableText value, NullableText keyVal, NullableText ivVal)
{
    // Null is settled first because Get() is dereferenced below.
    if (!value.HasValue() || !keyVal.HasValue() || !ivVal.HasValue()) return std::nullopt;
    auto key = DesKeyBytes(*keyVal.Get(), kDesKeyLength);
    auto iv = DesKeyBytes(*ivVal.Get(), kDesKeyLength);
    if (!key || !iv) return std::nullopt;
    const SecretBytes secret(std::move(*key));
    if (IsWeakDesKey(secret.Span())) return std::nullopt;
    auto cipher = DesPass(true, secret.Span(), *iv, AsBytes(*value.Get()));
    if (!cipher) return std::nullopt;
    // One 8-byte block prints as 16 digits and 7 hyphens.
    return Hex(*cipher, '-');
}

std::optional<std::string> Encrypt::TryUnDes(NullableText value, NullableText keyVal, NullableText ivVal)
{
    if (!value.HasValue() || !keyVal.HasValue() || !ivVal.HasValue()) return std::nullopt;
    auto key = DesKeyBytes(*keyVal.Get(), kDesKeyLength);
    auto iv = DesKeyBytes(*ivVal.Get(), kDesKeyLength);
    if (!key || !iv) return std::nullopt;
    const SecretBytes secret(std::move(*key));
    if (IsWeakDesKey(secret.Span())) return std::nullopt;

    // Each piece between hyphens is one byte of one or two hex digits.
    Bytes cipher;
    std::string_view rest = *value.Get();
    while (true) {
        const std::size_t hyphen = rest.find('-');
        const std::string_view piece = rest.substr(0, hyphen);
        // An empty piece covers an empty text, a hyphen at either end and two in a row; all are
        // refused.
        if (piece.empty() || piece.size() > 2) return std::nullopt;
        int byte = 0;
        for (char c : piece) {
            const int digit = HexDigit(c);
            if (digit < 0) return std::nullopt;
            // A single digit stands for its own value: "A-0F" gives the bytes 0A and 0F.
            byte = byte * 16 + digit;
        }
        cipher.push_back(static_cast<std::uint8_t>(byte));
        // Must leave before the next line: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        if (hyphen == std::string_view::npos) break;
        rest.remove_prefix(hyphen + 1);
    }
    auto plain = DesPass(false, secret.Span(), *iv, cipher);
    if (!plain) return std::nullopt;
    return TextOf(*plain);
}

std::string Encrypt::Des(NullableText value, NullableText keyVal, NullableText ivVal)
{
    // The failure text comes back as an ordinary string; callers that must tell it from a cipher
    // text use TryDes.
    return TryDes(value, keyVal, ivVal).value_or(std::string(kDesFailure));
}

std::string Encrypt::UnDes(NullableText value, NullableText keyVal, NullableText ivVal)
{
    return TryUnDes(value, keyVal, ivVal).value_or(std::string(kUnDesFailure));
}

// ---- DES, Base64 of hex ----

std::string Encrypt::DESEnCode(NullableText pToEncrypt, NullableText sKey)
{
    const std::string_view text = pToEncrypt.Value();
    const SecretBytes key = DesFieldKey(sKey.Value());
    auto cipher = OpenSslCipher::Run(CipherKind::DesCbc, true, key.Span(), key.Span(), AsBytes(text));
    if (!cipher) throw QuillborneFrameworkException("DES encryption failed.");
    // The Base64 wraps the hex characters, not the cipher bytes: 8 cipher bytes become 16 digits
    // and then 24 characters. DESDeCode undoes the two layers in reverse order.
    return Base64Codec::Encode(AsBytes(Hex(*cipher)));
}

std::string Encrypt::DESDeCode(NullableText code, NullableText sKey)
{
    const std::string_view text = code.Value();
    const SecretBytes key = DesFieldKey(sKey.Value());
    auto hex = Base64Codec::Decode(text);
    if (!hex) throw QuillborneFrameworkException("The DES text is not a valid Base-64 string.");
    // The peers' decoder reads whole pairs only, so a trailing single digit is dropped; a damaged
    // text still fails at the cipher's padding check.
    auto cipher = HexPairs({reinterpret_cast<const char*>(hex->data()), hex->size()}, OddDigit::Ignore);
    if (!cipher) throw QuillborneFrameworkException("The DES text holds a character that is not a hex digit.");
    auto plain = OpenSslCipher::Run(CipherKind::DesCbc, false, key.Span(), key.Span(), *cipher);
    if (!plain) throw QuillborneFrameworkException("The DES text can not be decrypted: wrong key or a damaged text.");
    return TextOf(*plain);
}

// ---- Triple DES ----

std::optional<std::string> Encrypt::TryDes3(NullableText source, NullableText keyVal)
{
    if (!source.HasValue() || !keyVal.HasValue()) return std::nullopt;
    auto key = Des3Key(*keyVal.Get());
    if (!key) return std::nullopt;
    // The IV is empty because ECB mode takes none.
    auto cipher = OpenSslCipher::Run(CipherKind::DesEde2Ecb, true, key->Span(), {}, AsBytes(*source.Get()));
    if (!cipher) return std::nullopt;
    return Hex(*cipher);
}

std::optional<std::string> Encrypt::TryUnDes3(NullableText source, NullableText keyVal)
{
    if (!source.HasValue() || !keyVal.HasValue()) return std::nullopt;
    std::string digits(*source.Get());
    std::erase(digits, ' ');
    // Here an odd count gives nullopt, where Str2Bytes throws.
    auto cipher = HexPairs(digits);
    auto key = Des3Key(*keyVal.Get());
    if (!cipher || !key) return std::nullopt;
    auto plain = OpenSslCipher::Run(CipherKind::DesEde2Ecb, false, key->Span(), {}, *cipher);
    if (!plain) return std::nullopt;
    return TextOf(*plain);
}

std::string Encrypt::Des3(NullableText source, NullableText keyVal)
{
    return TryDes3(source, keyVal).value_or(std::string(kDes3Failure));
}

std::string Encrypt::UnDes3(NullableText source, NullableText keyVal)
{
    return TryUnDes3(source, keyVal).value_or(std::string(kUnDes3Failure));
}

// ---- RSA ----

std::string Encrypt::Rsa(NullableText source, NullableText publicKey)
{
    const std::string_view text = source.Value();
    auto der = Base64Codec::Decode(publicKey.Value());
    if (!der) throw QuillborneFrameworkException("The RSA public key text is not a valid Base-64 string.");
    return Base64Codec::Encode(OpenSslCipher::RsaOaepEncrypt(*der, AsBytes(text)));
}

std::string Encrypt::UnRsa(NullableText source, NullableText privateKey)
{
    const std::string_view text = source.Value();
    auto der = Base64Codec::Decode(privateKey.Value());
    if (!der) throw QuillborneFrameworkException("The RSA private key text is not a valid Base-64 string.");
    // Moved into SecretBytes before the cipher text is decoded, so the key is wiped even when the
    // next step throws.
    const SecretBytes key(std::move(*der));
    auto cipher = Base64Codec::Decode(text);
    if (!cipher) throw QuillborneFrameworkException("The RSA text is not a valid Base-64 string.");
    return TextOf(OpenSslCipher::RsaOaepDecrypt(key.Span(), *cipher));
}

// ---- Base64 ----

std::string Encrypt::Base64(NullableText value) { return Base64Codec::Encode(AsBytes(value.Value())); }
std::string Encrypt::UnBase64(NullableText value) { return DecodeBase64Text(value.Value()); }
std::string Encrypt::Base64Encrypt(NullableText value) { return Base64(value); }
std::string Encrypt::Base64Decrypt(NullableText ciphervalue) { return UnBase64(ciphervalue); }

// Lets a caller tell a missing DES from a bad key or text, since TryDes and TryUnDes answer
// nullopt to both.
bool Encrypt::IsDesAvailable() { return OpenSslCipher::IsAvailable(CipherKind::DesCbc); }

}  // namespace Quillborne::Framework
