// The protected container's text in and out, wiping the scratch copy on every path.
#include "kernel/utility/SecureStringExtensions.h"

#include <memory>
#include <span>

namespace Quillborne::Framework {
namespace {

// Owns the scratch copy of a secret: zero-filled before it is released, however the scope ends.
class ScratchBuffer {
public:
    explicit ScratchBuffer(std::size_t size) : m_data(std::make_unique<char[]>(size)), m_size(size) {}
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer() { Engine::SecureString::ZeroFill(Span()); }

    std::span<char> Span() const { return {m_data.get(), m_size}; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size;
};

}  // namespace

Engine::SecureString* SecureStringExtensions::SetValue(Engine::SecureString* ss, std::string_view str)
{
    if (!ss) return nullptr;
    ss->Clear();
    for (const char c : str) ss->AppendChar(c);
    return ss;
}

std::string SecureStringExtensions::GetValue(const Engine::SecureString* ss)
{
    if (!ss || ss->Length() == 0) return {};
    ScratchBuffer scratch(ss->Length());
    const std::size_t copied = ss->CopyTo(scratch.Span());
    return std::string(scratch.Span().data(), copied);
}

}  // namespace Quillborne::Framework
