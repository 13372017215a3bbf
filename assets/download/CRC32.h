// The reflected CRC-32 as a hash algorithm object (the CRC of IEEE 802.3 and zlib for the
// default polynomial and seed), fed in pieces and finished into four big-endian bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Quillborne::Framework::Assets {

class CRC32 {
public:
    static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320u;
    static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFFu;
    static constexpr int HashSize = 32;

    using Table = std::array<std::uint32_t, 256>;

    // Throws QuillborneFrameworkException "Not supported on Big Endian processors" there.
    CRC32();
    CRC32(std::uint32_t polynomial, std::uint32_t seed);

    // Back to the seed, for the next value.
    void Initialize();
    void HashCore(std::span<const std::uint8_t> bytes);
    // array[start .. start + size); a range outside the array throws std::out_of_range.
    void HashCore(std::span<const std::uint8_t> array, std::size_t start, std::size_t size);
    // The complemented CRC, most significant byte first; Initialize before the next value.
    std::array<std::uint8_t, 4> HashFinal();
    // The complemented CRC of what was fed so far.
    std::uint32_t Value() const { return ~_hash; }

    static std::uint32_t Compute(std::span<const std::uint8_t> bytes);
    static std::uint32_t Compute(std::uint32_t seed, std::span<const std::uint8_t> bytes);
    static std::uint32_t Compute(std::uint32_t polynomial, std::uint32_t seed, std::span<const std::uint8_t> bytes);
    // The default CRC of A followed by B, from the CRC of A, the CRC of B and the length of B:
    // two parts of one file hashed apart (one read back, one as it arrives) give the file's.
    static std::uint32_t Combine(std::uint32_t first, std::uint32_t second, std::int64_t secondLength);

    // The table of a polynomial; the default polynomial's is made once and shared.
    static std::shared_ptr<const Table> InitializeTable(std::uint32_t polynomial);

private:
    // The register before the final complement, fed with `bytes`.
    static std::uint32_t CalculateHash(const Table* table, std::uint32_t polynomial, std::uint32_t seed,
                                       std::span<const std::uint8_t> bytes);

    std::uint32_t _seed;
    std::uint32_t _polynomial;
    std::shared_ptr<const Table> _table;
    std::uint32_t _hash;
};

}  // namespace Quillborne::Framework::Assets
