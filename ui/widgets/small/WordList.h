// Word lists shipped as built-in text resources: a list named "Names" is the resource file
// Names.txt, its words separated by one character.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ComponentFields;
}

namespace Quillborne::Framework::UI {

class WordList {
public:
    WordList() = delete;

    // The text of the list's resource; none when it is missing (logged with `who`).
    static std::optional<std::string> Load(std::string_view name, std::string_view who);
    // Split at every `separator`, as written: empty words and blanks are kept.
    static std::vector<std::string> Split(std::string_view text, char separator);
    // Split at every `separator` and at every line end (CR, LF), each word trimmed of blanks,
    // empty words dropped: what a list edited by hand on any system means.
    static std::vector<std::string> SplitWords(std::string_view text, char separator);
    // The template field "splitChar" into `separator`: one character; another text is logged
    // with `who` and the separator stays.
    static void ReadSeparator(const Engine::ComponentFields& read, std::string_view who, char& separator);
};

}  // namespace Quillborne::Framework::UI
