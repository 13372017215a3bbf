// Name lookups over a list that holds the names (manifest bundles, save-file keys): an
// open-addressing table of list positions, so building it for thousands of names allocates
// once, a lookup touches one slot and the entry, and it never holds a text that could go stale.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

class NameIndex {
public:
    void Clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Room for `names` names before the first one is entered, so that no rehash follows.
    void Reserve(std::size_t names)
    {
        if (m_count == 0 && names * 2 > m_slots.size()) m_slots.assign(PowerOfTwo(names * 2), Slot{});
    }

    // A name's hash, with its slot's memory asked for: a loop that enters one name per entry
    // it reads prepares the next name, then enters the previous one, whose slot has arrived.
    struct Prepared {
        std::size_t hash;
    };
    Prepared Prepare(std::string_view name) const
    {
        const std::size_t hash = Hash(name);
        if (!m_slots.empty()) __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
        return {hash};
    }

    // `nameAt(position)` gives the name at a list position. A name already present now maps to
    // `position`: the later entry wins.
    template <typename NameAt>
    void Assign(std::string_view name, std::size_t position, const NameAt& nameAt)
    {
        Assign(name, Prepare(name), position, nameAt);
    }
    // The same with the name's hash from Prepare.
    template <typename NameAt>
    void Assign(std::string_view name, Prepared prepared, std::size_t position, const NameAt& nameAt)
    {
        if ((m_count + 1) * 2 > m_slots.size()) Rehash(std::max<std::size_t>(16, m_slots.size() * 2), nameAt);
        const std::size_t hash = prepared.hash;
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        std::size_t slot = hash & (m_slots.size() - 1);
        while (m_slots[slot].entry != 0) {
            if (m_slots[slot].tag == tag && nameAt(m_slots[slot].entry - 1) == name) {
                m_slots[slot].entry = static_cast<std::uint32_t>(position + 1);
                return;
            }
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        m_slots[slot] = Slot{static_cast<std::uint32_t>(position + 1), tag};
        ++m_count;
    }

    template <typename NameAt>
    std::optional<std::size_t> Find(std::string_view name, const NameAt& nameAt) const
    {
        if (m_slots.empty()) return std::nullopt;
        const std::size_t hash = Hash(name);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t slot = hash & (m_slots.size() - 1); m_slots[slot].entry != 0; slot = (slot + 1) & (m_slots.size() - 1))
            if (m_slots[slot].tag == tag && nameAt(m_slots[slot].entry - 1) == name) return m_slots[slot].entry - 1;
        return std::nullopt;
    }

private:
    struct Slot {
        std::uint32_t entry = 0;  // position + 1; 0 is an empty slot
        std::uint32_t tag = 0;    // high hash bits, so most collisions never compare texts
    };

    // Eight bytes a step with one multiply each, then a full mix so that both the slot (low
    // bits) and the tag (high bits) depend on every byte: names are short, and every bundle of
    // every manifest read is entered.
    static std::size_t Hash(std::string_view name)
    {
        constexpr std::uint64_t Step = 0x9e3779b97f4a7c15ull;
        const char* at = name.data();
        std::size_t left = name.size();
        std::uint64_t hash = left * Step;
        for (; left >= 8; left -= 8, at += 8) {
            std::uint64_t word;
            std::memcpy(&word, at, 8);
            hash = std::rotl((hash ^ word) * Step, 29);
        }
        if (left > 0) {
            // The last eight bytes again when there are eight (no byte-wise store to reload).
            std::uint64_t word = 0;
            if (name.size() >= 8)
                std::memcpy(&word, name.data() + name.size() - 8, 8);
            else
                for (std::size_t i = 0; i < left; ++i) word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
            hash = std::rotl((hash ^ word) * Step, 29);
        }
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdull;
        hash ^= hash >> 33;
        hash *= 0xc4ceb9fe1a85ec53ull;
        return static_cast<std::size_t>(hash ^ (hash >> 33));
    }

    static std::size_t PowerOfTwo(std::size_t atLeast)
    {
        std::size_t size = 16;
        while (size < atLeast) size *= 2;
        return size;
    }

    template <typename NameAt>
    void Rehash(std::size_t atLeast, const NameAt& nameAt)
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(PowerOfTwo(atLeast), Slot{});
        for (const Slot& entry : old) {
            if (entry.entry == 0) continue;
            std::size_t slot = Hash(nameAt(entry.entry - 1)) & (m_slots.size() - 1);
            while (m_slots[slot].entry != 0) slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = entry;
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

}  // namespace Quillborne::Framework
