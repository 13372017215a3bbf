// The protected text container: growth by hand, so the outgrown buffer is wiped before release.
#include "platform/engine/SecureString.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

// Collects characters in a hand-grown buffer and overwrites its full capacity, not just the used
// length, before the memory is released.
SecureString::~SecureString() { ZeroFill({m_buffer.get(), m_capacity}); }

void SecureString::AppendChar(char c)
{
    if (m_length == m_capacity) {
        // Capacity runs 16, 32, 64 and so on; the minimum gives the first append room, as doubling
        // 0 would not.
        const std::size_t capacity = std::max<std::size_t>(16, m_capacity * 2);
        auto grown = std::make_unique<char[]>(capacity);
        std::copy_n(m_buffer.get(), m_length, grown.get());
        // Must come before the assignment below, which frees the old buffer.
        ZeroFill({m_buffer.get(), m_capacity});
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    m_buffer[m_length++] = c;
}

void SecureString::Clear()
{
    // The buffer and its capacity stay for reuse.
    ZeroFill({m_buffer.get(), m_capacity});
    m_length = 0;
}

std::size_t SecureString::CopyTo(std::span<char> buffer) const
{
    if (buffer.size() < m_length) throw std::out_of_range("SecureString.CopyTo: the buffer is too short.");
    std::copy_n(m_buffer.get(), m_length, buffer.data());
    return m_length;
}

void SecureString::ZeroFill(std::span<char> bytes)
{
    volatile char* at = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) at[i] = 0;
}

}  // namespace Engine
