// The version manifest reader over any bytes: a manifest it takes must satisfy its own rules
// and come back the same through the writer.
#include "assets/manifest/Versions.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

using Quillborne::Framework::Assets::Versions;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = Versions::Read(Quillborne::Fuzz::AsText(data, size), false);
    if (!read) {
        if (read.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const Versions& versions = *read.versions;
    if (!versions.Problem().empty()) std::abort();
    const std::string written = versions.Serialize();
    const auto again = Versions::Read(written, false);
    if (!again || again.versions->Serialize() != written) std::abort();
    (void)versions.ToString();
    return 0;
}
