// Names of the load states, for logs and dumps.
#include "assets/requests/LoadState.h"

namespace Quillborne::Framework::Assets {

const char* ToString(LoadState state)
{
    switch (state) {
    case LoadState::Init: return "Init";
    case LoadState::Loading: return "Loading";
    case LoadState::Loaded: return "Loaded";
    case LoadState::Unload: return "Unload";
    }
    return "Unknown";
}

}  // namespace Quillborne::Framework::Assets
