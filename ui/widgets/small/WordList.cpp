/*
 * Loading and splitting are separate steps: Load returns the whole text, and the caller passes it
 * with a separator to one of two splitters. Split searches for the next separator, while
 * SplitWords tests byte by byte because several characters end a word. ReadSeparator fetches the
 * separator from a component's fields. No state is kept between calls.
 */
#include "ui/widgets/small/WordList.h"

#include "kernel/log/Log.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Resources.h"
#include "platform/engine/assets/Asset.h"

namespace Quillborne::Framework::UI {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view word)
{
    while (!word.empty() && IsBlank(word.front())) word.remove_prefix(1);
    while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
    return word;
}

}  // namespace

std::optional<std::string> WordList::Load(std::string_view name, std::string_view who)
{
    // The list "Names" is the resource Names.txt; resources are found by their name less extension.
    auto asset = name.empty() ? nullptr : Engine::Resources::Load<Engine::TextAsset>(name);
    // An empty name skips the lookup and is reported here as ".txt".
    if (!asset) {
        Log::Error(std::string(who) + " word list not found: " + std::string(name) + ".txt");
        return std::nullopt;
    }
    return asset->text();
}

std::vector<std::string> WordList::Split(std::string_view text, char separator)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // The piece is added before the end test, so the result has at least one word: "a,,b" gives
    // "a", "", "b", and an empty text gives one empty word.
    for (;;) {
        const std::size_t end = text.find(separator, start);
        words.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return words;
        start = end + 1;
    }
}

std::vector<std::string> WordList::SplitWords(std::string_view text, char separator)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // Runs one step past the last byte so that the end of the text closes the final word. With a
    // comma, " a b ," followed by CR, LF and "c" gives "a b" and "c"; the empty pieces around CR
    // and LF are dropped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator && text[i] != '\r' && text[i] != '\n') continue;
        const std::string_view word = Trimmed(text.substr(start, i - start));
        if (!word.empty()) words.emplace_back(word);
        start = i + 1;
    }
    return words;
}

void WordList::ReadSeparator(const Engine::ComponentFields& read, std::string_view who, char& separator)
{
    std::string text;
    if (!read.Read("splitChar", text)) return;
    // The size counts bytes, so a single character that takes several bytes in UTF-8 is refused.
    if (text.size() == 1)
        separator = text[0];
    else
        Log::Error(std::string(who) + " splitChar must be one character, not \"" + text + "\"; it stays \"" +
                   std::string(1, separator) + "\"");
}

}  // namespace Quillborne::Framework::UI
