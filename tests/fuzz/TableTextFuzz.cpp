// One table text as the packer stores it: the header cut from the raw bytes, the body decoded
// (the first byte says whether the tables are encrypted), then split into row lines.
#include "kernel/base/QuillborneFrameworkException.h"
#include "services/tables/TableText.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

using namespace Quillborne::Framework;
using TableConfig::TableText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool encrypted = (data[0] & 1) != 0;
    const std::string_view raw = Quillborne::Fuzz::AsText(data + 1, size - 1);
    std::string body, error;
    if (!TableText::StripHeader(raw, "LanguageTableConfig", body, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string plain;
    try {
        plain = TableText::DecodeBody(body, encrypted);
    } catch (const QuillborneFrameworkException&) {
        return 0;
    }
    std::size_t lines = 0;
    TableText::ForEachLine(plain, [&](std::string_view line, std::string_view trimmed) {
        if (trimmed.empty() || trimmed.size() > line.size()) std::abort();
        ++lines;
    });
    (void)lines;
    return 0;
}
