// Reads of a fixed-size value from any byte position, in the machine's byte order: the one
// way the fast readers and hashes take words out of a byte buffer.
#pragma once

#include <cstring>
#include <type_traits>

namespace Quillborne::Framework::Utility {

template <typename T>
    requires std::is_trivially_copyable_v<T>
T LoadUnaligned(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}  // namespace Quillborne::Framework::Utility
