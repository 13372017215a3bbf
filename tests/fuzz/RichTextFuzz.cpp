// Rich texts: any GUI text (log messages, command answers) is parsed into spans before it is
// drawn.
#include "platform/gui/RichText.h"
#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = Quillborne::Fuzz::AsText(data, size);
    std::size_t visible = 0;
    for (const Engine::RichTextSpan& span : Engine::RichText::Parse(text)) {
        if (span.text.empty()) std::abort();
        visible += span.text.size();
    }
    // Tags only ever come out, so the visible text is never longer than the input.
    if (visible > text.size()) std::abort();
    if (Engine::RichText::Plain(text).size() != visible) std::abort();
    return 0;
}
