// The capture texture: reads of the framebuffer (clipped, black outside the painted area),
// PNG encoding that libpng reads back pixel for pixel, refused sizes, and the live count.
#include "platform/device/RgbTexture.h"

#include "platform/device/Framebuffer.h"

#include <gtest/gtest.h>

#include <png.h>

#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

// Paints an 8 by 4 picture whose colours tell where each pixel came from: red is 10 times x, green
// 50 times y. The largest values, 70 and 150, fit in a byte. Blue is 7 throughout, so even the
// painted pixel at 0, 0 differs from black. The framebuffer is shared, so it is reset after each
// test.
class RgbTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Framebuffer::Paint(8, 4, [](int x, int y) {
            return Rgb24{static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(50 * y), 7};
        });
    }
    void TearDown() override { Framebuffer::Reset(); }

    // Pixels lie row by row, three bytes each: in a texture 6 wide, x 2 and y 1 start at byte (1 *
    // 6 + 2) * 3 = 24. The position is not checked, so callers must stay inside the texture.
    static Rgb24 At(const RgbTexture& texture, int x, int y)
    {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width()) + static_cast<std::size_t>(x)) * 3;
        return {texture.pixels()[at], texture.pixels()[at + 1], texture.pixels()[at + 2]};
    }
};

TEST_F(RgbTextureTest, AReadCopiesTheRectangleAndLeavesBlackOutsideThePicture)
{
    RgbTexture texture(6, 6);
    // The arguments are the source corner, the size and the target corner. Texture pixel 2, 1
    // comes from picture pixel 7, 3, hence red 70 and green 150.
    texture.ReadPixels(5, 2, 6, 6, 0, 0);
    EXPECT_EQ(At(texture, 0, 0), (Rgb24{50, 100, 7}));
    EXPECT_EQ(At(texture, 2, 1), (Rgb24{70, 150, 7}));
    EXPECT_EQ(At(texture, 3, 0), (Rgb24{}));  // x 8 is past the picture
    EXPECT_EQ(At(texture, 0, 2), (Rgb24{}));  // y 4 likewise
}

TEST_F(RgbTextureTest, AReadAtAnOffsetIsClippedToTheTexture)
{
    RgbTexture texture(4, 4);
    // Of the 8 by 4 pixels asked for, only columns 2 to 3 and rows 1 to 3 fit. Pixel 3, 3 comes
    // from 1, 2, and 0, 0 stays black.
    texture.ReadPixels(0, 0, 8, 4, 2, 1);
    EXPECT_EQ(At(texture, 0, 0), (Rgb24{}));
    EXPECT_EQ(At(texture, 2, 1), (Rgb24{0, 0, 7}));
    EXPECT_EQ(At(texture, 3, 3), (Rgb24{10, 100, 7}));
    // With a negative target the source is cut at its left and top: texture pixel 0, 0 receives
    // picture pixel 2, 3.
    texture.ReadPixels(0, 0, 4, 4, -2, -3);  // only its lower right part lands
    EXPECT_EQ(At(texture, 0, 0), (Rgb24{20, 150, 7}));
}

TEST_F(RgbTextureTest, TheEncodedPngReadsBackAsThePixels)
{
    RgbTexture texture(8, 4);
    texture.ReadPixels(0, 0, 8, 4, 0, 0);
    texture.Apply();
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();

    // libpng's simplified reader needs a zeroed structure with the version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.height, 4u);
    // The format must be chosen before PNG_IMAGE_SIZE, which depends on it: 8 * 4 * 3 = 96 bytes.
    // The row stride of 0 below means tightly packed rows, so the result compares directly with
    // the texture's pixels.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels, texture.pixels());
    EXPECT_EQ(texture.appliedCount(), 1);
}

TEST_F(RgbTextureTest, SizesBelowOneAreRefusedAndTexturesAreCounted)
{
    // Other textures may be alive, so counts are compared with this one. Reaching exactly one more
    // below also shows that the two refused constructions added nothing.
    const int before = RgbTexture::LiveCount();
    EXPECT_THROW(RgbTexture(0, 4), std::invalid_argument);
    EXPECT_THROW(RgbTexture(4, -1), std::invalid_argument);
    {
        RgbTexture one(1, 1);
        EXPECT_EQ(RgbTexture::LiveCount(), before + 1);
    }
    EXPECT_EQ(RgbTexture::LiveCount(), before);
}

}  // namespace
}  // namespace Engine
