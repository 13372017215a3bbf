// Whether this build runs under AddressSanitizer, whose allocator takes the C library's place:
// pooled storage then hands out plain heap blocks, and the heap's own figures stand still.
#pragma once

namespace Engine {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace Engine
