// Dotted version texts (manifest versions, the stored package version): the text splits at
// its first "|" into two versions to compare.
#include "assets/manifest/DottedVersion.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

using Quillborne::Framework::Assets::DottedVersion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = Quillborne::Fuzz::AsText(data, size);
    const std::size_t bar = text.find('|');
    const std::string_view left = text.substr(0, bar);
    const std::string_view right = bar == std::string_view::npos ? left : text.substr(bar + 1);
    const auto parsed = DottedVersion::Parse(left);
    if (parsed) {
        // Its own text reads back as the same version.
        const auto again = DottedVersion::Parse(parsed->ToString());
        if (!again || *again != *parsed || again->Count() != parsed->Count()) std::abort();
    }
    const auto order = DottedVersion::Compare(left, right);
    if (order.has_value() != (parsed && DottedVersion::IsValid(right))) std::abort();
    if (order && left == right && *order != std::strong_ordering::equal) std::abort();
    return 0;
}
