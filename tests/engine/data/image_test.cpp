// PNG and JPEG decoding to RGBA8, the size cap read from the header, and PNG encoding.
#include "engine/data/image.h"

#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <string>

using engine::Bytes;
using engine::Image;

namespace {

Image pattern(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.insert(image.pixels.end(),
                                {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                                 static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - x - y)});
    return image;
}

// A PNG signature and header chunk claiming the given size, with no pixel data behind it.
Bytes pngHeaderOnly(uint32_t width, uint32_t height) {
    // Filled by index: GCC 12 at -O3 warns falsely on inserts into a vector this small.
    Bytes out(33, 0);
    const uint8_t head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (size_t i = 0; i < sizeof head; ++i)
        out[i] = head[i];
    for (size_t i = 0; i < 4; ++i) {
        out[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i)); // big-endian
        out[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    out[24] = 8; // 8 bits per channel
    out[25] = 6; // RGBA; then compression, filter, interlace and a CRC stb does not check, all 0
    return out;
}

Bytes jpegOf(const Image& image) {
    Bytes out;
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) {
            static_cast<Bytes*>(c)->insert(static_cast<Bytes*>(c)->end(), static_cast<uint8_t*>(d),
                                           static_cast<uint8_t*>(d) + n);
        },
        &out, image.width, image.height, 4, image.pixels.data(), 95);
    return out;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setConsoleEnabled(false); }
};

} // namespace

TEST_F(ImageTest, PngRoundTripKeepsEveryPixelAndAlpha) {
    const Image original = pattern(7, 3);
    const auto png = engine::encodePng(original);
    ASSERT_TRUE(png);
    const auto decoded = engine::decodeImage(*png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 7);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->pixels, original.pixels);

    ScratchDir dir;
    const std::string path = dir.file("HouseAds/slot12.png");
    ASSERT_TRUE(engine::writePngFile(path, original));
    const auto loaded = engine::loadImageFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels, original.pixels);
}

TEST_F(ImageTest, JpegDecodesToOpaqueRgba) {
    Image flat;
    flat.width = 16;
    flat.height = 8;
    for (int i = 0; i < 16 * 8; ++i)
        flat.pixels.insert(flat.pixels.end(), {200, 40, 90, 255});
    const auto decoded = engine::decodeImage(jpegOf(flat));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->pixels.size(), flat.pixels.size());
    for (size_t i = 0; i < decoded->pixels.size(); ++i)
        EXPECT_NEAR(decoded->pixels[i], flat.pixels[i], 6) << "byte " << i;
    EXPECT_EQ(engine::probeImage(jpegOf(flat))->format, engine::ImageFormat::Jpeg);
}

TEST_F(ImageTest, SizeCapIsCheckedFromTheHeader) {
    // The header alone claims the size: refusing it with the cap's reason shows no decoding was tried, since
    // there are no pixels to decode.
    std::string error;
    EXPECT_FALSE(engine::decodeImage(pngHeaderOnly(5000, 5000), engine::DEFAULT_MAX_IMAGE_DIMENSION, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // Beyond the decoder's own limit too: still the cap's reason, never an unknown type.
    for (auto [w, h] : {std::pair{20000000, 1}, std::pair{1, 0x7fffffff}, std::pair{4097, 4096}}) {
        EXPECT_FALSE(engine::decodeImage(pngHeaderOnly(w, h), engine::DEFAULT_MAX_IMAGE_DIMENSION, &error));
        EXPECT_NE(error.find("4096 is the limit"), std::string::npos) << w << "x" << h << ": " << error;
    }
    const auto info = engine::probeImage(pngHeaderOnly(4097, 1));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 4097);

    struct Case {
        int width, height, cap;
        bool decodes;
    };
    const Case cases[] = {{20, 5, 20, true}, {21, 5, 20, false}, {5, 21, 20, false}, {1, 1, 1, true}};
    for (const Case& c : cases) {
        const auto decoded = engine::decodeImage(*engine::encodePng(pattern(c.width, c.height)), c.cap);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.width << "x" << c.height << " cap " << c.cap;
    }
}

TEST_F(ImageTest, BadDataIsRefusedWithAReason) {
    Bytes png = *engine::encodePng(pattern(8, 8));
    const Bytes truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    Bytes corrupt = png;
    for (size_t i = 40; i < corrupt.size() - 12; ++i)
        corrupt[i] ^= 0x5A;
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    const Bytes bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    // The chunk after the header claims a gigabyte: refused before the decoder sizes a buffer by it.
    Bytes claimsTooMuch = png;
    claimsTooMuch[33] = 0x40;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {{"empty", {}},
                          {"text", {'<', 'h', 't', 'm', 'l', '>'}},
                          {"gif", gif},
                          {"bmp", bmp},
                          {"signature only", Bytes(png.begin(), png.begin() + 8)},
                          {"truncated", truncated},
                          {"corrupt", corrupt},
                          {"zero width", pngHeaderOnly(0, 5)},
                          {"a chunk longer than the file", claimsTooMuch}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::decodeImage(c.bytes, engine::DEFAULT_MAX_IMAGE_DIMENSION, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    engine::decodeImage(claimsTooMuch, engine::DEFAULT_MAX_IMAGE_DIMENSION, &error);
    EXPECT_NE(error.find("cut short"), std::string::npos) << error;

    ScratchDir dir;
    engine::LogCapture log;
    EXPECT_FALSE(engine::loadImageFile(dir.file("missing.png")));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
}

TEST_F(ImageTest, EncodeRefusesInconsistentImages) {
    Image shortPixels = pattern(4, 4);
    shortPixels.pixels.pop_back();
    for (const Image& bad : {Image{}, shortPixels, Image{0, 4, Bytes{}}}) {
        std::string error;
        EXPECT_FALSE(engine::encodePng(bad, &error));
        EXPECT_FALSE(error.empty());
    }
}
