// The log form of bundle positions.
#include "assets/manifest/PooledArray.h"

namespace Quillborne::Framework::Assets {

std::string JoinPositions(const Positions& positions)
{
    std::string joined;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) joined += ',';
        joined += std::to_string(positions[i]);
    }
    return joined;
}

}  // namespace Quillborne::Framework::Assets
