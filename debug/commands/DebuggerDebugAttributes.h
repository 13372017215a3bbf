// The three command marks: which Debug page offers a host operation, under which text and in
// which order (ascending priority, declaration order among equals).
#pragma once

#include <cstdint>
#include <string_view>

namespace Quillborne::DebugConsole {

// A button of the button page.
struct DebuggerButtonDebugAttribute {
    std::string_view Description;
    std::int32_t Priority = 0;
};

// An entry of the select page's list.
struct DebuggerSelectDebugAttribute {
    std::string_view Description;
    std::int32_t Priority = 0;
};

// A word of the command line; its runs of white space are typed as one "_".
struct DebuggerCodeDebugAttribute {
    std::string_view CustomCode;
    std::string_view Description;
    std::int32_t Priority = 0;
};

}  // namespace Quillborne::DebugConsole
