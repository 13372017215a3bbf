// The one engine World a fuzz target reads through: made at the first call with its own
// temporary data root (removed at exit), the console echo off and the engine's component
// classes registered, so that each input costs only the reading itself.
#pragma once

#include "platform/engine/World.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quillborne::Fuzz {

Engine::World& FuzzWorld();

// The input as the text a reader receives.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Quillborne::Fuzz
