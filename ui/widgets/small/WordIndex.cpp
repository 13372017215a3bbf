/*
 * Build groups the longer words by their first two bytes and records where each group lies in the
 * sorted vector. FindIn walks the text, lets two bitsets dismiss positions where no word can
 * start, and compares whole words only within one group. Ranges are indexes into m_words, so both
 * must be rebuilt together.
 */
#include "ui/widgets/small/WordIndex.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

void WordIndex::Clear()
{
    m_single.reset();
    m_pairs.reset();
    m_words.clear();
    m_ranges.clear();
}

void WordIndex::Build(const std::vector<std::string>& words)
{
    Clear();
    for (const std::string& word : words) {
        if (word.size() == 1)
            m_single.set(static_cast<unsigned char>(word[0]));
        else if (word.size() > 1)
            m_words.push_back(word);
    }
    auto key = [](const std::string& word) {
        return Pair(static_cast<unsigned char>(word[0]), static_cast<unsigned char>(word[1]));
    };
    std::stable_sort(m_words.begin(), m_words.end(), [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    // For "cat", "dog", "car" the stable sort gives cat, car, dog, with range [0, 2) for "ca" and
    // [2, 3) for "do".
    for (std::uint32_t i = 0; i < m_words.size();) {
        const std::uint16_t pair = key(m_words[i]);
        std::uint32_t end = i + 1;
        while (end < m_words.size() && key(m_words[end]) == pair) ++end;
        m_ranges.emplace(pair, Range{i, end});
        m_pairs.set(pair);
        i = end;
    }
}

bool WordIndex::FindIn(std::string_view text) const
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(text[i]);
        if (m_single.test(first)) return true;
        // The last byte has no partner, so only a one-byte word could match there.
        if (i + 1 >= text.size()) break;
        const std::uint16_t pair = Pair(first, static_cast<unsigned char>(text[i + 1]));
        if (!m_pairs.test(pair)) continue;
        // Build sets a pair's bit only along with its range, so at() finds an entry here.
        const Range range = m_ranges.at(pair);
        const std::string_view rest = text.substr(i);
        for (std::uint32_t w = range.begin; w < range.end; ++w)
            if (rest.starts_with(m_words[w])) return true;
    }
    return false;
}

}  // namespace Quillborne::Framework::UI
