// The platform's protected text container: the characters live in one buffer that is
// zero-filled whenever it is cleared, outgrown or destroyed, so no copy of the text is
// left behind in freed memory. Not copyable, for the same reason.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace Engine {

class SecureString {
public:
    SecureString() = default;
    SecureString(const SecureString&) = delete;
    SecureString& operator=(const SecureString&) = delete;
    ~SecureString();

    void AppendChar(char c);
    void Clear();
    std::size_t Length() const { return m_length; }

    // Copies the characters into the front of buffer and returns how many; throws
    // std::out_of_range, copying nothing, when the buffer is shorter than Length().
    std::size_t CopyTo(std::span<char> buffer) const;

    // The whole buffer, spare room included, for checks that a cleared container holds only zeros.
    std::span<const char> RawStorage() const { return {m_buffer.get(), m_capacity}; }

    // Writes zeros the optimiser may not remove, as it may for a buffer about to be freed.
    static void ZeroFill(std::span<char> bytes);

private:
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_length = 0;
};

}  // namespace Engine
