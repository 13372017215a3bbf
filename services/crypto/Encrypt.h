// Text-in, text-out digests and ciphers whose byte-level forms the game server, existing save
// files and table texts depend on: upper-case hex digests and HMACs, the AES text rule, the byte
// AES variant, two DES text forms, triple DES, RSA-OAEP and Base64.
#pragma once

#include "services/crypto/NullableText.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

// How a text becomes bytes: UTF8 keeps the text's own bytes; ASCII gives one byte per character,
// "?" for a character outside ASCII.
enum class TextEncoding { UTF8, ASCII };

enum class HashAlgorithm { MD5, SHA1, SHA256, SHA384, SHA512 };

// Failures, as the peers of these texts expect them: a missing required text throws
// std::invalid_argument with NullableText::kMissingMessage; a key text of the wrong form throws
// std::invalid_argument; bad input (Base64, hex, padding, keys of RSA) throws
// QuillborneFrameworkException. No message ever holds a key. Thread-safe: no state.
class Encrypt {
public:
    Encrypt() = delete;

    using Bytes = std::vector<std::uint8_t>;
    using ByteSpan = std::span<const std::uint8_t>;

    // The texts that Des, UnDes, Des3 and UnDes3 return instead of a result.
    static constexpr std::string_view kDesFailure = "转换出错！";
    static constexpr std::string_view kUnDesFailure = "解密出错！";
    static constexpr std::string_view kDes3Failure = "TripleDES加密出现错误";
    static constexpr std::string_view kUnDes3Failure = "TripleDES解密出现错误";

    // ---- Digests: upper-case hex of the digest of the text's UTF-8 bytes ----
    static std::string Md532(NullableText value);
    // MD5 of value + "『" + salt + "』"; of value alone when salt is missing.
    static std::string Md532(NullableText value, NullableText salt);
    static std::string Sha1(NullableText value);
    static std::string Sha256(NullableText value);
    static std::string Sha512(NullableText value);
    // The key is the UTF-8 bytes of keyVal (an empty key is allowed, a missing one is not).
    static std::string HmacSha1(NullableText value, NullableText keyVal);
    static std::string HmacSha256(NullableText value, NullableText keyVal);
    static std::string HmacSha384(NullableText value, NullableText keyVal);
    static std::string HmacSha512(NullableText value, NullableText keyVal);
    static std::string HmacMd5(NullableText value, NullableText keyVal);
    static std::string HmacRipeMd160(NullableText value, NullableText keyVal);

    static std::string HashAlgorithmBase(HashAlgorithm algorithm, NullableText source, TextEncoding encoding);
    // Each byte formatted with `formatStr` (composite formatting, e.g. "{0:X2}" or "{0:x2}").
    static std::string Bytes2Str(ByteSpan source, std::string_view formatStr);
    // Blanks removed, then each pair of hex digits one byte; an odd digit count or a character that
    // is not a hex digit throws QuillborneFrameworkException.
    static Bytes Str2Bytes(NullableText source);

    // ---- AES text rule: AES-128-CBC, PKCS#7, keys by FormatByte, Base64 cipher text ----
    static std::string AesStr(NullableText value, NullableText keyVal, NullableText ivVal);
    // AesStr's text into `out`, replacing what it held: a caller that encrypts often keeps one
    // buffer. `value` must not view `out` itself. A failure throws as AesStr does, leaving `out`
    // unspecified.
    static void AesStrTo(NullableText value, NullableText keyVal, NullableText ivVal, std::string& out);
    static std::string UnAesStr(NullableText value, NullableText keyVal, NullableText ivVal);

    // ---- AES bytes: AES-256-CBC, key and IV texts blank-padded to 32 and 16 characters ----
    // Nullopt when the cipher fails; a missing key or IV text throws.
    static std::optional<Bytes> AesByte(ByteSpan data, NullableText keyVal, NullableText ivVal);
    static std::optional<Bytes> UnAesByte(ByteSpan data, NullableText keyVal, NullableText ivVal);

    // ---- DES, hyphenated hex ("0A-1B-2C"): DES-CBC, PKCS#7, the first 8 characters of each text ----
    static std::string Des(NullableText value, NullableText keyVal, NullableText ivVal);
    static std::string UnDes(NullableText value, NullableText keyVal, NullableText ivVal);
    // The same with failure as nullopt, so that it can never be mistaken for a result.
    static std::optional<std::string> TryDes(NullableText value, NullableText keyVal, NullableText ivVal);
    static std::optional<std::string> TryUnDes(NullableText value, NullableText keyVal, NullableText ivVal);

    // ---- DES, Base64 of upper-case hex: key and IV both the 8 characters of sKey ----
    static std::string DESEnCode(NullableText pToEncrypt, NullableText sKey);
    static std::string DESDeCode(NullableText code, NullableText sKey);

    // ---- Two-key triple DES, ECB, PKCS#7, key by FormatByte; upper-case hex ----
    static std::string Des3(NullableText source, NullableText keyVal);
    static std::string UnDes3(NullableText source, NullableText keyVal);
    static std::optional<std::string> TryDes3(NullableText source, NullableText keyVal);
    static std::optional<std::string> TryUnDes3(NullableText source, NullableText keyVal);

    // ---- RSA-OAEP (SHA-1), Base64 cipher text. The caller gives the key as Base64 DER text
    // (line breaks allowed): subject public key information for Rsa, PKCS#8 for UnRsa. ----
    static std::string Rsa(NullableText source, NullableText publicKey);
    static std::string UnRsa(NullableText source, NullableText privateKey);

    // ---- Base64 of the UTF-8 bytes, and back (UTF-8 is also the platform's default encoding) ----
    static std::string Base64(NullableText value);
    static std::string UnBase64(NullableText value);
    static std::string Base64Encrypt(NullableText value);
    static std::string Base64Decrypt(NullableText ciphervalue);

    // Key bytes from a key text: its bytes in `encoding` as Base64, the first 16 characters of that
    // upper-cased, and their bytes. Needs a text of at least 10 bytes (std::invalid_argument).
    static Bytes FormatByte(NullableText strVal, TextEncoding encoding);

    // False when OpenSSL's legacy provider is missing: DESEnCode and DESDeCode then throw, and Des
    // and UnDes return their failure texts.
    static bool IsDesAvailable();
};

}  // namespace Quillborne::Framework
