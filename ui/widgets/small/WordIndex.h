// Finds whether any word of a list occurs in a text in one pass over the text: words are
// filed by their first two bytes (one-byte words by their byte), so a text is checked at
// each position against the few words that can start there, not against the whole list.
// Byte-wise, so UTF-8 words match as they are written.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::UI {

class WordIndex {
public:
    // Empty words are left out: they never match.
    void Build(const std::vector<std::string>& words);
    void Clear();
    bool empty() const { return m_words.empty() && !m_single.any(); }
    // Whether some word occurs in `text`.
    bool FindIn(std::string_view text) const;

private:
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    static std::uint16_t Pair(unsigned char a, unsigned char b) { return static_cast<std::uint16_t>(a << 8 | b); }

    std::bitset<256> m_single;
    std::bitset<65536> m_pairs;
    // Words of two bytes or more, grouped by their first pair.
    std::vector<std::string> m_words;
    std::unordered_map<std::uint16_t, Range> m_ranges;
};

}  // namespace Quillborne::Framework::UI
