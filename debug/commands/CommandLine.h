// Text handling of the command line: white space (ASCII and the Unicode spaces, so a line
// typed with an ideographic space splits as well), the command words and completion matching.
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::DebugConsole::CommandLine {

// The text without white space at either end.
std::string_view Trim(std::string_view text);
// The parts between runs of white space; none for a text of white space only.
std::vector<std::string_view> Split(std::string_view text);
// The text with every run of white space replaced by one `joint`.
std::string JoinWhiteSpaceRuns(std::string_view text, std::string_view joint);
// Whether `text` begins with `prefix`, ASCII letters compared without regard to case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace Quillborne::DebugConsole::CommandLine
