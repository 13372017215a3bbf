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

struct AdCallbackInfo {
    // The load or show this report answers; 0 when the SDK made the request itself (a reload
    // after close), which no caller asked for.
    AdRequestId requestId = 0;
    std::map<std::string, std::string> values;
};

}  // namespace Engine
