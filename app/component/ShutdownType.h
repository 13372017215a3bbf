// How the application ends through ComponentBoot::Shutdown.
#pragma once

#include <cstdint>

namespace Quillborne::AppComponent {

enum class ShutdownType : std::int32_t { None = 0, Restart = 1, Quit = 2 };

}  // namespace Quillborne::AppComponent
