// The CRC-32 object and its static routines.
#include "assets/download/CRC32.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <stdexcept>
#include <string_view>
#include <vector>

using Quillborne::Framework::Assets::CRC32;
using ::testing::ElementsAre;

namespace {

// A view of the text's own bytes without a copy, so the text must outlive the span; the string
// literals passed here do. The terminating zero is not counted.
std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(CRC32, TheCheckValueOfTheNineDigitsIsCbf43926)
{
    EXPECT_EQ(CRC32::Compute(Bytes("123456789")), 0xCBF43926u);
    CRC32 crc;
    crc.HashCore(Bytes("123456789"));
    // HashFinal gives the value's bytes with the highest first, whatever the byte order of the
    // machine.
    EXPECT_THAT(crc.HashFinal(), ElementsAre(0xCB, 0xF4, 0x39, 0x26));
}

TEST(CRC32, NothingHashesToZero)
{
    EXPECT_EQ(CRC32::Compute(Bytes("")), 0u);
    CRC32 crc;
    crc.HashCore(Bytes(""));
    EXPECT_EQ(crc.Value(), 0u);
}

TEST(CRC32, PiecesGiveTheValueOfTheWhole)
{
    std::vector<std::uint8_t> data(100000);
    // i * 31 alone would repeat every 256 bytes; i / 7 shifts the pattern, so that bytes taken
    // from the wrong place are likely to change the result.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    CRC32 crc;
    // The pieces are 1, 0, 40000 and 59999 bytes, together the whole 100000. The empty one must
    // leave the running value unchanged.
    crc.HashCore(data, 0, 1);
    crc.HashCore(data, 1, 0);
    crc.HashCore(data, 1, 40000);
    crc.HashCore(std::span<const std::uint8_t>(data).subspan(40001));
    EXPECT_EQ(crc.Value(), CRC32::Compute(data));
    // Initialize starts the next value.
    crc.Initialize();
    crc.HashCore(Bytes("123456789"));
    EXPECT_EQ(crc.Value(), 0xCBF43926u);
}

// The folded routine takes other paths by length and alignment (short tails, unaligned heads,
// the wide loop); zlib's byte-wise result is the reference for each.
TEST(CRC32, EveryLengthAndAlignmentMatchesTheReference)
{
    // Room for the largest case, offset 63 plus length 65536, which is 65599 bytes.
    std::vector<std::uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    const std::span<const std::uint8_t> all(data);
    for (const std::size_t offset : {0u, 1u, 3u, 7u, 15u, 31u, 63u}) {
        for (const std::size_t length : {1u, 2u, 15u, 16u, 17u, 63u, 64u, 65u, 127u, 255u, 256u, 1023u, 4097u, 65536u}) {
            const auto piece = all.subspan(offset, length);
            const auto expected = static_cast<std::uint32_t>(crc32_z(0, piece.data(), piece.size()));
            EXPECT_EQ(CRC32::Compute(piece), expected) << "offset " << offset << ", length " << length;
        }
    }
}

TEST(CRC32, ASeedContinuesAnEarlierValue)
{
    const std::uint32_t first = CRC32::Compute(Bytes("12345"));
    // A seed is the running state before the final inversion, so a finished value has to be
    // inverted back before it can be continued.
    EXPECT_EQ(CRC32::Compute(~first, Bytes("6789")), 0xCBF43926u);
}

TEST(CRC32, TheValuesOfTwoPartsCombineIntoTheValueOfTheWhole)
{
    std::vector<std::uint8_t> data(300000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 17 + i / 251);
    const std::span<const std::uint8_t> all(data);
    // The splits at 0 and 300000 leave one part empty, with value 0, and combining must then
    // return the other part's value.
    for (const std::size_t split : {0u, 1u, 4000u, 299999u, 300000u}) {
        const std::uint32_t head = CRC32::Compute(all.first(split));
        const std::uint32_t tail = CRC32::Compute(all.subspan(split));
        EXPECT_EQ(CRC32::Combine(head, tail, static_cast<std::int64_t>(all.size() - split)), CRC32::Compute(all)) << split;
    }
}

TEST(CRC32, AnotherPolynomialUsesItsOwnTable)
{
    // CRC-32C (Castagnoli), check value e3069283.
    EXPECT_EQ(CRC32::Compute(0x82F63B78u, CRC32::DefaultSeed, Bytes("123456789")), 0xE3069283u);
    CRC32 crc(0x82F63B78u, CRC32::DefaultSeed);
    crc.HashCore(Bytes("1234"));
    crc.HashCore(Bytes("56789"));
    EXPECT_EQ(crc.Value(), 0xE3069283u);
    EXPECT_EQ(CRC32::HashSize, 32);
}

TEST(CRC32, TheDefaultTableIsMadeOnceAndMatchesTheStandardOne)
{
    const auto table = CRC32::InitializeTable(CRC32::DefaultPolynomial);
    // Compares the handles, not the contents, so a second table with equal entries would fail.
    EXPECT_EQ(table, CRC32::InitializeTable(CRC32::DefaultPolynomial));
    EXPECT_EQ((*table)[1], 0x77073096u);
    EXPECT_EQ((*table)[255], 0x2D02EF8Du);
}

TEST(CRC32, ARangeOutsideTheArrayIsRefused)
{
    const std::vector<std::uint8_t> data(10);
    CRC32 crc;
    // 5 + 6 runs one past the 10 bytes. Below, an offset of 11 is refused even though no byte
    // would be read.
    EXPECT_THROW(crc.HashCore(data, 5, 6), std::out_of_range);
    EXPECT_THROW(crc.HashCore(data, 11, 0), std::out_of_range);
}

}  // namespace
