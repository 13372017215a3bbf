// Name lookups over a list that holds the names (manifest bundles, save-file keys): an
// open-addressing table of list positions, so building it for thousands of names allocates
// once, a lookup touches one slot and the entry, and it never holds a text that could go stale.
#pragma once

#include "kernel/utility/Unaligned.h"

#include <algorithm>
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

    // Sixteen bytes a step, each folded through one 64x64->128 bit multiply (its two halves
    // xored), so the chain a name waits for is a few multiplies long; the last sixteen bytes
    // are taken again, overlapping, instead of byte by byte. Both the slot (low bits) and the
    // tag (high bits) depend on every byte: every bundle of every manifest read is entered.
    static std::size_t Hash(std::string_view name)
    {
        constexpr std::uint64_t K0 = 0xa0761d6478bd642full, K1 = 0xe7037ed1a0b428dbull, K2 = 0x8ebc6af09c88c6e3ull;
        const char* at = name.data();
        const char* const end = at + name.size();
        const std::size_t size = name.size();
        std::uint64_t hash = K0 ^ size;
        std::uint64_t a = 0, b = 0;
        if (size > 16) {
            for (std::size_t left = size; left > 16; left -= 16, at += 16) hash = Fold(Load64(at) ^ K1, Load64(at + 8) ^ hash);
            a = Load64(end - 16);
            b = Load64(end - 8);
        } else if (size >= 8) {
            a = Load64(at);
            b = Load64(end - 8);
        } else if (size >= 4) {
            a = Load32(at);
            b = Load32(end - 4);
        } else if (size > 0) {
            a = std::uint64_t{static_cast<unsigned char>(at[0])} << 16 |
                std::uint64_t{static_cast<unsigned char>(at[size / 2])} << 8 | static_cast<unsigned char>(end[-1]);
        }
        hash = Fold(a ^ K1, b ^ hash);
        return static_cast<std::size_t>(Fold(hash ^ K2, size ^ K1));
    }

    static std::uint64_t Fold(std::uint64_t a, std::uint64_t b)
    {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }
    static std::uint64_t Load64(const char* at) { return Utility::LoadUnaligned<std::uint64_t>(at); }
    static std::uint64_t Load32(const char* at) { return Utility::LoadUnaligned<std::uint32_t>(at); }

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
