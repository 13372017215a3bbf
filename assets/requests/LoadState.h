// Where one asset request stands in its load. A failed load also ends Loaded, with its error set.
#pragma once

#include <cstdint>

namespace Quillborne::Framework::Assets {

enum class LoadState : std::int32_t { Init = 0, Loading = 1, Loaded = 2, Unload = 3 };

const char* ToString(LoadState state);

}  // namespace Quillborne::Framework::Assets
