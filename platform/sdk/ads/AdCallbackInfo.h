// What the ad SDK stand-in hands with its reports: the id of the request a report answers and
// the key-value callback information a real mediation layer would carry (network, revenue...).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Engine {

// Every load and show answers a fresh id (from 1, never reused by the same SDK); 0 is none.
using AdRequestId = std::uint64_t;

// Extras of a load: text to text, handed to the mediation layer as given.
using AdExtras = std::map<std::string, std::string>;

// The extra keys and values the SDK understands for sizes and orientation.
namespace AdExtraKeys {
inline constexpr const char* BannerWidth = "banner_width";
inline constexpr const char* BannerHeight = "banner_height";
// "1": the banner size is in screen pixels; "0": in the SDK's own units.
inline constexpr const char* BannerInPixels = "banner_in_pixels";
inline constexpr const char* AdaptiveWidth = "adaptive_width";
inline constexpr const char* AdaptiveOrientation = "adaptive_orientation";
inline constexpr const char* OrientationPortrait = "portrait";
inline constexpr const char* NativeWidth = "native_width";
inline constexpr const char* NativeHeight = "native_height";
inline constexpr const char* NativeInPixels = "native_in_pixels";
}  // namespace AdExtraKeys

struct AdCallbackInfo {
    // The load or show this report answers; 0 when the SDK made the request itself (a reload
    // after close), which no caller asked for.
    AdRequestId requestId = 0;
    std::map<std::string, std::string> values;
};

}  // namespace Engine
