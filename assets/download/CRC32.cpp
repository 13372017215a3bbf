// CRC-32 on libdeflate's folded (carry-less multiply) routine for the default polynomial, at
// close to memory speed; on a table of our own for any other. Every CRC-32 of the project
// comes through here.
#include "assets/download/CRC32.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <bit>
#include <stdexcept>

#include <libdeflate.h>
#include <zlib.h>

namespace Quillborne::Framework::Assets {

namespace {

// Entry i is what a register holding just the byte i becomes after eight single-bit steps, so
// CalculateHash can replace those steps with one lookup per byte.
CRC32::Table MakeTable(std::uint32_t polynomial)
{
    CRC32::Table table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t entry = i;
        // The low bit leaves first, as the reflected form needs. For i = 128, seven plain shifts
        // bring the entry to 1 and the eighth step yields the polynomial itself, so table[128]
        // equals it.
        for (int bit = 0; bit < 8; ++bit) entry = (entry & 1u) != 0 ? (entry >> 1) ^ polynomial : entry >> 1;
        table[i] = entry;
    }
    return table;
}

}  // namespace

CRC32::CRC32() : CRC32(DefaultPolynomial, DefaultSeed) {}

CRC32::CRC32(std::uint32_t polynomial, std::uint32_t seed)
    : _seed(seed), _polynomial(polynomial), _table(InitializeTable(polynomial)), _hash(seed)
{
    if constexpr (std::endian::native == std::endian::big)
        throw QuillborneFrameworkException("Not supported on Big Endian processors");
}

std::shared_ptr<const CRC32::Table> CRC32::InitializeTable(std::uint32_t polynomial)
{
    if (polynomial == DefaultPolynomial) {
        // A function-local static is initialised once even when threads race here; later calls
        // only copy the pointer.
        static const auto shared = std::make_shared<const Table>(MakeTable(DefaultPolynomial));
        return shared;
    }
    // Built anew on each call, so many short Compute calls with another polynomial each pay for
    // 256 entries.
    return std::make_shared<const Table>(MakeTable(polynomial));
}

void CRC32::Initialize() { _hash = _seed; }

// The register is stored without its final complement, so feeding A and then B gives the same
// result as feeding both at once.
void CRC32::HashCore(std::span<const std::uint8_t> bytes) { _hash = CalculateHash(_table.get(), _polynomial, _hash, bytes); }

void CRC32::HashCore(std::span<const std::uint8_t> array, std::size_t start, std::size_t size)
{
    // Subtracting avoids the wrap that start + size could have. With 10 bytes, start 4 and size 7,
    // 7 > 6 throws; start 10 with size 0 passes.
    if (start > array.size() || size > array.size() - start) throw std::out_of_range("CRC32::HashCore: range outside the array");
    HashCore(array.subspan(start, size));
}

std::array<std::uint8_t, 4> CRC32::HashFinal()
{
    // The register itself stays unchanged, so without Initialize a further HashCore would continue
    // the old value.
    const std::uint32_t value = ~_hash;
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t CRC32::Compute(std::span<const std::uint8_t> bytes) { return Compute(DefaultPolynomial, DefaultSeed, bytes); }

std::uint32_t CRC32::Compute(std::uint32_t seed, std::span<const std::uint8_t> bytes)
{
    return Compute(DefaultPolynomial, seed, bytes);
}

std::uint32_t CRC32::Compute(std::uint32_t polynomial, std::uint32_t seed, std::span<const std::uint8_t> bytes)
{
    // The default polynomial goes to libdeflate, which needs no table, so null is enough.
    const auto table = polynomial == DefaultPolynomial ? nullptr : InitializeTable(polynomial);
    return ~CalculateHash(table.get(), polynomial, seed, bytes);
}

// Both inputs are complemented values, as Value and Compute return them. An empty second part has
// CRC 0 and leaves the first unchanged.
std::uint32_t CRC32::Combine(std::uint32_t first, std::uint32_t second, std::int64_t secondLength)
{
    // libdeflate has no combination; zlib's is a few matrix products, whatever the length.
    return static_cast<std::uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

// The table may be null only for the default polynomial or empty input.
std::uint32_t CRC32::CalculateHash(const Table* table, std::uint32_t polynomial, std::uint32_t seed,
                                   std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return seed;  // libdeflate answers 0 for a null buffer
    if (polynomial == DefaultPolynomial) {
        // libdeflate keeps the register complemented on both sides.
        return ~libdeflate_crc32(~seed, bytes.data(), bytes.size());
    }
    std::uint32_t crc = seed;
    for (const std::uint8_t byte : bytes) crc = (crc >> 8) ^ (*table)[(crc ^ byte) & 0xFFu];
    return crc;
}

}  // namespace Quillborne::Framework::Assets
