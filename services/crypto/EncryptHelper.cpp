// EncryptHelper: the shared AES key slot, guarded so that a pair set for one operation never
// outlives it, and the byte layout of the table-text header.
#include "services/crypto/EncryptHelper.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/SecureWipe.h"

#include <algorithm>
#include <stdexcept>

namespace Quillborne::Framework {

namespace {

// The old text is wiped before the new one is copied in, so text must not view the string the slot
// itself holds. A missing text stores nothing new.
void Assign(std::optional<std::string>& slot, NullableText text)
{
    SecureWipe(slot);
    if (text.HasValue()) slot.emplace(*text.Get());
}

Encrypt::ByteSpan AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

EncryptHelper::ScopedKey::ScopedKey(NullableText key, NullableText vector)
    : ScopedKey(EncryptHelper::Instance(), key, vector)
{
}

// m_hold takes the lock before the body runs and keeps it for the whole scope. SetAesKey locks
// again on the same thread, which works because the mutex is recursive.
EncryptHelper::ScopedKey::ScopedKey(EncryptHelper& helper, NullableText key, NullableText vector)
    : m_helper(helper), m_hold(helper.m_lock)
{
    m_helper.SetAesKey(key, vector);
}

// The body runs before m_hold is destroyed, so the pair is gone before a waiting thread gets the
// lock. It goes to none, not back to an earlier pair: the defaults from the constructor last until
// the first scope ends, and an inner scope on the same thread also clears the outer one's pair.
EncryptHelper::ScopedKey::~ScopedKey() { m_helper.SetAesKey(std::nullopt, std::nullopt); }

EncryptHelper::EncryptHelper()
{
    const BuildSettings& settings = BuildSettings::Instance();
    _aesKey = settings.Find("EncryptDefaultKey");
    _aesVector = settings.Find("EncryptDefaultIV");
}

EncryptHelper::~EncryptHelper()
{
    SecureWipe(_aesKey);
    SecureWipe(_aesVector);
}

void EncryptHelper::SetAesKey(NullableText key, NullableText vector)
{
    std::lock_guard lock(m_lock);
    Assign(_aesKey, key);
    Assign(_aesVector, vector);
}

bool EncryptHelper::HasAesKey() const
{
    std::lock_guard lock(m_lock);
    // True with just one of the two held, so it does not promise that an AES call will succeed.
    return _aesKey.has_value() || _aesVector.has_value();
}

std::string EncryptHelper::AesStr(NullableText value)
{
    // The key and IV are passed as views into the members. Holding the lock through the whole
    // cipher run keeps SetAesKey on another thread from wiping them midway.
    std::lock_guard lock(m_lock);
    return Encrypt::AesStr(value, _aesKey, _aesVector);
}

void EncryptHelper::AesStrTo(NullableText value, std::string& out)
{
    std::lock_guard lock(m_lock);
    Encrypt::AesStrTo(value, _aesKey, _aesVector, out);
}

std::string EncryptHelper::UnAesStr(NullableText value)
{
    std::lock_guard lock(m_lock);
    return Encrypt::UnAesStr(value, _aesKey, _aesVector);
}

std::optional<EncryptHelper::Bytes> EncryptHelper::AesByte(ByteSpan value)
{
    std::lock_guard lock(m_lock);
    return Encrypt::AesByte(value, _aesKey, _aesVector);
}

std::optional<EncryptHelper::Bytes> EncryptHelper::UnAesByte(ByteSpan value)
{
    std::lock_guard lock(m_lock);
    return Encrypt::UnAesByte(value, _aesKey, _aesVector);
}

EncryptHelper::Bytes EncryptHelper::OffsetByte(ByteSpan source, std::uint32_t offset) const
{
    // Summed in 64 bits, so an offset near 2^32 cannot wrap. Offset 2 with a 20-byte source gives
    // head 32 and total 52.
    const std::uint64_t head = std::uint64_t{offset} + kHeaderLength;
    const std::uint64_t total = head + source.size();
    if (total >= (std::uint64_t{1} << 31)) throw std::out_of_range("The table text is too long for its header.");

    Bytes bytes(static_cast<std::size_t>(total), 0);
    std::copy(kHeaderText.begin(), kHeaderText.end(), bytes.begin());
    // The rest of the header repeats the source's bytes at the same places, as far as it reaches.
    const std::size_t repeated = std::min<std::size_t>(static_cast<std::size_t>(head), source.size());
    // With head 32 and 20 source bytes, bytes 11 to 19 are repeated and 20 to 31 stay zero. A
    // source of 11 bytes or fewer has nothing to repeat, and without this test the copy range
    // would run backwards.
    if (repeated > kHeaderText.size())
        std::copy(source.begin() + kHeaderText.size(), source.begin() + repeated, bytes.begin() + kHeaderText.size());
    std::copy(source.begin(), source.end(), bytes.begin() + static_cast<std::ptrdiff_t>(head));
    return bytes;
}

EncryptHelper::Bytes EncryptHelper::OffsetByte(std::string_view source, std::uint32_t offset) const
{
    return OffsetByte(AsBytes(source), offset);
}

EncryptHelper::Bytes EncryptHelper::UnOffsetByte(ByteSpan source, std::uint32_t offset) const
{
    const std::uint64_t head = std::uint64_t{offset} + kHeaderLength;
    // The header's content is not checked, so the offset must be the one used for wrapping. An
    // input of exactly head bytes gives an empty result.
    if (source.size() < head) throw QuillborneFrameworkException("The table text is shorter than its header.");
    return Bytes(source.begin() + static_cast<std::ptrdiff_t>(head), source.end());
}

EncryptHelper::Bytes EncryptHelper::UnOffsetByte(std::string_view source, std::uint32_t offset) const
{
    return UnOffsetByte(AsBytes(source), offset);
}

void EncryptHelper::CopyTo(ByteSpan source, std::span<std::uint8_t> dest, std::uint32_t o)
{
    // Diagnostics only: these are not faults.
    Log::Write(LogLevel::Debug, Utility::Text::Format("dest length: {0}", dest.size()));
    Log::Write(LogLevel::Debug, Utility::Text::Format("source length: {0}", source.size()));
    // Testing o first keeps the unsigned subtraction from wrapping. With a dest of 10 and o = 4,
    // up to 6 bytes fit.
    if (o > dest.size() || source.size() > dest.size() - o)
        throw std::out_of_range("Destination array was not long enough.");
    std::copy(source.begin(), source.end(), dest.begin() + o);
}

}  // namespace Quillborne::Framework
