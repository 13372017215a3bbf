// The process's holder of the AES key and IV texts in use, and the header wrap of table texts.
// Callers set a pair through ScopedKey, run their AES operations, and the pair is cleared again
// however the scope ends.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "services/crypto/Encrypt.h"
#include "services/crypto/NullableText.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

class EncryptHelper final : public Singleton<EncryptHelper> {
public:
    using Bytes = Encrypt::Bytes;
    using ByteSpan = Encrypt::ByteSpan;

    // Sets the pair for its lifetime and clears it (none, none) when it ends, also by an
    // exception. While it lives it holds the helper's lock, so a ScopedKey on another thread
    // waits instead of swapping the pair under it.
    class ScopedKey {
    public:
        ScopedKey(NullableText key, NullableText vector);
        ScopedKey(EncryptHelper& helper, NullableText key, NullableText vector);
        ~ScopedKey();
        ScopedKey(const ScopedKey&) = delete;
        ScopedKey& operator=(const ScopedKey&) = delete;

    private:
        EncryptHelper& m_helper;
        std::unique_lock<std::recursive_mutex> m_hold;
    };

    ~EncryptHelper() override;

    // Either text may be none; the old texts are wiped from memory.
    void SetAesKey(NullableText key, NullableText vector);
    // Whether a key or an IV text is held (their values are never shown).
    bool HasAesKey() const;

    // Encrypt's AES operations with the held pair; a missing text throws as there.
    std::string AesStr(NullableText value);
    void AesStrTo(NullableText value, std::string& out);
    std::string UnAesStr(NullableText value);
    std::optional<Bytes> AesByte(ByteSpan value);
    std::optional<Bytes> UnAesByte(ByteSpan value);

    // The table-text header: "quillborne!", then the source's own bytes 11 to offset + 29 (zero past
    // its end), then the whole source. A result of 2^31 bytes or more throws std::out_of_range.
    Bytes OffsetByte(ByteSpan source, std::uint32_t offset) const;
    Bytes OffsetByte(std::string_view source, std::uint32_t offset) const;
    // Drops the first offset + 30 bytes; a shorter input throws QuillborneFrameworkException.
    Bytes UnOffsetByte(ByteSpan source, std::uint32_t offset) const;
    Bytes UnOffsetByte(std::string_view source, std::uint32_t offset) const;

    // Logs the two lengths as errors, then copies all of source into dest from index o. A dest
    // too short throws std::out_of_range and is left untouched.
    static void CopyTo(ByteSpan source, std::span<std::uint8_t> dest, std::uint32_t o);

    static constexpr std::string_view kHeaderText = "quillborne!";
    static constexpr std::size_t kHeaderLength = 30;  // plus the offset

private:
    friend class Singleton<EncryptHelper>;
    // The build's default pair (EncryptDefaultKey, EncryptDefaultIV); none where the build has none.
    EncryptHelper();

    mutable std::recursive_mutex m_lock;
    std::optional<std::string> _aesKey;
    std::optional<std::string> _aesVector;
};

}  // namespace Quillborne::Framework
