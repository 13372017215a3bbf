// How a downloaded file is checked before it replaces its target.
#pragma once

#include <cstdint>

namespace Quillborne::Framework::Assets {

enum class VerifyBy : std::int32_t { Size = 0, CRC = 1 };

}  // namespace Quillborne::Framework::Assets
