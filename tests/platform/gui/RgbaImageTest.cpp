// RGBA pictures: PNG files that read back pixel for pixel, saves that never spoil an earlier
// file, and broken files refused with an error.
#include "platform/gui/RgbaImage.h"

#include "platform/device/RgbTexture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Small pictures are encoded to PNG and decoded again, both in memory and through files in a
// temporary folder, and must come back equal. Other tests save over existing paths to check that a
// failed save leaves the old file intact, and feed damaged bytes to the loader. Loads and saves
// report failure through their result and an error string, while wrong sizes and points throw.
// Most tests share one six-pixel sample, whose pixels all differ so that a swapped row, column or
// channel shows up.
RgbaImage Sample()
{
    RgbaImage image(3, 2);
    // The blue pixel has zero alpha but must keep its colour, so an encoder that clears or
    // premultiplies transparent pixels would fail the round trip.
    const std::uint32_t pixels[6] = {PackRgba(255, 0, 0),         PackRgba(0, 255, 0, 128), PackRgba(0, 0, 255, 0),
                                     PackRgba(12, 34, 56, 78),    PackRgba(255, 255, 255),  PackRgba(1, 2, 3, 254)};
    // Fills row by row: i = 4 goes to column 1 of row 1.
    for (int i = 0; i < 6; ++i) image.Set(i % 3, i / 3, pixels[i]);
    return image;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps Windows from expanding newline bytes inside the data.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Directory order is unspecified, so sort the result before comparing more than one name.
std::vector<std::string> FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(RgbaImageTest, PixelsArePackedRedLowestAndOutsidePointsAreRefused)
{
    RgbaImage image(2, 1, PackRgba(1, 2, 3, 4));
    EXPECT_EQ(image.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
    image.Set(1, 0, 0xa0b0c0d0u);
    // Pixel 1 starts at byte 4, and the lowest byte of the packed value, 0xd0, is its red.
    EXPECT_EQ(image.pixels()[4], 0xd0);
    EXPECT_EQ(image.At(1, 0), 0xa0b0c0d0u);
    EXPECT_THROW((void)image.At(2, 0), std::out_of_range);
    EXPECT_THROW(image.Set(0, -1, 0), std::out_of_range);
    EXPECT_THROW(RgbaImage(-1, 2), std::invalid_argument);
    // A 2 by 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_THROW(RgbaImage(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

TEST(RgbaImageTest, APngRoundTripKeepsEveryPixelAndItsAlpha)
{
    const RgbaImage image = Sample();
    std::string error;
    const auto fromBytes = RgbaImage::LoadPng(image.EncodePng(), error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_EQ(*fromBytes, image);

    Quillborne::Testing::TemporaryFolder folder("quill-rgba");
    ASSERT_TRUE(image.SavePng(folder / "picture.png", error)) << error;
    const auto fromFile = RgbaImage::LoadPng(folder / "picture.png", error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(*fromFile, image);
    // The picture being the only file shows that saving leaves no helper file behind.
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{"picture.png"});
}

TEST(RgbaImageTest, AnRgbPngLoadsOpaque)
{
    const std::vector<std::uint8_t> rgb = {10, 20, 30, 40, 50, 60};
    std::string error;
    // The final 6 matches the bytes in one row, two pixels of three bytes each. With no alpha in
    // the file, the loader has to supply 255.
    const auto image = RgbaImage::LoadPng(EncodeRgbPng(rgb.data(), 2, 1, 6), error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->At(0, 0), PackRgba(10, 20, 30, 255));
    EXPECT_EQ(image->At(1, 0), PackRgba(40, 50, 60, 255));
}

TEST(RgbaImageTest, AFailedSaveLeavesTheEarlierPictureWhole)
{
    Quillborne::Testing::TemporaryFolder folder("quill-rgba");
    const fs::path path = folder / "picture.png";
    std::string error;
    ASSERT_TRUE(Sample().SavePng(path, error)) << error;

    // An empty picture cannot be encoded; a folder in the way cannot be replaced.
    EXPECT_FALSE(RgbaImage().SavePng(path, error));
    EXPECT_FALSE(error.empty());
    fs::create_directory(folder / "taken.png");
    // A folder with something in it can be neither replaced by a file nor removed as an empty one,
    // so this save has to fail.
    fs::create_directory(folder / "taken.png" / "inside");
    error.clear();
    EXPECT_FALSE(Sample().SavePng(folder / "taken.png", error));
    EXPECT_NE(error.find("taken.png"), std::string::npos) << error;
    error.clear();
    // Saving does not create missing parent folders.
    EXPECT_FALSE(Sample().SavePng(folder / "missing" / "picture.png", error));
    EXPECT_FALSE(error.empty());

    const auto kept = RgbaImage::LoadPng(path, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(*kept, Sample());
    std::vector<std::string> files = FilesIn(folder.path());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"picture.png", "taken.png"}));  // no temporary left over
}

// A copy of `png` with its header's width and height replaced and the header's CRC redone.
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height)
{
    // PNG stores numbers with the highest byte first: 300 is written as 0, 0, 1, 44.
    auto put = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type,
    // hence offset 16.
    put(16, width);
    put(20, height);
    // Must come after both sizes are written. The checksum covers the chunk type and its 13 data
    // bytes, 17 in all from offset 12. With a matching checksum, a refusal has to come from the
    // size itself.
    put(29, static_cast<std::uint32_t>(crc32(0L, png.data() + 12, 17)));
    return png;
}

TEST(RgbaImageTest, ABrokenPngIsRefusedWithAnError)
{
    const std::vector<std::uint8_t> good = Sample().EncodePng();
    std::vector<std::uint8_t> flipped = good;
    flipped[flipped.size() / 2 + 10] ^= 0x5a;  // inside the compressed pixels
    std::vector<std::uint8_t> badHeaderCrc = good;
    // Changes a byte of the height and leaves the checksum as it was, so the two no longer agree.
    badHeaderCrc[20] ^= 1;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cases go from no data at all to well-formed headers with impossible sizes. At 100000 by
    // 100000 the pixels would take 40,000,000,000 bytes, more than 32 bits can count, so the size
    // has to be refused and not wrapped.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"cut inside the pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 20)},
        {"a damaged pixel chunk", flipped},
        {"a damaged header", badHeaderCrc},
        {"no width", WithSize(good, 0, 2)},
        {"a huge size", WithSize(good, 100000, 100000)},
        {"a size larger than its data", WithSize(good, 300, 200)},
    };
    for (const Case& c : cases) {
        // New for each case, so a message left by an earlier one cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(RgbaImage::LoadPng(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    Quillborne::Testing::TemporaryFolder folder("quill-rgba");
    std::string error;
    EXPECT_FALSE(RgbaImage::LoadPng(folder / "none.png", error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
    // Thirty bytes end one byte into the header's checksum, which takes a cut-off picture through
    // the file-reading path as well.
    WriteFile(folder / "cut.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 30));
    error.clear();
    EXPECT_FALSE(RgbaImage::LoadPng(folder / "cut.png", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Engine
