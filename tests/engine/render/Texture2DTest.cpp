/*
 * Checks Texture2D's pixel storage and its PNG and JPEG coding. Filled builds a texture from a
 * colour list, Stored predicts what its format hands back, and the tests compare that with
 * GetPixels32, directly or after encoding and LoadImage. RawPng and Append make image bytes with
 * stb alone, so row order and refused input do not depend on Texture2D's own encoder. Colour lists
 * start at the bottom row, image files at the top row.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Color32;
using Engine::FilterMode;
using Engine::Texture2D;
using Engine::TextureFormat;

constexpr TextureFormat kFormats[] = {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24,
                                      TextureFormat::Alpha8};

// What a format keeps of a colour.
Color32 Stored(TextureFormat format, Color32 c) {
    // A channel the format drops reads back as 255: {10, 20, 30, 40} becomes {10, 20, 30, 255} in
    // RGB24 and {255, 255, 255, 40} in Alpha8.
    switch (format) {
        case TextureFormat::RGB24: return {c.r, c.g, c.b, 255};
        case TextureFormat::Alpha8: return {255, 255, 255, c.a};
        default: return c;
    }
}

std::vector<Color32> Stored(TextureFormat format, const std::vector<Color32>& colors) {
    std::vector<Color32> out;
    for (const auto& c : colors) out.push_back(Stored(format, c));
    return out;
}

// 3 x 2, every channel different, alpha included.
const std::vector<Color32> kSample{
    {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}, {250, 240, 230, 220}, {1, 2, 3, 4},
};

std::unique_ptr<Texture2D> Filled(TextureFormat format, int32_t w = 3, int32_t h = 2,
                                  const std::vector<Color32>& colors = kSample) {
    auto texture = std::make_unique<Texture2D>(w, h, format);
    // The list must hold exactly w * h colours or SetPixels32 throws, so a caller that changes the
    // size must pass its own colours too.
    texture->SetPixels32(colors);
    return texture;
}

// Has the signature of stb's write callback. One image may arrive in several chunks, so each is
// added at the end; context must point to a byte vector.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// An image file written straight from top-down RGBA rows.
std::vector<uint8_t> RawPng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // The last argument is the row stride in bytes: four channels per pixel, no padding.
    stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(Texture2DTest, FormatsKeepTheirChannels) {
    for (TextureFormat format : kFormats) {
        auto texture = Filled(format);
        EXPECT_EQ(texture->Format(), format);
        EXPECT_EQ(texture->GetPixels32(), Stored(format, kSample)) << static_cast<int>(format);
    }
    // The numeric values are pinned, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(TextureFormat::Alpha8), 1);
    EXPECT_EQ(static_cast<int>(TextureFormat::RGB24), 3);
    EXPECT_EQ(static_cast<int>(TextureFormat::RGBA32), 4);
    EXPECT_EQ(static_cast<int>(TextureFormat::ARGB32), 5);
}

TEST(Texture2DTest, SizeAndPixelCountAreChecked) {
    struct Case {
        int32_t w, h;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{-1, 4}, Case{Texture2D::kMaxSize + 1, 1}})
        EXPECT_THROW(Texture2D(c.w, c.h), std::invalid_argument) << c.w << "x" << c.h;
    EXPECT_THROW(Texture2D(1, 1, static_cast<TextureFormat>(99)), std::invalid_argument);

    Texture2D texture(3, 2);
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(6));  // starts transparent black
    EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(5)), std::invalid_argument);
    EXPECT_THROW(texture.SetPixels32(std::vector<Color32>(7)), std::invalid_argument);
    // A refused list must not resize the stored pixels: the count is still six.
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(6));
}

TEST(Texture2DTest, MipmapCountFollowsTheLargerSide) {
    struct Case {
        int32_t w, h;
        bool mips;
        int32_t count;
    };
    // The count is the number of halvings of the larger side down to 1, plus one: 5 x 3 goes 5, 2,
    // 1 for three levels, and 3 x 1024 takes 10 + 1 = 11. Without mipmaps it is 1.
    for (Case c : {Case{1, 1, true, 1}, Case{2, 2, true, 2}, Case{5, 3, true, 3}, Case{256, 128, true, 9},
                   Case{3, 1024, true, 11}, Case{256, 256, false, 1}})
        EXPECT_EQ(Texture2D(c.w, c.h, TextureFormat::RGBA32, c.mips).MipmapCount(), c.count) << c.w << "x" << c.h;

    Texture2D texture(2, 2);
    texture.SetFilterMode(FilterMode::Trilinear);
    // Loading 8 x 4 into a 2 x 2 texture resizes it and recounts the levels: 8, 4, 2, 1 make four.
    // The filter mode must survive the load.
    ASSERT_TRUE(texture.LoadImage(Filled(TextureFormat::RGBA32, 8, 4, std::vector<Color32>(32))->EncodeToPNG()));
    EXPECT_EQ(texture.MipmapCount(), 4);
    EXPECT_EQ(texture.GetFilterMode(), FilterMode::Trilinear);
}

TEST(Texture2DTest, PngRoundTripIsExactInEveryFormat) {
    // Carries all four channels, so whatever is lost on loading it into another format was dropped
    // by that format.
    const std::vector<uint8_t> rgbaPng = Filled(TextureFormat::RGBA32)->EncodeToPNG();
    for (TextureFormat format : kFormats) {
        SCOPED_TRACE(static_cast<int>(format));
        // Encoded from this format, read back as RGBA.
        Texture2D back(2, 2);
        ASSERT_TRUE(back.LoadImage(Filled(format)->EncodeToPNG()));
        EXPECT_EQ(back.Width(), 3);
        EXPECT_EQ(back.Height(), 2);
        EXPECT_EQ(back.GetPixels32(), Stored(format, kSample));

        // An RGBA image read into this format.
        Texture2D into(2, 2, format);
        ASSERT_TRUE(into.LoadImage(rgbaPng));
        EXPECT_EQ(into.Format(), format);
        EXPECT_EQ(into.GetPixels32(), Stored(format, kSample));
    }
}

TEST(Texture2DTest, ImageRowsRunTopDownAndTextureRowsBottomUp) {
    // Bottom row red, top row blue in texture terms.
    const std::vector<Color32> colors{{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    const auto png = Filled(TextureFormat::RGBA32, 2, 2, colors)->EncodeToPNG();
    int w = 0, h = 0, n = 0;
    // stb allocates the pixels, so the pointer needs stbi_image_free as its deleter. The final 4
    // asks for RGBA whatever the file holds.
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> image(
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4), stbi_image_free);
    ASSERT_TRUE(image);
    // Byte 2 is the blue channel of the first pixel. The second row starts at 2 pixels x 4 bytes =
    // 8, which is its red channel.
    EXPECT_EQ(image.get()[2], 255);  // first image pixel blue
    EXPECT_EQ(image.get()[8], 255);  // first pixel of the second image row red

    // Image top row green, bottom row white: green lands in the texture's last row.
    std::vector<uint8_t> rgba{0, 255, 0, 255, 255, 255, 255, 255};
    Texture2D texture(2, 2);
    ASSERT_TRUE(texture.LoadImage(RawPng(1, 2, rgba)));
    EXPECT_EQ(texture.GetPixels32(), (std::vector<Color32>{{255, 255, 255, 255}, {0, 255, 0, 255}}));
}

TEST(Texture2DTest, JpegDecodesToTheImageSize) {
    const Color32 colour{200, 100, 50, 255};
    const auto jpg = Filled(TextureFormat::RGBA32, 5, 3, std::vector<Color32>(15, colour))->EncodeToJPG();
    // Stops the test before a short result is indexed. FF D8 is the marker that starts a JPEG
    // file.
    ASSERT_GE(jpg.size(), 3u);
    EXPECT_EQ(jpg[0], 0xff);
    EXPECT_EQ(jpg[1], 0xd8);

    Texture2D texture(2, 2, TextureFormat::RGB24);
    ASSERT_TRUE(texture.LoadImage(jpg));
    EXPECT_EQ(texture.Width(), 5);
    EXPECT_EQ(texture.Height(), 3);
    for (const Color32& c : texture.GetPixels32()) {
        // JPEG is lossy, so even a flat colour may shift by a few steps. Alpha is exact: the file
        // carries none and RGB24 reads it as 255.
        EXPECT_NEAR(c.r, colour.r, 4);
        EXPECT_NEAR(c.g, colour.g, 4);
        EXPECT_NEAR(c.b, colour.b, 4);
        EXPECT_EQ(c.a, 255);
    }
}

TEST(Texture2DTest, JpegQualityIsClampedToOneToHundred) {
    std::vector<Color32> noise;
    // The fixed seed keeps the noise the same from run to run. Noise makes the quality setting
    // matter, so 1 and 100 give different bytes.
    std::srand(7);
    for (int i = 0; i < 16 * 16; ++i)
        noise.push_back(Color32(static_cast<uint8_t>(std::rand()), static_cast<uint8_t>(std::rand()),
                                static_cast<uint8_t>(std::rand()), 255));
    auto texture = Filled(TextureFormat::RGBA32, 16, 16, noise);
    EXPECT_EQ(texture->EncodeToJPG(0), texture->EncodeToJPG(1));
    EXPECT_EQ(texture->EncodeToJPG(-5), texture->EncodeToJPG(1));
    EXPECT_EQ(texture->EncodeToJPG(101), texture->EncodeToJPG(100));
    EXPECT_NE(texture->EncodeToJPG(1), texture->EncodeToJPG(100));
    EXPECT_EQ(texture->EncodeToJPG(), texture->EncodeToJPG(75));
}

TEST(Texture2DTest, WhatIsNotAPngOrJpegLeavesTheTextureAlone) {
    const auto png = Filled(TextureFormat::RGBA32)->EncodeToPNG();
    std::vector<uint8_t> bmp;
    std::vector<uint8_t> pixel{1, 2, 3, 4};
    // A well-formed image in another format, so its refusal has to rest on the file type and not
    // on damaged data.
    stbi_write_bmp_to_func(Append, &bmp, 1, 1, 4, pixel.data());
    const auto tooWide = RawPng(Texture2D::kMaxSize + 1, 1, std::vector<uint8_t>((Texture2D::kMaxSize + 1) * 4));

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first 8 bytes of a PNG are its fixed signature, so that case looks like a PNG but holds
    // no chunk. The too wide image is a complete PNG, refused for its size alone.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"jpeg marker only", {0xff, 0xd8, 0xff, 0xe0}},
        {"bmp", bmp},
        {"wider than the maximum", tooWide},
    };
    for (const Case& c : cases) {
        auto texture = Filled(TextureFormat::RGBA32, 2, 2, std::vector<Color32>(4, Color32(9, 8, 7, 6)));
        EXPECT_FALSE(texture->LoadImage(c.bytes)) << c.name;
        EXPECT_EQ(texture->Width(), 2) << c.name;
        EXPECT_EQ(texture->Height(), 2) << c.name;
        EXPECT_EQ(texture->GetPixels32(), std::vector<Color32>(4, Color32(9, 8, 7, 6))) << c.name;
    }
}

}  // namespace
